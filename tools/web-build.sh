#!/bin/sh
# `make web`: the browser build into OUT/dist (default build-web/dist): the libraries (cached in
# OUT/prefix, built once), the game data, the game itself, and the page around it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)
jobs=${WEB_GAME_JOBS:-4}
export NODE_PATH=/usr/share/nodejs
"$root/tools/web-deps.sh" "$out"
"$root/tools/web-data.sh" "$out/data"

prefix=$out/prefix
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
if [ ! -f "$out/game/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$out/game" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DQM_WEB_PREFIX="$prefix" -DQM_WEB_DATA="$out/data" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" >"$out/game-configure.log" 2>&1 ||
    { tail -30 "$out/game-configure.log"; exit 1; }
fi
cmake --build "$out/game" -j "$jobs"

dist=$out/dist
rm -rf "$dist.new"
mkdir -p "$dist.new/icons" "$dist.new/play" "$dist.new/licences"
cp "$out/game/quillmoor.js" "$out/game/quillmoor.wasm" "$out/game/quillmoor.data" "$dist.new/"
cp "$root/web/index.html" "$root/web/page.js" "$root/web/manifest.webmanifest" "$dist.new/"
cp "$root/packaging/icons/256x256/org.quillmoor.Quillmoor.png" "$dist.new/icons/icon-256.png"
cp "$root/packaging/icons/512x512/org.quillmoor.Quillmoor.png" "$dist.new/icons/icon-512.png"
cp "$root/LICENSE" "$dist.new/licences/Quillmoor.txt"
cp "$out/data/fonts/quicksand/LICENSE" "$dist.new/licences/Quicksand-font.txt"
# The play scripts, for ?script=NAME (the browser tests run them inside the page).
cp "$root"/tests/play/*.play "$dist.new/play/"
# The offline copy: every file the page fetches, under a version that changes with any of them.
files=$(cd "$dist.new" && find . -type f ! -path './play/*' | sed 's|^\./||' | sort)
version=$(cd "$dist.new" && cat $files "$root/web/sw.js" | sha256sum | cut -c1-16)
list=$(printf '%s\n' "./" $files | sed 's/.*/"&"/' | paste -sd, -)
sed -e "s/__VERSION__/$version/" -e "s|__FILES__|[$list]|" "$root/web/sw.js" > "$dist.new/sw.js"
rm -rf "$dist"
mv "$dist.new" "$dist"
echo "web: $dist (version $version)"
