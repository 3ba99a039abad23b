#!/usr/bin/env bash
# Takes docs/screenshot.png: starts the built game under a private Xvfb,
# creates a tank and a boat, selects the tank and sends it down the road,
# photographs the screen and quits the game.
#   scripts/screenshot.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
out="$root/docs/screenshot.png"
[ -x "$build/dunmarch" ] || { echo "screenshot: no game at $build/dunmarch; build it first" >&2; exit 1; }
mkdir -p "$root/docs"

# A virtual screen the size of the game's window, so the window fills it.
display_pipe=$(mktemp -u)
mkfifo "$display_pipe"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$display_pipe" 2>/dev/null &
xvfb_pid=$!
read -r display_number <"$display_pipe"
rm -f "$display_pipe"
export DISPLAY=":$display_number"

game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

(cd "$build" && exec ./dunmarch >/dev/null) &
game_pid=$!

for _ in $(seq 100); do
  window=$(xdotool search --name Dunmarch 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "${window:-}" ] || { echo "screenshot: the game window did not appear" >&2; exit 1; }
sleep 1

click() { xdotool mousemove "$1" "$2" click 1; sleep 0.2; }
# Screen positions from data/windows.dat: the status panel starts at x 480.
click 598 340   # New tank, on tile (5, 5)
click 598 378   # New boat, on tile (7, 7)
click 176 176   # select the tank
click 522 340   # Move
click 400 176   # to tile (12, 5), along the road
sleep 0.6
xdotool mousemove 700 470   # park the pointer off the map
sleep 0.3

import -window root "$out"
echo "screenshot: wrote $out"

xdotool key q 2>/dev/null || true
for _ in $(seq 20); do
  kill -0 "$game_pid" 2>/dev/null || { game_pid=; break; }
  sleep 0.1
done
