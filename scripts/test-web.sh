#!/usr/bin/env bash
# Builds the browser version of the game and runs its end-to-end tests in
# Debian's headless Chromium (driven by playwright-core from npm; no browser
# is downloaded). Skips, saying why, when a tool it needs cannot be had; with
# CI set that fails instead (scripts/skips.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/skips.sh

if ! bash scripts/install-deps.sh web; then
  skipped "Browser tests" "the packages of the browser build could not be installed"
  exit 0
fi
for tool in emcc chromium node npm; do
  if ! command -v "$tool" >/dev/null; then
    skipped "Browser tests" "$tool is not installed"
    exit 0
  fi
done

start=$(date +%s)
bash scripts/build-web.sh
# The native replay player checks the replays that the page's games leave.
cmake --build build-web-native --target dunmarch-replay --parallel "${JOBS:-$(nproc)}"
echo "Browser build: $(($(date +%s) - start)) s"

cd tests/web
npm ci --no-audit --no-fund
results=$(mktemp)
trap 'rm -f "$results"' EXIT
node --test --test-reporter=tap | tee "$results"
# A test that skipped itself (t.skip, test.skip) passes as far as node goes.
own_skips=$(sed -n 's/^# skipped \([0-9]*\)$/\1/p' "$results")
if [ "${own_skips:-0}" != 0 ]; then
  skipped "Browser tests" "$own_skips of them skipped themselves"
fi
