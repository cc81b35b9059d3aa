#!/bin/sh
# Every state of a room, as the player sees it just before each move of its play script:
# the script is played headless with a screenshot before each input line, and the shots are
# joined into one contact sheet per script (ImageMagick's `convert`).
#
#   tools/room-shots.sh BUILD OUT [--size WxH] SCRIPT...
#
# A script stops being shot at the win panel's Next button: what follows is the next room.
set -eu
build=$1
out=$2
shift 2
size=1080x1920
if [ "${1:-}" = "--size" ]; then
  size=$2
  shift 2
fi
convert -version 2>/dev/null | grep -q ImageMagick ||
  { echo "room-shots: needs ImageMagick's convert (apt-get install imagemagick)" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmoor-shots.XXXXXX")
trap 'rm -rf "$work"' EXIT
for script in "$@"; do
  name=$(basename "$script" .play)
  rm -f "$work"/*.png "$work"/row*.png
  # A shot before every input line; the shot before the Next tap shows the win panel.
  awk -v dir="$work" '
    /^[ \t]*(tap|press|drag|swipe|rub|key)[ \t]/ {
      printf "screenshot %s/%03d.png\n", dir, ++n
      if ($0 ~ /Win\.ButtonNextOnClick/) { won = 1; exit }
    }
    { print }
    END { if (!won) printf "screenshot %s/%03d.png\n", dir, ++n }
  ' "$script" > "$work/shots.play"
  "$(dirname "$0")/run-play.sh" "$build/quillmoor" "$work/shots.play" --size "$size" >"$work/log" 2>&1 ||
    { echo "room-shots: $script did not play through:" >&2; tail -5 "$work/log" >&2; exit 1; }
  # Rows of six small tiles, in the order the shots were taken. (The for list above is
  # already read, so the positional parameters are free here.)
  set -- "$work"/[0-9]*.png
  shots=$#
  r=0
  while [ $# -gt 0 ]; do
    batch=""
    k=0
    while [ $# -gt 0 ] && [ $k -lt 6 ]; do batch="$batch $1"; shift; k=$((k + 1)); done
    r=$((r + 1))
    # shellcheck disable=SC2086
    convert $batch -resize 180x320 -bordercolor white -border 4 +append "$work/row$(printf %02d $r).png"
  done
  convert "$work"/row*.png -background white -gravity west -append "$out/$name.png"
  echo "$out/$name.png: $shots shots"
done
