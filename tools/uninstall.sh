#!/bin/sh
# Removes what `make install` put down, as listed in the build's install manifest, and the
# folders that leaves empty (the game's own data folder among them); nothing else.
#   tools/uninstall.sh BUILD
set -eu
manifest=$1/install_manifest.txt
[ -f "$manifest" ] || { echo "uninstall: no $manifest: nothing was installed from $1" >&2; exit 1; }
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] || continue
  if [ -e "$file" ] || [ -L "$file" ]; then rm -f -- "$file"; echo "removed $file"; fi
  rmdir -p --ignore-fail-on-non-empty -- "$(dirname -- "$file")" 2>/dev/null || true
done < "$manifest"
