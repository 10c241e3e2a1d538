#!/usr/bin/env bash
# Builds the tsan preset (ThreadSanitizer, the whole tree) and runs the tests whose code starts
# threads (label `threads`) on a virtual display; any report outside Mesa's driver
# (tests/tsan.supp) fails the run. Not part of .ci/run: the instrumented build is a second whole
# build, several minutes on two cores. JOBS=N sets the build's parallelism (default: every core).
#   scripts/tsan.sh [CTEST_ARGS...]      e.g. scripts/tsan.sh -R HttpClient
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j"${JOBS:-$(nproc)}" --target pawparade pawparade_tests
bash scripts/with-display.sh ctest --preset tsan -j"${JOBS:-$(nproc)}" "$@"
