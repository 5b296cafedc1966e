#!/usr/bin/env python3
"""Copies the emoji pictures the content names into the generated folder, from the npm package
@twemoji/svg (graphics CC-BY 4.0), which it installs into the build tree when it is not there yet.

usage: install_pictures.py --list PICTURES.tsv --out-dir DIR --npm NPM --npm-dir DIR --version V
PICTURES.tsv has one picture a line: "<code point>\t<where the content uses it>"."""
import argparse
import json
import os
import shutil
import subprocess
import sys

PACKAGE = "@twemoji/svg"


class PictureError(Exception):
    pass


def package_dir(npm_dir):
    return os.path.join(npm_dir, "node_modules", *PACKAGE.split("/"))


def installed_version(npm_dir):
    try:
        with open(os.path.join(package_dir(npm_dir), "package.json"), encoding="utf-8") as f:
            return json.load(f).get("version")
    except (OSError, ValueError):
        return None


def ensure_package(npm, npm_dir, version):
    """Installs the pinned package under npm_dir unless that very version is already there."""
    if installed_version(npm_dir) == version:
        return
    os.makedirs(npm_dir, exist_ok=True)
    cmd = [npm, "install", "--prefix", npm_dir, "--no-save", "--no-package-lock", "--no-audit", "--no-fund",
           "--loglevel=error", f"{PACKAGE}@{version}"]
    try:
        done = subprocess.run(cmd, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=600)
    except (OSError, subprocess.TimeoutExpired) as e:
        raise PictureError(f"npm install {PACKAGE}@{version} did not run: {e}") from None
    if done.returncode != 0:
        said = " | ".join((done.stderr or done.stdout).strip().splitlines()[-3:])
        raise PictureError(f"npm install {PACKAGE}@{version} failed (is the npm registry reachable?): {said}")
    found = installed_version(npm_dir)
    if found != version:
        raise PictureError(f"npm installed {PACKAGE} {found}, not the pinned {version}")


def read_list(path):
    pictures = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line:
                continue
            picture, _, where = line.partition("\t")
            pictures.append((picture, where or f"{os.path.basename(path)} line {number}"))
    return pictures


def copy_pictures(pictures, source_dir, out_dir, version):
    """Copies <id>.svg for every picture; PictureError naming every picture that is missing or broken."""
    problems = []
    os.makedirs(out_dir, exist_ok=True)
    for picture, where in pictures:
        source = os.path.join(source_dir, f"{picture}.svg")
        if not os.path.isfile(source):
            problems.append(f"picture {picture} ({where}) is not in {PACKAGE} {version}")
            continue
        with open(source, "rb") as f:
            head = f.read(4096)
        if b"<svg" not in head:
            problems.append(f"picture {picture} ({where}): {source} is not an SVG")
            continue
        target = os.path.join(out_dir, f"{picture}.svg")
        shutil.copyfile(source, target + ".tmp")
        os.replace(target + ".tmp", target)
    if problems:
        raise PictureError("\n".join(problems))
    write_manifest(pictures, out_dir)


# Texels per logical pixel a picture starts at. The engine rasterises each picture again for the
# size the screen shows it at, so more here only costs memory: an emoji asked for at 8 kept 64
# times its 36 x 36 pixels even where it is drawn small.
RASTER_SCALE = 1


def write_manifest(pictures, out_dir):
    """The manifest.json the engine reads beside the pictures: each one's raster scale."""
    entries = {f"{picture}.svg": {"rasterScale": RASTER_SCALE} for picture, _ in pictures}
    target = os.path.join(out_dir, "manifest.json")
    with open(target + ".tmp", "w", encoding="utf-8") as f:
        json.dump(entries, f, indent=1, sort_keys=True)
        f.write("\n")
    os.replace(target + ".tmp", target)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for option in ("list", "out-dir", "npm", "npm-dir", "version"):
        parser.add_argument(f"--{option}", required=True)
    args = parser.parse_args()
    try:
        ensure_package(args.npm, args.npm_dir, args.version)
        copy_pictures(read_list(args.list), package_dir(args.npm_dir), args.out_dir, args.version)
    except PictureError as e:
        for line in str(e).splitlines():
            print(f"error: {line}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
