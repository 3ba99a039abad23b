#!/usr/bin/env bash
# Builds the browser version of the game into build-web/site: the page, its
# JavaScript and WebAssembly, the game's data/ packed beside them, and the
# map converter built for the page.
# The bitmaps come from datagen, a native tool, built in build-web-native.
# Extra arguments go to the browser build's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh web
# JOBS=N builds with N jobs instead of one a processor (on a shared machine).
jobs=${JOBS:-$(nproc)}

cmake -S . -B build-web-native -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build-web-native --target game_data --parallel "$jobs"

# The sources of the map converter's libraries, compiled for the page.
bash scripts/fetch-web-sources.sh

# emcc's optimiser loads acorn from Debian's shared node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S web -B build-web -DDUNMARCH_DATA_DIR="$PWD/build-web-native/data" \
  -DDUNMARCH_WEB_SOURCES="$PWD/build-web-sources" "$@"
cmake --build build-web --parallel "$jobs"
echo "Built build-web/site; serve it with: bash scripts/serve-web.sh"
