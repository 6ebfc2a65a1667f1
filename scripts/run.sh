#!/usr/bin/env bash
# Builds the program and starts it on a ready program folder: ./program, or
# the folder given as the first argument. The folder is laid out (what is
# already there is kept) and gets the program just built; a new folder also
# gets the example group and test. Further arguments go to the program
# (t: testing only, g: editor only).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh"
build="${BUILD_DIR:-$top/build}"
folder="${1:-$top/program}"
shift || true
bash "$top/dist/layout.sh" --example "$build" "$folder"
# The page engine refuses its sandbox for the superuser.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display; starting on a virtual one (xvfb-run)" >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$folder/Velmora" "$@"
fi
exec "$folder/Velmora" "$@"
