#!/bin/sh
# Runs each fuzz target for a bounded time from its seed corpus; a finding fails the run and
# is kept under BUILD/fuzz-findings/ to be turned into a regression case.
#   tools/run-fuzz.sh BUILD SECONDS
set -eu
build=$1
seconds=$2
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$build/fuzz-findings"
# The targets write a file or two each run; in memory an fsync costs nothing.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TMPDIR=/dev/shm
  export TMPDIR
fi
status=0
run() {
  name=$1
  shift
  mkdir -p "$build/fuzz-corpus/$name"
  echo "fuzz_$name: $seconds s"
  if ! "$build/fuzz_$name" "$build/fuzz-corpus/$name" "$@" -max_total_time="$seconds" -timeout=20 \
      -rss_limit_mb=2048 -max_len=65536 -print_final_stats=0 -artifact_prefix="$build/fuzz-findings/$name-" \
      >"$build/fuzz-$name.log" 2>&1; then
    echo "fuzz_$name found a problem; see $build/fuzz-$name.log and $build/fuzz-findings/" >&2
    tail -n 40 "$build/fuzz-$name.log" >&2
    status=1
  fi
}
run settings "$src/fuzz/seeds/settings"
run script "$src/tests/play"
run scene "$src/fuzz/seeds/scene" "$src/assets/scenes" "$src/assets/Prefabs"
run raster "$src/fuzz/seeds/raster"
exit $status
