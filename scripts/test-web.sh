#!/usr/bin/env bash
# Builds the browser version of the game and runs its end-to-end tests in
# Debian's headless Chromium (driven by playwright-core from npm; no browser
# is downloaded). Skips, saying why, when a tool it needs cannot be had.
set -euo pipefail
cd "$(dirname "$0")/.."

skip() {
  echo "Browser tests skipped: $1"
  exit 0
}
bash scripts/install-deps.sh web || skip "the packages of the browser build could not be installed"
for tool in emcc chromium node npm; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

start=$(date +%s)
bash scripts/build-web.sh
# The native replay player checks the replays that the page's games leave.
cmake --build build-web-native --target dunmarch-replay --parallel "${JOBS:-$(nproc)}"
echo "Browser build: $(($(date +%s) - start)) s"

cd tests/web
npm ci --no-audit --no-fund
node --test
