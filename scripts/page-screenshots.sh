#!/usr/bin/env bash
# The page's two install screenshots (portrait, 540x960): the menu and a match, taken by the
# native game's own screenshot mode on a virtual display. Usage: page-screenshots.sh EXE OUT_DIR.
# Without the native build (or a display server) it says so and leaves the page without them.
set -uo pipefail
exe=$1
out=$2
if [ ! -x "$exe" ]; then
  echo "page screenshots: skipped, no native build at $exe (cmake --preset default && cmake --build build)"
  exit 0
fi
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot() {  # name, then the game's options
  local name=$1
  shift
  [ "$out/$name.png" -nt "$exe" ] && return 0  # taken of this very build already
  ALSOFT_DRIVERS=null timeout 120 bash "$here/with-display.sh" "$exe" --screen 540x960 --data-dir "$data/$name" \
    --probe-address http://127.0.0.1:9/ --screenshot "$out/$name.tmp.png" "$@" >/dev/null 2>&1 &&
    mv "$out/$name.tmp.png" "$out/$name.png" ||
    echo "page screenshots: $name could not be taken (no display server?)"
}
shot screenshot-menu --seed 5 --scene menu --frames 150
shot screenshot-match --seed 1 --scene game --autoplay --seconds 12
exit 0
