#!/usr/bin/env bash
# Builds the game and its map converter against classic SDL 1.2 (Debian's libsdl1.2-dev) instead of
# sdl12-compat, to keep the code within the classic 1.2 API. The two -dev
# packages conflict, so the classic one is unpacked into a scratch folder,
# with SDL_mixer 1.2 (whose -dev package goes with either SDL) beside it,
# rather than installed; its own runtime dependencies are not needed to show
# that the game compiles and links against its headers and symbols. The
# build runs datagen, which links the game's core: without a run path into
# the scratch folder it runs on the installed libSDL-1.2.so.0 (sdl12-compat),
# since the classic library's own dependencies are not there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/skips.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if ! (cd "$scratch" && apt-get download libsdl1.2-dev libsdl1.2debian libsdl-mixer1.2-dev libsdl-mixer1.2 \
    >/dev/null 2>&1); then
  skipped "classic SDL check" "libsdl1.2-dev or libsdl-mixer1.2-dev could not be downloaded"
  exit 0
fi
for deb in "$scratch"/*.deb; do dpkg -x "$deb" "$scratch/root"; done

PKG_CONFIG_SYSROOT_DIR="$scratch/root" \
PKG_CONFIG_LIBDIR="$scratch/root/usr/lib/x86_64-linux-gnu/pkgconfig" \
  cmake -S . -B "$scratch/build" -DBUILD_TESTING=OFF -DDUNMARCH_WERROR=ON \
        -DCMAKE_EXE_LINKER_FLAGS=-Wl,--allow-shlib-undefined -DCMAKE_SKIP_BUILD_RPATH=ON >/dev/null
cmake --build "$scratch/build" --target dunmarch dunmarch-map --parallel "$(nproc)" >/dev/null
echo "classic SDL check passed: the game and its map converter build against libsdl1.2-dev $(
  PKG_CONFIG_SYSROOT_DIR="$scratch/root" PKG_CONFIG_LIBDIR="$scratch/root/usr/lib/x86_64-linux-gnu/pkgconfig" \
  pkg-config --modversion sdl)"
