#!/bin/sh
# The web build's toolchain and libraries: Debian's emscripten and chromium (and what makes the
# web data: the desktop build's packages, whose sprite code rasterises the art, pngquant, the
# Quicksand font), and SDL2, SDL2_ttf, SDL2_mixer, zlib, libpng, FreeType and Box2D built from
# Debian's source packages into a prefix that later builds reuse. Nothing comes from anywhere but
# Debian's archive.
#   web-deps.sh [OUT]    OUT defaults to build-web; the prefix is OUT/prefix
# Emscripten 3.1.6 (bookworm's) is used as it comes: its system libraries are a prebuilt, frozen
# cache, so nothing asks for an emscripten port; every library is linked by path.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)
prefix=$out/prefix
src=$out/deps-src
jobs=${WEB_JOBS:-6}
stamp=$prefix/.built-v1
export NODE_PATH=/usr/share/nodejs

need=""
for p in emscripten chromium nlohmann-json3-dev dpkg-dev pngquant fonts-quicksand; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need="$need $p"
done
if [ -n "$need" ]; then
  echo "web-deps: installing$need"
  if [ "$(id -u)" = 0 ]; then sudo=""; else sudo=sudo; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $need
fi
# The art's rasteriser is the desktop game's own code, built natively.
"$root/tools/install-deps.sh" play
[ -f "$stamp" ] && exit 0

sources="libsdl2 libsdl2-ttf libsdl2-mixer zlib libpng1.6 freetype box2d"
mkdir -p "$src"
missing=""
for s in $sources; do
  ls "$src"/${s}_*.dsc >/dev/null 2>&1 || missing="$missing $s"
done
if [ -n "$missing" ]; then
  # A deb-src entry only for as long as the download takes.
  list=/etc/apt/sources.list.d/quillmoor-web-src.sources
  if [ "$(id -u)" = 0 ]; then sudo=""; else sudo=sudo; fi
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
    $sudo tee "$list" >/dev/null
  trap '$sudo rm -f "$list"; $sudo apt-get update -qq || true' EXIT
  $sudo apt-get update -qq
  (cd "$src" && apt-get -q source --download-only $missing >/dev/null)
  $sudo rm -f "$list"
  trap - EXIT
  $sudo apt-get update -qq || true
fi

unpack() {  # unpack SOURCE -> prints the source folder, Debian's patches applied
  dir=$(ls -d "$src"/"$1"-[0-9]*/ 2>/dev/null | head -1)
  if [ -z "$dir" ]; then
    (cd "$src" && dpkg-source -q -x "$(ls "$src"/"$1"_*.dsc | head -1)" >/dev/null 2>&1)
    dir=$(ls -d "$src"/"$1"-[0-9]*/ | head -1)
  fi
  echo "${dir%/}"
}

emulator="-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch"
cmake_lib() {  # cmake_lib SRC BUILD ARGS...: an emcmake build installed into the prefix
  s=$1; b=$2; shift 2
  emcmake cmake -S "$s" -B "$b" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$emulator" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-Os" -DCMAKE_CXX_FLAGS="-Os" "$@" >"$b.log" 2>&1 ||
    { tail -30 "$b.log"; echo "web-deps: configuring $(basename "$s") failed (log: $b.log)" >&2; exit 1; }
  cmake --build "$b" -j "$jobs" >>"$b.log" 2>&1 && cmake --install "$b" >>"$b.log" 2>&1 ||
    { tail -30 "$b.log"; echo "web-deps: building $(basename "$s") failed (log: $b.log)" >&2; exit 1; }
}
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
mkdir -p "$prefix/lib/pkgconfig" "$out/deps-build"
bd=$out/deps-build

echo "web-deps: zlib"
z=$(unpack zlib)
(cd "$z" && make distclean >/dev/null 2>&1 || true; CFLAGS=-Os emconfigure ./configure --static --prefix="$prefix" >"$bd/zlib.log" 2>&1 &&
  emmake make -j "$jobs" libz.a >>"$bd/zlib.log" 2>&1 && emmake make install >>"$bd/zlib.log" 2>&1) ||
  { tail -30 "$bd/zlib.log"; echo "web-deps: zlib failed" >&2; exit 1; }

echo "web-deps: libpng"
cmake_lib "$(unpack libpng1.6)" "$bd/libpng" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" -DSKIP_INSTALL_PROGRAMS=ON

echo "web-deps: freetype"
cmake_lib "$(unpack freetype)" "$bd/freetype" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"

echo "web-deps: SDL2"
# SDL's ~320 configure checks are each a full link: their results, saved once for this emscripten,
# are loaded instead (same SDL_config.h), unless WEB_SDL_CHECKS=fresh asks to run them again.
checks=""
[ "${WEB_SDL_CHECKS:-saved}" = saved ] && [ -f "$root/tools/web-sdl2-checks.cmake" ] && checks="-C$root/tools/web-sdl2-checks.cmake"
cmake_lib "$(unpack libsdl2)" "$bd/sdl2" $checks -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

echo "web-deps: SDL2_ttf"
cmake_lib "$(unpack libsdl2-ttf)" "$bd/sdl2_ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

echo "web-deps: SDL2_mixer"
cmake_lib "$(unpack libsdl2-mixer)" "$bd/sdl2_mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF

echo "web-deps: box2d"
cmake_lib "$(unpack box2d)" "$bd/box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# nlohmann-json is headers only: Debian's copy, where the web build looks for packages.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

touch "$stamp"
echo "web-deps: libraries in $prefix"
