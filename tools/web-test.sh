#!/bin/sh
# `make web-test`: the browser tests (web/tests) against a built page, in Debian's chromium
# driven by puppeteer-core, installed from the committed lockfile.
#   web-test.sh [DIST]   DIST defaults to build-web/dist
# QM_WEB_SHOTS=DIR keeps the phone-size screenshots there (docs/screenshots/web when set to 1).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dist=$(cd "${1:-$root/build-web/dist}" && pwd)
tests=$root/web/tests
command -v chromium >/dev/null 2>&1 || "$root/tools/web-deps.sh"
if [ ! -d "$tests/node_modules/puppeteer-core" ] || [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
  (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)
fi
[ "${QM_WEB_SHOTS:-}" = 1 ] && export QM_WEB_SHOTS="$root/docs/screenshots/web"
cd "$tests"
QM_WEB_DIST="$dist" exec node --test --test-concurrency=1 browser.test.js
