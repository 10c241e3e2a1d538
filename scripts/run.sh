#!/usr/bin/env bash
# Sets up, builds and runs the game: its window on a desktop; without a display, a headless
# autoplay match (which prints its result line).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target pawparade >&2
exec ./build/pawparade "$@"
