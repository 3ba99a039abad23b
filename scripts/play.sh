#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in the folder that
# holds its data/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build --parallel "$(nproc)"
cd build
exec ./dunmarch
