#!/usr/bin/env bash
# clang-tidy (the checks in .clang-tidy) over the given .cpp files, or over the .cpp files changed
# since TIDY_BASE (default: the commit before HEAD) when none are given. Needs a configured build/
# (its compile_commands.json). Fails when any check fires.
set -uo pipefail
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  files=("$@")
else
  base=${TIDY_BASE:-HEAD~1}
  git rev-parse -q --verify "$base^{commit}" >/dev/null || { echo "tidy: no $base to compare with; nothing checked"; exit 0; }
  # the game, the executable and benchmarks (tests/ keeps findings still to fix; fuzz targets have
  # no compile commands in the release build)
  mapfile -t files < <(git diff --name-only --diff-filter=d "$base" -- 'src/*.cpp' 'app/*.cpp' 'bench/*.cpp' ':!**/browser/**')
fi
[ ${#files[@]} -eq 0 ] && { echo "tidy: no changed .cpp files"; exit 0; }
echo "tidy: ${#files[@]} file(s)"
out=$(printf '%s\n' "${files[@]}" | xargs -P"$(nproc)" -n1 clang-tidy -p build --quiet 2>&1)
status=$?
printf '%s\n' "$out" | grep -v '^[0-9]* warnings\? generated\.$' | grep -v '^$' || true
exit $status
