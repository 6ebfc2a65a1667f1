#!/usr/bin/env bash
# Builds the program and starts it on a ready program folder. Without an
# argument the folder is laid out (once) under ./program; with one, that
# folder is used (laid out first when it holds no WRK folder). Further
# arguments go to the program (t: testing only, g: editor only).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh"
folder="${1:-$top/program}"
shift || true
if [ ! -d "$folder/WRK" ]; then
  bash "$top/dist/layout.sh" "$top/build" "$folder"
fi
if [ ! -x "$folder/Velmora" ]; then
  echo "The program Velmora is not built yet; the folder $folder is laid out."
  exit 1
fi
cp "$top/build/src/app/Velmora" "$folder/Velmora" 2>/dev/null || true
exec "$folder/Velmora" "$@"
