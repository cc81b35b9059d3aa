#!/bin/sh
# `make bench`: the bench headless, then windowed on a virtual X display (Xvfb on :93 unless
# BENCH_DISPLAY names another). Xvfb is for the bench only; it is installed here if missing.
set -eu
build=${1:-build}
"./$build/quillmoor_bench" --headless
if command -v taskset >/dev/null 2>&1; then pin="taskset -c 0,1"; else pin=""; fi
seconds() { echo "($2 - $1) / 1000000000" | bc -l; }
# Every play script, headless, one after another on two cores: as the tests run them, drawing
# only the frames a screenshot or a share reads.
start=$(date +%s%N)
count=0
for script in tests/play/*.play; do
  $pin ./tools/run-play.sh "./$build/quillmoor" "$script" >/dev/null 2>&1 || echo "play script failed: $script"
  count=$((count + 1))
done
end=$(date +%s%N)
headless=$(seconds "$start" "$end")
printf '%-38s %9.3f s    %9.3f s    %6.2fx  %-22s %s\n' "all $count play scripts, 2 cores" "$headless" 10 \
  "$(echo "$headless / 10" | bc -l)" "the goal" "<= 10 s"
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Installing xvfb for the windowed figures"
  if [ "$(id -u)" = 0 ]; then apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xvfb
  else sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xvfb; fi
fi
display=${BENCH_DISPLAY:-:93}
Xvfb "$display" -screen 0 1200x2000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
echo
DISPLAY=$display SDL_AUDIODRIVER=dummy "./$build/quillmoor_bench"
# The same scripts in the window, every frame drawn and presented as a player's would be, on a
# raster cache of their own filled by the first.
work=$(mktemp -d "${TMPDIR:-/tmp}/quillmoor-bench-play.XXXXXX")
start=$(date +%s%N)
for script in tests/play/*.play; do
  rm -rf "$work/data"
  DISPLAY=$display SDL_AUDIODRIVER=dummy XDG_CACHE_HOME="$work/cache" XDG_PICTURES_DIR="$work/pictures" \
    $pin "./$build/quillmoor" --size 1080x1920 --data-dir "$work/data" --script "$script" >/dev/null 2>&1 ||
    echo "play script failed in the window: $script"
done
end=$(date +%s%N)
rm -rf "$work"
drawn=$(seconds "$start" "$end")
printf '%-38s %9.3f s    %9.3f s    %6.2fx  %-22s %s\n' "all $count play scripts drawn, 2 cores" "$drawn" "$headless" \
  "$(echo "$drawn / $headless" | bc -l)" "headless, same run" ""
