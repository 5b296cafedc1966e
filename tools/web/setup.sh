#!/usr/bin/env bash
# What the web build needs beyond the desktop one: Debian's emscripten, the acorn module its
# optimizer loads, and a deb-src entry for the archive this machine already uses, so that
# `apt-get source` can fetch SDL2 and friends at the versions the desktop build links.
set -euo pipefail

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "web setup: not root and no sudo; run this as root: $0" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

# dpkg-dev unpacks what apt-get source fetches.
packages=(emscripten node-acorn dpkg-dev libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libbox2d-dev
  libglm-dev nlohmann-json3-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "web setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  updated=1
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source entries mirror the binary ones: deb822 files get a deb-src twin of each "deb" stanza,
# a classic sources.list gets "deb-src" twins of its "deb" lines.
ours_deb822=/etc/apt/sources.list.d/pennypen-deb-src.sources
ours_classic=/etc/apt/sources.list.d/pennypen-deb-src.list
has_deb_src() {
  grep -rqsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null && return 0
  grep -rqsiE '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources 2>/dev/null && return 0
  return 1
}
if ! has_deb_src; then
  deb822=$(for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$ours_deb822" ] || continue
    # One stanza per blank-line-separated block; keep those whose Types include "deb".
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         {
           n = split($0, lines, "\n"); isdeb = 0; out = ""
           for (i = 1; i <= n; i++) {
             if (lines[i] ~ /^#/) continue
             if (lines[i] ~ /^[Tt]ypes:/) { if (lines[i] ~ /[[:space:]]deb([[:space:]]|$)/) isdeb = 1; out = out "Types: deb-src\n" }
             else if (lines[i] ~ /^[Ee]nabled:[[:space:]]*no/) { isdeb = 0; break }
             else out = out lines[i] "\n"
           }
           if (isdeb) printf "%s\n", out
         }' "$f"
  done)
  classic=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' || true)
  if [ -n "$deb822" ]; then
    echo "web setup: adding source entries in $ours_deb822"
    printf '%s\n' "$deb822" | "${sudo_cmd[@]}" tee "$ours_deb822" >/dev/null
  fi
  if [ -n "$classic" ]; then
    echo "web setup: adding source entries in $ours_classic"
    printf '%s\n' "$classic" | "${sudo_cmd[@]}" tee "$ours_classic" >/dev/null
  fi
  if [ -z "$deb822" ] && [ -z "$classic" ]; then
    echo "web setup: found no Debian archive in /etc/apt to take sources from" >&2
    exit 1
  fi
  updated=0
fi
# The source index is there once apt knows any source package.
if [ "$updated" -eq 0 ] && ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
