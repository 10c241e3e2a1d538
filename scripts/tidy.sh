#!/usr/bin/env bash
# clang-tidy (the checks in .clang-tidy) over the given .cpp files, or over the .cpp files changed
# since TIDY_BASE (default: the commit before HEAD) when none are given. Needs a configured build/
# (its compile_commands.json); the fuzz targets take theirs from build-fuzz/, configured here when
# missing. A header is checked where a checked .cpp file includes it. Fails when any check fires.
set -uo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  files=("$@")
else
  base=${TIDY_BASE:-HEAD~1}
  git rev-parse -q --verify "$base^{commit}" >/dev/null || { echo "tidy: no $base to compare with; nothing checked"; exit 0; }
  mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- 'src/*.cpp' 'app/*.cpp' 'bench/*.cpp' \
    'tests/*.cpp' 'fuzz/*.cpp' ':!**/browser/**')
fi
[ ${#files[@]} -eq 0 ] && { echo "tidy: no changed .cpp files"; exit 0; }
native=() fuzz=()
for f in "${files[@]}"; do
  case "$f" in fuzz/*) fuzz+=("$f") ;; *) native+=("$f") ;; esac
done
if [ ${#fuzz[@]} -gt 0 ] && [ ! -f build-fuzz/compile_commands.json ]; then
  bash scripts/setup-fuzz.sh && cmake --preset fuzz >/dev/null || { echo "tidy: could not configure the fuzz preset"; exit 1; }
fi
echo "tidy: ${#files[@]} file(s)"
# one clang-tidy per file, as many at once as there are cores; prints only what the checks found
run() {
  local dir=$1
  shift
  [ $# -eq 0 ] && return 0
  printf '%s\n' "$@" | xargs -P"$(nproc)" -n1 clang-tidy -p "$dir" --quiet 2>&1
}
out=$(
  run build "${native[@]}"
  a=$?
  run build-fuzz "${fuzz[@]}"
  b=$?
  exit $((a || b))
)
status=$?
printf '%s\n' "$out" | grep -v '^[0-9]* warnings\? generated\.$' | grep -v '^$' || true
exit $status
