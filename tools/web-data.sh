#!/bin/sh
# The web build's game data, into OUT (default build-web/data):
#   OUT/assets   scenes, templates, config, sound, and every SVG of art/ as a PNG raster
#                (NAME.svg.png) made by librsvg at the size the SVG is drawn in the 1080 x 1920
#                picture, then reduced to a palette by pngquant so the download stays small
#   OUT/fonts    the Quicksand files the game looks for, with their licence
# Only what changed is made again.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-web/data}
jobs=${WEB_JOBS:-4}
mkdir -p "$out/assets" "$out/fonts/quicksand"
changed=$out/.changed
rm -f "$changed"
[ -f "$out/stamp" ] || touch "$changed"
# Everything of assets/ but the SVGs and the art notes.
(cd "$root/assets" && find . -type f ! -name '*.svg' ! -name '*.md') | while read -r f; do
  mkdir -p "$out/assets/$(dirname "$f")"
  [ "$out/assets/$f" -nt "$root/assets/$f" ] || { cp "$root/assets/$f" "$out/assets/$f"; touch "$changed"; }
done
# A raster is made again when its SVG is newer.
(cd "$root/assets" && find art -name '*.svg') | while read -r f; do
  [ "$out/assets/$f.png" -nt "$root/assets/$f" ] || echo "$f"
done > "$out/.todo"
if [ -s "$out/.todo" ]; then
  touch "$changed"
  echo "web-data: rasterising $(wc -l < "$out/.todo") SVGs"
  # shellcheck disable=SC2016
  xargs -P "$jobs" -I{} sh -c 'mkdir -p "$(dirname "$2/{}")" && rsvg-convert --zoom 1 -o "$2/{}.png.tmp" "$1/{}" &&
    pngquant --force --quality 70-95 --speed 3 --output "$2/{}.png.q" "$2/{}.png.tmp" 2>/dev/null;
    if [ -f "$2/{}.png.q" ]; then mv "$2/{}.png.q" "$2/{}.png"; rm -f "$2/{}.png.tmp"; else mv "$2/{}.png.tmp" "$2/{}.png"; fi' \
    sh "$root/assets" "$out/assets" < "$out/.todo"
fi
rm -f "$out/.todo"
# SVGs gone from the source take their rasters with them.
(cd "$out/assets" && find art -name '*.svg.png') | while read -r f; do
  [ -f "$root/assets/${f%.png}" ] || { rm -f "$out/assets/$f"; touch "$changed"; }
done
# Data files gone from the source go too.
(cd "$out/assets" && find . -type f ! -name '*.svg.png') | while read -r f; do
  [ -f "$root/assets/$f" ] || { rm -f "$out/assets/$f"; touch "$changed"; }
done
for f in Quicksand-Medium.ttf Quicksand-Bold.ttf; do
  [ "$out/fonts/quicksand/$f" -nt "/usr/share/fonts/truetype/quicksand/$f" ] ||
    { cp "/usr/share/fonts/truetype/quicksand/$f" "$out/fonts/quicksand/"; touch "$changed"; }
done
cp /usr/share/doc/fonts-quicksand/copyright "$out/fonts/quicksand/LICENSE"
# The game's link depends on the stamp: it is touched only when the data changed.
if [ -f "$changed" ]; then touch "$out/stamp"; rm -f "$changed"; fi
