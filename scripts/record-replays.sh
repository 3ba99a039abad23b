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
cmake --build "$build" --parallel 4 --target dunmarch dunmarch-replay e2e_close_request game_data classic_data > /dev/null
python3 -B tests/e2e/record_replays.py --game "$build/dunmarch" --replay "$build/dunmarch-replay" \
  --run-dir "$build" --close-request "$build/tests/e2e/e2e_close_request" --out tests/replays
# The missions' golden replays: the scripted player's victories, recorded
# headless by the test program that plays them.
cmake --build "$build" --parallel 4 --target mission_game dunmarch-replay > /dev/null
for mission in default islands pass; do
  "$build/tests/mission_game" "$mission" --bot --expect victory --record "tests/replays/missions/$mission.replay"
done
python3 -B tests/replays/mission_replay_test.py --replay "$build/dunmarch-replay" --run-dir "$build" \
  tests/replays/missions/*.replay
