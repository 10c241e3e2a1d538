#!/usr/bin/env bash
# Builds the browser version and serves it on 127.0.0.1, printing the address.
# HOST=0.0.0.0 serves it to the local network too (a phone on the same network opens
# http://THIS-MACHINE'S-ADDRESS:PORT/); PORT picks the port (8080).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-web.sh build-web
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j"${JOBS:-6}"
exec node tests/web/serve.mjs build-web/page "${HOST:-127.0.0.1}" "${PORT:-8080}"
