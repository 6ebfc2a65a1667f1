#!/usr/bin/env bash
# Lays out a ready program folder: layout.sh BUILD_DIR FOLDER
# The folders, the WRK tables (kept when they exist), the protocol templates
# (kept when they exist) and the program itself (always the built one).
set -euo pipefail
build="$1"; folder="$2"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$folder"/{WRK,DOCUM/STD,DOCUM/TST,TESTS,PROJECT}
for t in "$here"/DOCUM/*.rtf; do
  [ -e "$t" ] || continue
  [ -e "$folder/DOCUM/$(basename "$t")" ] || cp "$t" "$folder/DOCUM/"
done
if [ ! -x "$build/dist/velmora_layout" ]; then
  echo "layout.sh: $build/dist/velmora_layout is not built" >&2
  exit 1
fi
"$build/dist/velmora_layout" "$folder"
if [ -x "$build/src/app/Velmora" ]; then
  cp "$build/src/app/Velmora" "$folder/Velmora.new"
  mv -f "$folder/Velmora.new" "$folder/Velmora"
fi
