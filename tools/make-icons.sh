#!/bin/sh
# Renders the game's icon (packaging/org.quillmoor.Quillmoor.svg) as PNG at the usual hicolor
# sizes, for desktops that want bitmaps, and the 64-pixel one the window itself shows.
#   tools/make-icons.sh        (needs rsvg-convert, Debian's librsvg2-bin)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
svg=$here/packaging/org.quillmoor.Quillmoor.svg
for n in 16 24 32 48 64 128 256 512; do
  mkdir -p "$here/packaging/icons/${n}x${n}"
  rsvg-convert -w $n -h $n "$svg" -o "$here/packaging/icons/${n}x${n}/org.quillmoor.Quillmoor.png"
done
cp "$here/packaging/icons/64x64/org.quillmoor.Quillmoor.png" "$here/assets/art/ui/window_icon.png"
