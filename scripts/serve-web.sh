#!/usr/bin/env bash
# Serves the browser build (build-web/site, made by scripts/build-web.sh) on
# 127.0.0.1 for local play: open http://127.0.0.1:8000/ (or the port given).
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
if [ ! -f build-web/site/index.html ]; then
  echo "No browser build yet: run bash scripts/build-web.sh first." >&2
  exit 1
fi
echo "Dunmarch at http://127.0.0.1:$port/ (Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
