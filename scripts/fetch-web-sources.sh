#!/usr/bin/env bash
# Fetches the sources of the libraries that the browser build of the map
# converter compiles with emscripten (pugixml, zlib, zstd): Debian's source
# packages of them, from Debian's archive, unpacked into build-web-sources.
# Debian's binary packages hold only libraries built for this machine, and
# the machine's apt needs no change for this: the list of source packages
# is kept in a scratch state of its own. Done once; a second run finds them.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-web-sources
declare -A packages=([pugixml]=pugixml [zlib]=zlib [zstd]=libzstd)
missing=()
for name in "${!packages[@]}"; do
  [ -d "$out/$name" ] || missing+=("$name")
done
[ ${#missing[@]} -eq 0 ] && exit 0

apt_state=$(mktemp -d)
trap 'rm -rf "$apt_state"' EXIT
mkdir -p "$apt_state/lists/partial" "$out"
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src http://deb.debian.org/debian $suite main" >"$apt_state/sources.list"
apt_options=(-q -o "Dir::Etc::SourceList=$apt_state/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o "Dir::State::Lists=$apt_state/lists" -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" update >/dev/null
for name in "${missing[@]}"; do
  download="$apt_state/$name"
  mkdir -p "$download"
  (cd "$download" && apt-get "${apt_options[@]}" source --download-only "${packages[$name]}" >/dev/null)
  # The upstream tarball is the whole library; Debian's changes to it are
  # about packaging.
  tarball=$(find "$download" -name '*.orig.tar.*' ! -name '*.asc' | head -n 1)
  mkdir -p "$download/unpacked"
  tar -xf "$tarball" -C "$download/unpacked"
  mv "$download/unpacked"/* "$out/$name"
  echo "Sources of ${packages[$name]}: $out/$name"
done
