// Puts the page around the compiled app: copies the shell, manifest and icons from web/ into the
// build folder and writes the service worker with the list of files it keeps offline and a hash
// of their contents, so that each build gets its own cache.
//   node web/finish_build.mjs build-web
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const out = process.argv[2];
if (!out || !existsSync(out)) {
  console.error(`finish_build: no build folder '${out ?? ''}' (usage: node web/finish_build.mjs build-web)`);
  process.exit(2);
}

const shell = ['index.html', 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];
for (const file of shell) copyFileSync(join(here, file), join(out, file));

// What the app itself is made of: the loader, its WebAssembly and the packed content.
const app = readdirSync(out).filter((f) => /^pennypen\.(js|wasm|data)$/.test(f)).sort();
for (const needed of ['pennypen.js', 'pennypen.wasm']) {
  if (!app.includes(needed)) {
    console.error(`finish_build: ${out}/${needed} is missing; build the app first (make web)`);
    process.exit(1);
  }
}

const files = [...shell, ...app];
const hash = createHash('sha256');
for (const file of files) {
  hash.update(file + '\0');
  hash.update(readFileSync(join(out, file)));
}
const version = hash.digest('hex').slice(0, 16);
// './' is the address a home-screen start or a bare link opens.
const cached = ['./', ...files];
const worker = readFileSync(join(here, 'sw.js'), 'utf8')
  .replace('@BUILD_HASH@', version)
  .replace('@FILES@', JSON.stringify(cached));
writeFileSync(join(out, 'sw.js'), worker);
console.log(`finish_build: ${out}: ${files.length} files kept offline, build ${version}`);
