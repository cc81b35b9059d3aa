#!/bin/sh
# Runs one play script headless against a fresh, throw-away data and cache folder.
# Further arguments go to the game (a fixture's `--assets DIR`).
set -eu
binary=$1
script=$2
shift 2
dir=$(mktemp -d "${TMPDIR:-/tmp}/quillmoor-play.XXXXXX")
trap 'rm -rf "$dir"' EXIT
XDG_CACHE_HOME="$dir/cache" XDG_PICTURES_DIR="$dir/pictures" \
  "$binary" --headless --data-dir "$dir/data" --script "$script" "$@"
