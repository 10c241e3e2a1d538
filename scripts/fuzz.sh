#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for SECONDS each (default 60), JOBS at
# once (default 2, one core each), from its seed corpus in fuzz/corpus/<target>/. Fails when a
# target crashes; the input that did it is left in build-fuzz/artifacts/<target>/ and replays with
#   build-fuzz/fuzz/fuzz_<target> build-fuzz/artifacts/<target>/crash-...
# New inputs the runs find go to build-fuzz/corpus/<target>/ (the tree's seeds stay as they are).
#   scripts/fuzz.sh [SECONDS] [TARGET...]      FUZZ_JOBS=N sets how many run at once
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
jobs="${FUZZ_JOBS:-2}"
bash scripts/setup-fuzz.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
# Sound off, leaks checked, a crash stops a run at once.
export ALSOFT_DRIVERS=null
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=2:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp}"
# The store's durable writes are slow on a disk: the targets' scratch files go to memory.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR="${TMPDIR:-/dev/shm}"
logs=build-fuzz/logs
mkdir -p "$logs"
run_one() {
  local t="$1" work="build-fuzz/corpus/$1" art="build-fuzz/artifacts/$1"
  mkdir -p "$work" "$art"
  if build-fuzz/fuzz/"fuzz_$t" "$work" "fuzz/corpus/$t" -max_total_time="$seconds" -timeout=30 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$art/" >"$logs/$t.log" 2>&1; then
    echo "fuzz $t: $(grep -E '^(#[0-9]+ +DONE|Done)' "$logs/$t.log" | tr '\n' ' ')"
  else
    echo "fuzz $t: FAILED (log $logs/$t.log, input in $art/)"
    tail -n 40 "$logs/$t.log"
    return 1
  fi
}
status=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
