#!/usr/bin/env bash
# The browser tests: builds the page and drives it in Debian's chromium through playwright-core,
# next to the native build (build/, for the same-seed comparison). Skips with one line where
# chromium or emscripten is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${PAWPARADE_WEB_SETUP_DONE:-}" ]; then
  bash scripts/setup-web.sh build-web || { echo "web tests: skipped, the browser toolchain could not be installed"; exit 0; }
fi
for tool in emcc chromium node; do
  if ! command -v "$tool" >/dev/null; then
    echo "web tests: skipped, $tool is missing (bash scripts/setup-web.sh installs it)"
    exit 0
  fi
done
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j"${JOBS:-$(nproc)}"
[ -x build/pawparade ] || { cmake --preset default >/dev/null && cmake --build --preset default -j"${JOBS:-$(nproc)}"; }
cd tests/web
exec node --test --test-concurrency=1 ./*.test.mjs
