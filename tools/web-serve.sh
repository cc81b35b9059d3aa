#!/bin/sh
# `make web-serve`: the browser build on http://127.0.0.1:PORT/ (default 8080), loopback only.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dist=${1:-$root/build-web/dist}
port=${PORT:-8080}
[ -f "$dist/index.html" ] || { echo "web-serve: no build in $dist (run make web)" >&2; exit 1; }
echo "Quillmoor on http://127.0.0.1:$port/ (Ctrl-C stops it)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$dist" "$port"
