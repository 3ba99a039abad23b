#!/usr/bin/env bash
# Draws the README's gallery: every shipped map rendered whole by
# dunmarch-map render, shrunk to a quarter (8 pixels a cell), into
# docs/maps/NAME.png.
#   scripts/gallery.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
[ -x "$build/dunmarch-map" ] || { echo "gallery: no $build/dunmarch-map; build it first" >&2; exit 1; }
mkdir -p "$root/docs/maps"
scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT

# Renders the data folder $1 as docs/maps/$2.png.
draw() {
  "$build/dunmarch-map" render "$1" "$scratch/$2.png"
  convert "$scratch/$2.png" -resize 25% "$root/docs/maps/$2.png"
  echo "gallery: wrote docs/maps/$2.png"
}

draw "$build/data" default
for map in "$build"/data/maps/*.gem; do
  name=$(basename -- "$map" .gem)
  rm -rf -- "$scratch/data"
  cp -r -- "$build/data" "$scratch/data"
  cp -- "$map" "$scratch/data/map.gem"
  draw "$scratch/data" "$name"
done
