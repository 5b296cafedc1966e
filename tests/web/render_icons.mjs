// Draws web/icon-192.png and web/icon-512.png from web/icon.svg with the system's Chromium, for
// the launchers that want a bitmap. Run again after changing the SVG:
//   node tests/web/render_icons.mjs
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const web = resolve(dirname(fileURLToPath(import.meta.url)), '../../web');
const svg = readFileSync(join(web, 'icon.svg'), 'utf8');
const browser = await puppeteer.launch({
  executablePath: process.env.PENNY_CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox'],
});
const page = await browser.newPage();
for (const size of [192, 512]) {
  await page.setViewport({ width: size, height: size, deviceScaleFactor: 1 });
  await page.setContent(
    `<html><body style="margin:0"><img src="data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}"` +
      ` width="${size}" height="${size}" style="display:block"></body></html>`);
  await page.evaluate(() => document.querySelector('img').decode());
  await page.screenshot({ path: join(web, `icon-${size}.png`), omitBackground: true });
  console.log(`render_icons: web/icon-${size}.png`);
}
await browser.close();
