#!/bin/sh
# Every room as drawn, full size, pixel for pixel: each tests/play/level* script is played
# headless with a screenshot before each input line (drawn by damage regions, as the game
# draws), and once more with --full-redraw. With --against REF the new shots are compared
# with an earlier set (ImageMagick's `compare -metric AE`: the count of differing pixels),
# so a change to the drawing code can be checked against the build before it. The random
# numbers are fixed (--seed 7), so a room that picks something at random picks the same.
#
#   tools/pixel-shots.sh BUILD OUT [--against REF]
set -eu
build=$1
out=$2
ref=""
if [ "${3:-}" = "--against" ]; then ref=$4; fi
compare -version 2>/dev/null | grep -q ImageMagick ||
  { echo "pixel-shots: needs ImageMagick's compare (apt-get install imagemagick)" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmoor-pixels.XXXXXX")
trap 'rm -rf "$work"' EXIT
for script in tests/play/level*.play; do
  name=$(basename "$script" .play)
  for mode in damage full; do
    extra=""
    [ "$mode" = full ] && extra="--full-redraw"
    awk -v dir="$out" -v name="$name-$mode" '
      /^[ \t]*(tap|press|drag|swipe|rub|key)[ \t]/ { printf "screenshot %s/%s-%03d.png\n", dir, name, ++n }
      { print }
      END { printf "screenshot %s/%s-%03d.png\n", dir, name, ++n }
    ' "$script" > "$work/shots.play"
    # shellcheck disable=SC2086
    "$(dirname "$0")/run-play.sh" "$build/quillmoor" "$work/shots.play" --seed 7 $extra >"$work/log" 2>&1 ||
      { echo "pixel-shots: $script ($mode) did not play through:" >&2; tail -5 "$work/log" >&2; exit 1; }
  done
done
shots=$(ls "$out"/*.png | wc -l)
echo "pixel-shots: $shots shots in $out"
[ -n "$ref" ] || exit 0
bad=0
for shot in "$out"/*.png; do
  name=$(basename "$shot")
  if [ ! -f "$ref/$name" ]; then echo "pixel-shots: $name has no reference"; bad=$((bad + 1)); continue; fi
  diff=$(compare -metric AE "$ref/$name" "$shot" null: 2>&1 || true)
  if [ "$diff" != 0 ]; then echo "pixel-shots: $name differs in $diff pixels"; bad=$((bad + 1)); fi
done
for shot in "$ref"/*.png; do
  [ -f "$out/$(basename "$shot")" ] || { echo "pixel-shots: $(basename "$shot") is missing"; bad=$((bad + 1)); }
done
if [ "$bad" -gt 0 ]; then echo "pixel-shots: $bad of $shots shots differ"; exit 1; fi
echo "pixel-shots: all $shots shots identical to $ref"
