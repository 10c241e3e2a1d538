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
log=$(mktemp)
trap 'rm -f "$log"' EXIT
bash scripts/with-display.sh ctest --preset default | tee "$log"
# Without a display or Xvfb the window and screen tests skip themselves; in CI a green run must
# mean the window was tested, so a skipped test fails it.
if [ -n "${CI:-}" ] && grep -q "(Skipped)" "$log"; then
  echo "scripts/test.sh: tests were skipped under CI (listed above): the window went untested" >&2
  exit 1
fi
