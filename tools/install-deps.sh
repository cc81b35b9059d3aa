#!/bin/sh
# Installs the Debian packages the build needs, if any are missing:
#   install-deps.sh play     what the game needs to build and run
#   install-deps.sh test     and the test frameworks (the default)
#   install-deps.sh checks   and what the sanitizer and fuzz builds need (clang and its runtimes)
# QUILLMOOR_SKIP_DEPS=1 skips the step, for a packager's build or a system without dpkg.
set -eu
packages="build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev \
librsvg2-dev libcairo2-dev libfontconfig-dev libbox2d-dev nlohmann-json3-dev libpng-dev \
fonts-dejavu-core fonts-quicksand"
# The tests also check a staged install (validators, man) and the window in a virtual X display.
tests="libgtest-dev libgmock-dev desktop-file-utils appstream man-db xvfb xdotool"
case "${1:-test}" in
  play) ;;
  test) packages="$packages $tests" ;;
  checks) packages="$packages $tests clang libclang-rt-14-dev" ;;
  *) echo "install-deps: unknown set '$1' (play, test or checks)" >&2; exit 2 ;;
esac
if [ -n "${QUILLMOOR_SKIP_DEPS:-}" ]; then
  echo "Skipping the package step (QUILLMOOR_SKIP_DEPS is set); the build needs:"
  echo "  $packages" | tr -s ' '
  exit 0
fi
if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "No dpkg here, so the packages cannot be checked. The build needs these Debian packages," >&2
  echo "or your system's equivalents:" >&2
  echo "  $packages" | tr -s ' ' >&2
  echo "Install them, then build with QUILLMOOR_SKIP_DEPS=1 (e.g. QUILLMOOR_SKIP_DEPS=1 make play)." >&2
  exit 1
fi
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing missing packages:$missing"
if [ "$(id -u)" = 0 ]; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
elif command -v sudo >/dev/null 2>&1; then
  sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
else
  echo "Missing:$missing" >&2
  echo "Run as root:  apt-get install -y$missing" >&2
  echo "or install them another way and build with QUILLMOOR_SKIP_DEPS=1." >&2
  exit 1
fi
