#!/bin/sh
# Fails when a source folder includes a header against the dependency arrow
#   levels -> interaction, flow, hints -> services -> engine;  platform/sdl -> engine;  app -> all
# which a header-only use would slip past the linker; and when a media header is included
# outside platform/sdl. Both include forms count: "engine/Ui.h" and <engine/Ui.h>.
set -eu
src=${1:-$(dirname "$0")/../src}
status=0
allowed() {
  case $1 in
    engine) echo "engine" ;;
    services) echo "engine services" ;;
    platform/sdl) echo "engine platform/sdl" ;;
    flow | interaction | hints) echo "engine services $1" ;;
    levels) echo "engine services flow interaction hints levels" ;;
  esac
}
ours="engine services platform flow interaction hints levels app"
for dir in engine services platform/sdl flow interaction hints levels; do
  ok=$(allowed "$dir")
  for file in "$src/$dir"/*.h "$src/$dir"/*.cpp; do
    [ -e "$file" ] || continue
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]\([^">]*\)[">].*/\1/p' "$file" | while read -r header; do
      case $header in
        ../*) target=back ;;
        platform/sdl/*) target=platform/sdl ;;
        */*)
          target=${header%%/*}
          # A library's own header (<nlohmann/json.hpp>, <SDL2/SDL.h>) is not one of ours.
          case " $ours " in *" $target "*) ;; *) continue ;; esac ;;
        *) continue ;;  # beside the file itself, or a system header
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
