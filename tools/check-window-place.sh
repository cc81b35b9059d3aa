#!/bin/sh
# On a virtual X display: a window moved and resized is back where it stood on the next start,
# --size wins over what was kept, and a place off every screen is pulled back onto the screen.
#   tools/check-window-place.sh BINARY
set -eu
bin=$1
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null 2>&1 || { echo "check-window-place: needs $tool (make test installs it)" >&2; exit 1; }
done
dir=$(mktemp -d "${TMPDIR:-/tmp}/quillmoor-place.XXXXXX")
display=:$((200 + $$ % 700))
Xvfb $display -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$dir"' EXIT
export DISPLAY=$display SDL_AUDIODRIVER=dummy
for i in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

fail=0
# Starts the game, waits for its window, runs "$@" on it (the window id last), quits from the
# title with Escape as a player would.
play() {
  "$bin" --data-dir "$dir" $args >"$dir/log" 2>&1 &
  game=$!
  wid=$(xdotool search --sync --onlyvisible --name '^Quillmoor$' | head -1)
  sleep 0.3
  [ $# -gt 0 ] && "$@" "$wid"
  sleep 0.3
  xdotool windowfocus "$wid" key Escape
  wait $game || { echo "check-window-place: the game failed:" >&2; cat "$dir/log" >&2; fail=1; }
}
geometry() { xdotool getwindowgeometry "$1" | tr -d ' ' | grep -v '^Window' | tr '\n' ' '; }
# Polled, not read once: a loaded machine (the sanitizer build beside other tests) may place the
# window a moment after it shows.
settled() {  # WANT WINDOW: true once the window stands as wanted, within five seconds
  for i in $(seq 50); do
    [ "$(geometry "$2")" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
expect() {  # WANT WINDOW
  settled "$1" "$2" || { echo "check-window-place: expected '$1', found '$(geometry "$2")'" >&2; fail=1; }
}
move() {
  xdotool windowmove "$1" 100 50 windowsize "$1" 360 640
  settled "Position:100,50(screen:0) Geometry:360x640 " "$1" || echo "check-window-place: the move did not take" >&2
}

args="--size 300x540"; play move
grep -q '"h":640' "$dir/window.json" && grep -q '"x":100' "$dir/window.json" ||
  { echo "check-window-place: the place was not kept: $(cat "$dir/window.json" 2>/dev/null)" >&2; fail=1; }
args=""; play expect "Position:100,50(screen:0) Geometry:360x640 "
args="--size 270x480"; play expect "Position:100,50(screen:0) Geometry:270x480 "
echo '{"fullscreen": false, "x": 5000, "y": -3000, "w": 360, "h": 640}' >"$dir/window.json"
args=""; play expect "Position:460,192(screen:0) Geometry:360x640 "
[ $fail = 0 ] && echo "the window's place is kept, --size wins, and an off-screen place is pulled back"
exit $fail
