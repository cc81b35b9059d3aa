#!/bin/sh
# `make bench`: the bench headless, then windowed on a virtual X display (Xvfb on :93 unless
# BENCH_DISPLAY names another). Xvfb is for the bench only; it is installed here if missing.
set -eu
build=${1:-build}
"./$build/quillmoor_bench" --headless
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
