#!/usr/bin/env bash
# Runs a command on a virtual X display of its own: Xvfb picks a free display number itself and
# writes it to a pipe once it takes clients (-displayfd), so two runs side by side never share a
# display (xvfb-run -a guesses a number from lock files and can take one another run is taking).
# Without Xvfb the command runs as it is.
set -euo pipefail
if ! command -v Xvfb >/dev/null; then exec "$@"; fi
dir=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT
mkfifo "$dir/fd"
Xvfb -displayfd 3 -noreset -screen 0 1280x1400x24 -nolisten tcp 3>"$dir/fd" 2>"$dir/xvfb.log" &
xvfb=$!
# the number and its newline come in two writes: read the whole line
if ! read -r number <"$dir/fd" || [ -z "$number" ]; then
  echo "with-display: Xvfb did not start: $(cat "$dir/xvfb.log")" >&2
  exit 1
fi
DISPLAY=":$number" "$@"
