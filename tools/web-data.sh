#!/bin/sh
# The web build's game data, into OUT (default build-web/data):
#   OUT/assets   scenes, templates, config, sound, and every SVG of art/ as a PNG raster
#                (NAME.svg.png) at the size the SVG is drawn in the 1080 x 1920 picture, made by
#                the desktop game's own sprite code (quillmoor_rasterise_art, built natively in
#                OUT/../native), then reduced to a palette by pngquant so the download stays small
#   OUT/fonts    the Quicksand files the game looks for, with their licence
# Only what changed is made again: a raster when its SVG or the rasteriser is newer.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build-web/data}
jobs=${WEB_JOBS:-4}
# Pixels of a raster per unit of the SVG's size: the picture's own, which a 390 x 844 CSS px phone
# at DPR 3 shows at 1.08 (the game's web sprite code reads the art at the same scale).
scale=1
mkdir -p "$out/assets" "$out/fonts/quicksand"
changed=$out/.changed
rm -f "$changed"
[ -f "$out/stamp" ] || touch "$changed"
# Everything of assets/ but the SVGs and the art notes.
(cd "$root/assets" && find . -type f ! -name '*.svg' ! -name '*.md') | while read -r f; do
  mkdir -p "$out/assets/$(dirname "$f")"
  [ "$out/assets/$f" -nt "$root/assets/$f" ] || { cp "$root/assets/$f" "$out/assets/$f"; touch "$changed"; }
done
# The rasteriser: the desktop's sprite code in a small native build of its own, kept between runs.
native=${QM_NATIVE_BUILD:-$(dirname "$out")/native}
if [ ! -f "$native/.configured" ]; then
  env -u PKG_CONFIG_LIBDIR cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    >"$native.log" 2>&1 || { tail -30 "$native.log"; echo "web-data: configuring the native rasteriser failed (log: $native.log)" >&2; exit 1; }
  touch "$native/.configured"
fi
cmake --build "$native" -j "$jobs" --target quillmoor_rasterise_art >"$native.log" 2>&1 ||
  { tail -30 "$native.log"; echo "web-data: building the native rasteriser failed (log: $native.log)" >&2; exit 1; }
tool=$native/quillmoor_rasterise_art
(cd "$root/assets" && find art -name '*.svg') | while read -r f; do
  { [ "$out/assets/$f.png" -nt "$root/assets/$f" ] && [ "$out/assets/$f.png" -nt "$tool" ]; } || echo "$f"
done > "$out/.todo"
if [ -s "$out/.todo" ]; then
  touch "$changed"
  echo "web-data: rasterising $(wc -l < "$out/.todo") SVGs"
  # Into a staging folder first: a raster takes its place only once it is whole and quantised, so a
  # run that stops half way is made again, not taken as done.
  stage=$out/.rasters
  rm -rf "$stage"
  xargs -P "$jobs" -n 16 "$tool" "$root/assets" "$stage" "$scale" < "$out/.todo" ||
    { echo "web-data: some SVGs could not be rasterised (above)" >&2; exit 1; }
  # shellcheck disable=SC2016
  xargs -P "$jobs" -I{} sh -c 'mkdir -p "$(dirname "$2/{}")" &&
    pngquant --force --quality 70-95 --speed 3 --output "$2/{}.png.q" "$1/{}.png" 2>/dev/null;
    if [ -f "$2/{}.png.q" ]; then mv "$2/{}.png.q" "$2/{}.png"; else mv "$1/{}.png" "$2/{}.png"; fi' \
    sh "$stage" "$out/assets" < "$out/.todo"
  rm -rf "$stage"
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
