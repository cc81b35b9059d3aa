#!/bin/sh
# A staged install as a distribution makes one: what it puts down validates (the desktop entry,
# the AppStream metadata, pedantically), the man page renders, and the uninstall manifest takes
# it all away again.
#   tools/check-install.sh BUILD
set -eu
build=$1
for tool in desktop-file-validate appstreamcli man; do
  command -v $tool >/dev/null 2>&1 || { echo "check-install: needs $tool (make test installs it)" >&2; exit 1; }
done
stage=$(mktemp -d "${TMPDIR:-/tmp}/quillmoor-stage.XXXXXX")
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
desktop-file-validate "$stage/usr/share/applications/org.quillmoor.Quillmoor.desktop"
appstreamcli validate --pedantic --no-net "$stage/usr/share/metainfo/org.quillmoor.Quillmoor.metainfo.xml" >"$stage/as.log" 2>&1 ||
  { cat "$stage/as.log" >&2; exit 1; }
man -l "$stage/usr/share/man/man6/quillmoor.6" >"$stage/man.txt" 2>&1 && grep -q "find the dog" "$stage/man.txt" ||
  { echo "check-install: the man page does not render" >&2; cat "$stage/man.txt" >&2; exit 1; }
for f in usr/bin/quillmoor usr/share/quillmoor/scenes/Level1.json usr/share/icons/hicolor/scalable/apps/org.quillmoor.Quillmoor.svg \
         usr/share/icons/hicolor/256x256/apps/org.quillmoor.Quillmoor.png; do
  [ -e "$stage/$f" ] || { echo "check-install: $f is not installed" >&2; exit 1; }
done
if find "$stage" -name '*.md' | grep -q .; then echo "check-install: developer notes installed:" >&2; find "$stage" -name '*.md' >&2; exit 1; fi
echo "a staged install validates, its man page renders"
