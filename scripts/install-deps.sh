#!/usr/bin/env bash
# Installs every Debian package the game, its tools and its tests need.
# Idempotent: packages already present are left alone; nothing is fetched
# from outside Debian's archive.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl1.2-compat-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libboost-graph-dev
  xvfb xdotool x11-utils imagemagick python3 libx11-dev
  fonts-spleen zlib1g-dev
  libpugixml-dev nlohmann-json3-dev libzstd-dev
  tiled zstd
  clang-14 libclang-rt-14-dev
  valgrind
  libsdl-mixer1.2-dev
)
# The browser build and its tests (scripts/build-web.sh, scripts/test-web.sh)
# ask for theirs with the argument "web".
if [ "${1:-}" = web ]; then
  # tar unpacks the library sources of the map converter's browser build
  # (scripts/fetch-web-sources.sh) with xz and bzip2.
  packages+=(emscripten chromium xz-utils bzip2)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get update -qq ||
   ! "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "install-deps: could not install ${missing[*]}" >&2
  exit 1
fi
