#!/bin/sh
# Installs the Debian packages the build needs, if any are missing; with "checks", also what
# the sanitizer and fuzz builds need (clang and its runtimes).
set -eu
packages="build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev \
librsvg2-dev libcairo2-dev libfontconfig-dev libbox2d-dev nlohmann-json3-dev libpng-dev libgtest-dev \
libgmock-dev fonts-dejavu-core fonts-quicksand"
[ "${1:-}" = checks ] && packages="$packages clang libclang-rt-14-dev"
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
  echo "Please run as root:  apt-get install -y$missing" >&2
  exit 1
fi
