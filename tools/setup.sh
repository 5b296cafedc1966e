#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libbox2d-dev libglm-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # Links in a fraction of the time of ld; the build falls back to ld without it.
  mold
  # Assets made at build time: voices, the theme tune, sound effects (sox writes OGG through
  # libsox-fmt-base), the checks of what they made (ffmpeg measures their loudness).
  python3 festival festvox-us-slt-hts abcmidi fluidsynth fluid-soundfont-gm sox libsox-fmt-base ffmpeg
)
# A target that needs more names it: make fuzz asks for clang and its sanitizer runtimes.
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Pictures come from the npm registry at build time. Any working npm will do: a node installed from
# elsewhere brings its own, and Debian's npm package would fight it.
command -v npm >/dev/null || missing+=(nodejs npm)
[ ${#missing[@]} -eq 0 ] && exit 0

if ! command -v apt-get >/dev/null; then
  echo "setup: no apt-get here; install these (Debian names) by hand: ${missing[*]}" >&2
  exit 1
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: not root and no sudo; as root run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
