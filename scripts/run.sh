#!/usr/bin/env bash
# Builds the programs and starts one on a ready program folder: ./program, or
# the folder given as the first argument. With --5 first, edition 5.1
# (Velmora5) starts instead of edition 6.1 (Velmora). The folder is laid out (what is
# already there is kept) and gets the program just built; a new folder also
# gets the example group and test. Further arguments go to the program
# (t: testing only, g: editor only; for Velmora5 also i: the default
# settings line first).
set -euo pipefail
program=Velmora
if [ "${1:-}" = "--5" ]; then program=Velmora5; shift; fi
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
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$folder/$program" "$@"
fi
exec "$folder/$program" "$@"
