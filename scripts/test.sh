#!/usr/bin/env bash
# Sets up, builds (Release with tests and benchmarks) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)"
# No sound card on a test machine: OpenAL Soft plays to nowhere instead of trying each back end.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
# The window tests need a display: a virtual one (Mesa's llvmpipe renders), larger than the window.
if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1400x24" ctest --preset default
else
  ctest --preset default
fi
