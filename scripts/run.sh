#!/usr/bin/env bash
# Sets up, builds and runs the game headless: a seeded autoplay match.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target pawparade >&2
exec ./build/pawparade --headless --autoplay --seed 1 "$@"
