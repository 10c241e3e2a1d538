#!/usr/bin/env bash
# The browser tests: builds the page and drives it in Debian's chromium through playwright-core,
# next to the native build (build/, for the same-seed comparison). Skips with one line where
# chromium or emscripten is missing, except under CI (CI set), where that fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
cannot_run() {
  if [ -n "${CI:-}" ]; then
    echo "web tests: FAILED, $1 (CI runs them: the toolchain must be there)" >&2
    exit 1
  fi
  echo "web tests: skipped, $1"
  exit 0
}
if [ -z "${PAWPARADE_WEB_SETUP_DONE:-}" ]; then
  bash scripts/setup-web.sh build-web || cannot_run "the browser toolchain could not be installed"
fi
for tool in emcc chromium node; do
  command -v "$tool" >/dev/null || cannot_run "$tool is missing (bash scripts/setup-web.sh installs it)"
done
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# the native build first: the page's install screenshots are taken with it
[ -x build/pawparade ] || { cmake --preset default >/dev/null && cmake --build --preset default -j"${JOBS:-$(nproc)}"; }
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j"${JOBS:-$(nproc)}"
cd tests/web
exec node --test --test-concurrency=1 ./*.test.mjs
