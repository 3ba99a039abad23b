#!/usr/bin/env bash
# Records every golden replay under tests/replays again: builds the game and
# the replay player, plays each scripted session of
# tests/e2e/replay_sessions.py in the real game under Xvfb with real input,
# and checks that each new replay plays back headless to its end digest.
# Run it after a change to the default data or to the rules; commit the
# files it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build-replays
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" --parallel 4 --target dunmarch dunmarch-replay e2e_close_request exact_minimap_data \
  > /dev/null
# The sessions play on the data the golden replays are checked with: the
# built data with the minimap's wholemap key taken out.
python3 -B tests/e2e/record_replays.py --game "$build/dunmarch" --replay "$build/dunmarch-replay" \
  --run-dir "$build/exact-minimap" --close-request "$build/tests/e2e/e2e_close_request" --out tests/replays
