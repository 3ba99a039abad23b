#!/usr/bin/env bash
# Makes the Tiled maps of data/maps from datagen's drawings of them, as a
# modder would make a map: the drawing's map exported by dunmarch-map and
# saved again by Tiled itself, using the tileset that the build exports
# beside them (data/maps/default.tsx in the build folder). The build
# imports the .tmx files committed here; once made, a map is kept and
# changed in Tiled, so run this only to start a map afresh.
#   scripts/make-maps.sh [BUILD_DIR] [NAME...]   (default: build, islands pass)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
shift || true
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(islands pass)
for tool in "$build/tools/datagen" "$build/dunmarch-map"; do
  [ -x "$tool" ] || { echo "make-maps: no $tool; build first" >&2; exit 1; }
done
maps="$build/data/maps"
[ -f "$maps/default.tsx" ] || { echo "make-maps: no $maps/default.tsx; build first" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
mkdir -p "$root/data/maps"
for name in "${names[@]}"; do
  rm -rf -- "$scratch/data"
  cp -r -- "$build/data" "$scratch/data"
  "$build/tools/datagen" --map "$scratch/data/map.gem" "$name"
  "$build/dunmarch-map" export "$scratch/data" "$scratch/$name.tmx"
  # The map uses the shared tileset beside it in the data folder.
  python3 - "$scratch/$name.tmx" "$maps/$name.tmx" <<'EOF'
import sys
import xml.etree.ElementTree as ElementTree
tree = ElementTree.parse(sys.argv[1])
tree.getroot().find("tileset").set("source", "default.tsx")
tree.write(sys.argv[2], encoding="UTF-8", xml_declaration=True)
EOF
  QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch" XDG_RUNTIME_DIR="$scratch" \
    tiled --export-map tmx "$maps/$name.tmx" "$maps/$name.saved.tmx"
  mv -- "$maps/$name.saved.tmx" "$root/data/maps/$name.tmx"
  echo "make-maps: wrote data/maps/$name.tmx"
done
