#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_mixer and Box2D for the browser with emscripten, from Debian's
# source packages at exactly the versions of the installed -dev packages the desktop build links.
# Only what the app uses: SDL's video, audio, events and timers without threads; PNG and SVG
# through SDL_image's own stb_image and nanosvg; OGG through SDL_mixer's own stb_vorbis.
# Skipped when the prefix already holds a build of those versions by this script.
#
#   tools/web/build_deps.sh DEPS_DIR     (the cache: DEPS_DIR/src, DEPS_DIR/build, DEPS_DIR/prefix)
set -euo pipefail

deps=$(realpath -m "${1:?usage: build_deps.sh DEPS_DIR}")
jobs=${JOBS:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)
# Debian's node does not look in /usr/share/nodejs for the acorn module emcc's optimizer needs.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# emcc runs python3 from PATH, which may be a slow shim (pyenv); Debian's emscripten runs on
# Debian's python3. Every configure check is one emcc run, so this halves the configure time.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}

# Source package name and version of each -dev package, as the desktop build has them.
sources=()
for dev in libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libbox2d-dev; do
  line=$(dpkg-query -W -f='${source:Package}=${source:Version}' "$dev" 2>/dev/null) || {
    echo "web deps: $dev is not installed; run tools/web/setup.sh" >&2
    exit 1
  }
  sources+=("$line")
done
stamp="${sources[*]} $(sha256sum "$0" | cut -c1-16) $(emcc --version | head -1)"
if [ -f "$deps/prefix/.built" ] && [ "$(cat "$deps/prefix/.built")" = "$stamp" ]; then
  echo "web deps: up to date (${sources[*]})"
  exit 0
fi

rm -rf "$deps/build" "$deps/prefix"
mkdir -p "$deps/src" "$deps/build" "$deps/prefix/include"
cd "$deps/src"
# apt-get source unpacks into <package>-<upstream version>; fetch what is not there yet.
srcdir() {
  local pkg=${1%%=*} ver=${1#*=}
  ver=${ver#*:}
  echo "$deps/src/$pkg-${ver%-*}"
}
for s in "${sources[@]}"; do
  [ -d "$(srcdir "$s")" ] || apt-get source -qq "$s"
done

prefix="$deps/prefix"
common=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG"
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  -Wno-dev)
build() {
  local name=$1 src=$2
  shift 2
  echo "web deps: building $name"
  emcmake cmake -S "$src" -B "$deps/build/$name" "${common[@]}" "$@" >"$deps/build/$name.log" 2>&1 ||
    { tail -30 "$deps/build/$name.log" >&2; exit 1; }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build/$name.log" 2>&1 ||
    { tail -30 "$deps/build/$name.log" >&2; exit 1; }
  cmake --install "$deps/build/$name" >>"$deps/build/$name.log" 2>&1 ||
    { tail -30 "$deps/build/$name.log" >&2; exit 1; }
}

# SDL's configure asks emcc about some 160 headers, functions and flags, one emcc run each: three
# CPU-minutes, most of this script's time. The answers for this SDL and this emcc are kept in
# tools/web/probes/ and read back instead; without a file for them every probe runs, and the
# answers are written out for the next time.
sdl_src=$(srcdir "${sources[0]}")
probes="$here/probes/SDL2-${sdl_src##*/libsdl2-}-emcc-$(emcc -dumpversion).cmake"
probe_args=()
[ -f "$probes" ] && probe_args=(-C "$probes")
build SDL2 "$sdl_src" "${probe_args[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
  -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
  -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_DISKAUDIO=OFF -DSDL_CCACHE=OFF
if [ ! -f "$probes" ]; then
  mkdir -p "$deps/probes"
  sed -nE 's/^(HAVE_[A-Za-z0-9_]+|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/p' \
    "$deps/build/SDL2/CMakeCache.txt" >"$deps/probes/${probes##*/}"
  echo "web deps: SDL's probe answers are in $deps/probes/${probes##*/}; copied to $probes they spare the probes"
fi

build SDL2_image "$(srcdir "${sources[1]}")" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JPG_SAVE=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

build SDL2_mixer "$(srcdir "${sources[2]}")" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON

build box2d "$(srcdir "${sources[3]}")" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
  -DBOX2D_BUILD_DOCS=OFF

# GLM and nlohmann/json are header-only: the system's headers, without the rest of /usr/include.
ln -sfn /usr/include/glm "$prefix/include/glm"
ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
echo "$stamp" >"$prefix/.built"
echo "web deps: built into $prefix"
