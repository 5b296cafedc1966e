#!/usr/bin/env bash
# The app for the browser, from nothing: what it needs installed, the dependencies built from
# Debian's sources (cached), the voices, music, effects and pictures the desktop tree generates,
# then the app itself with emcc into WEB_DIR (index.html, pennypen.js, .wasm, .data).
#
#   tools/web/build.sh [WEB_DIR [DESKTOP_DIR]]     (defaults: build-web, build)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
web=$(realpath -m "${1:-build-web}")
desktop=$(realpath -m "${2:-build}")
jobs=${JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
cd "$root"

bash tools/web/setup.sh
bash tools/web/build_deps.sh "$web/deps"

# The generated assets are the desktop tree's; a tree that reuses another's points there instead.
[ -f "$desktop/CMakeCache.txt" ] || cmake -S . -B "$desktop" >/dev/null
# grep reads the whole list: quitting at the first match would cut make off with a broken pipe.
if cmake --build "$desktop" --target help | grep '\bgenerated_assets\b' >/dev/null; then
  echo "web: generating voices, music, effects and pictures in $desktop"
  cmake --build "$desktop" --target generated_assets -j "$jobs"
fi
generated=$(sed -n 's/^PENNY_GENERATED_DIR:[A-Z]*=//p' "$desktop/CMakeCache.txt")

echo "web: building the app in $web"
emcmake cmake -S . -B "$web" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DPENNY_WEB_DEPS="$web/deps/prefix" -DPENNY_GENERATED_DIR="$generated" >/dev/null
cmake --build "$web" -j "$jobs"
echo "web: built $web/index.html; make serve-web serves it"
