#!/bin/sh
# Fails when a source folder includes a header against the dependency arrow
# (levels -> interaction, flow, hints -> platform; platform/sdl -> platform; app -> all),
# which a header-only use would slip past the linker; and when a media header is included
# outside platform/sdl.
set -eu
src=${1:-$(dirname "$0")/../src}
status=0
allowed() {
  case $1 in
    platform) echo "platform" ;;
    platform/sdl) echo "platform platform/sdl" ;;
    flow | interaction | hints) echo "platform $1" ;;
    levels) echo "platform flow interaction hints levels" ;;
    *) echo "*" ;;
  esac
}
for dir in platform platform/sdl flow interaction hints levels; do
  ok=$(allowed "$dir")
  for file in "$src/$dir"/*.h "$src/$dir"/*.cpp; do
    [ -e "$file" ] || continue
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" | while read -r header; do
      case $header in
        ../*) target=back ;;
        platform/sdl/*) target=platform/sdl ;;
        */*) target=${header%%/*} ;;
        *) continue ;;  # beside the file itself
      esac
      found=no
      for a in $ok; do [ "$a" = "$target" ] && found=yes; done
      if [ $found = no ]; then
        echo "${file#"$src"/}: includes \"$header\" against the arrow" >&2
        exit 1
      fi
    done || status=1
  done
done
# Only platform/sdl touches the media libraries.
media=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(SDL|cairo|librsvg|png\.h)' "$src" --include='*.h' --include='*.cpp' |
  grep -v "^$src/platform/sdl/" || true)
if [ -n "$media" ]; then
  echo "media headers outside platform/sdl: $media" >&2
  status=1
fi
[ $status = 0 ] && echo "every include follows the arrow"
exit $status
