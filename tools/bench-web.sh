#!/bin/sh
# The web build's figures beside the desktop build's, in one run:
#   bench-web.sh [DESKTOP_BUILD] [WEB_DIST]   (defaults: build, build-web/dist)
# download size (gzip), navigation (or exec) to the first title frame, frame time of the title
# fade and a drag, and memory. Goals for the web: first frame <= 1.5 s, all it fetches <= 4 MB
# gzip, drags at 60 Hz. Figures only: nothing here passes or fails.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
desk=$(cd "${1:-$root/build}" && pwd)
dist=$(cd "${2:-$root/build-web/dist}" && pwd)
[ -x "$desk/quillmoor" ] || { echo "bench-web: no desktop build in $desk (make build)" >&2; exit 1; }
[ -f "$dist/index.html" ] || { echo "bench-web: no web build in $dist (make web)" >&2; exit 1; }
tests=$root/web/tests
[ -d "$tests/node_modules/puppeteer-core" ] || (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)
web=$(cd "$tests" && QM_WEB_DIST="$dist" node bench.js)

# The desktop: the binary and its data as a package would ship them (gzip), exec to first frame
# (median of 5), the cost of a headless frame, and the most memory it held.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
strip -o "$tmp/quillmoor" "$desk/quillmoor"
desk_bin=$(gzip -9c "$tmp/quillmoor" | wc -c)
desk_data=$(tar -C "$root/assets" --exclude='*.md' -cf - . | gzip -9 | wc -c)
desk_first=$(DESK="$desk/quillmoor" DATA="$tmp/data" python3 - <<'PY'
import os, statistics, subprocess, time
env = dict(os.environ, QUILLMOOR_BENCH_FIRST_FRAME="1", SDL_AUDIODRIVER="dummy")
spans = []
for _ in range(5):
    start = time.clock_gettime_ns(time.CLOCK_MONOTONIC)
    out = subprocess.run([os.environ["DESK"], "--headless", "--data-dir", os.environ["DATA"]], env=env,
                         capture_output=True, text=True).stdout
    stamp = int(out.split("first-frame ")[1].split()[0])
    spans.append((stamp - start) / 1e6)
print(f"{statistics.median(spans):.0f}")
PY
)
/usr/bin/time -f '%e %M' -o "$tmp/time" "$desk/quillmoor" --headless --data-dir "$tmp/data" >/dev/null 2>&1
read -r desk_secs desk_rss < "$tmp/time"

WEB="$web" DESK_BIN="$desk_bin" DESK_DATA="$desk_data" DESK_FIRST="$desk_first" DESK_SECS="$desk_secs" DESK_RSS="$desk_rss" python3 - <<'PY'
import json, os
w = json.loads(os.environ["WEB"])
s = w["sizes"]
def gz(*names): return sum(v["gzip"] for k, v in s.items() if any(k == n or k.startswith(n) for n in names))
code = gz("quillmoor.wasm", "quillmoor.js")
data = gz("quillmoor.data")
total = sum(v["gzip"] for v in s.values())
mb = lambda b: f"{b / 1e6:.2f} MB"
firsts = sorted(w["firstFrameMs"])
desk_bin, desk_data = int(os.environ["DESK_BIN"]), int(os.environ["DESK_DATA"])
frame_ms = float(os.environ["DESK_SECS"]) * 1000 / 180
rows = [
    ("download, code (gzip)", f"wasm+js {mb(code)}", f"binary {mb(desk_bin)}"),
    ("download, data (gzip)", f"{mb(data)} (PNG rasters, font, music)", f"{mb(desk_data)} (SVG, music)"),
    ("download, all the page fetches", f"{mb(total)} (goal <= 4 MB)", f"{mb(desk_bin + desk_data)}"),
    ("first title frame", f"{firsts[len(firsts)//2]:.0f} ms from navigation, median of {len(firsts)} (goal <= 1500)",
     f"{os.environ['DESK_FIRST']} ms from exec, median of 5"),
    ("title fade frames", f"{w['titleFade']['meanMs']} ms mean, {w['titleFade']['p95Ms']} ms p95 ({w['titleFade']['hz']} Hz, SwiftShader)",
     f"{frame_ms:.2f} ms a headless frame"),
    ("item drag frames", f"{w['itemDrag']['meanMs']} ms mean, {w['itemDrag']['p95Ms']} ms p95 ({w['itemDrag']['hz']} Hz; goal 60)", "-"),
    ("memory", f"wasm heap {mb(w['memory']['wasmHeapBytes'])}, JS heap {mb(w['memory']['jsHeapUsedBytes'])}",
     f"max RSS {mb(int(os.environ['DESK_RSS']) * 1024)}"),
]
print(f"{'web build':<34}{'web':<64}desktop")
for name, web, desk in rows: print(f"{name:<34}{web:<64}{desk}")
PY
