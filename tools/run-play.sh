#!/bin/sh
# Runs one play script headless against a fresh, throw-away data and cache folder.
# Further arguments go to the game (a fixture's `--assets DIR`).
set -eu
binary=$1
script=$2
shift 2
dir=$(mktemp -d "${TMPDIR:-/tmp}/quillmoor-play.XXXXXX")
trap 'rm -rf "$dir"' EXIT
# The sprite rasters are shared by every run: they are keyed by the art's content, checked as
# they are read and written whole, so runs side by side cannot spoil them, and a room is
# rasterised once for the whole suite.
rasters=${QUILLMOOR_PLAY_RASTERS:-${TMPDIR:-/tmp}/quillmoor-play-rasters}
mkdir -p "$rasters" "$dir/cache/quillmoor"
ln -s "$rasters" "$dir/cache/quillmoor/rasters"
XDG_CACHE_HOME="$dir/cache" XDG_PICTURES_DIR="$dir/pictures" \
  "$binary" --headless --data-dir "$dir/data" --script "$script" "$@"
