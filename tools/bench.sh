#!/bin/sh
# `make bench`: the bench headless, then windowed on a virtual X display (Xvfb on :93 unless
# BENCH_DISPLAY names another). Xvfb is for the bench only; it is installed here if missing.
set -eu
build=${1:-build}
"./$build/quillmoor_bench" --headless
# Every play script, headless, one after another on two cores.
if command -v taskset >/dev/null 2>&1; then pin="taskset -c 0,1"; else pin=""; fi
start=$(date +%s%N)
count=0
for script in tests/play/*.play; do
  $pin ./tools/run-play.sh "./$build/quillmoor" "$script" >/dev/null 2>&1 || echo "play script failed: $script"
  count=$((count + 1))
done
end=$(date +%s%N)
printf '%-38s %9.3f s    %9.3f s    %6.2fx  %-22s %s\n' "all $count play scripts, 2 cores" \
  "$(echo "($end - $start) / 1000000000" | bc -l)" 10 "$(echo "($end - $start) / 10000000000" | bc -l)" "the goal" "<= 10 s"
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
