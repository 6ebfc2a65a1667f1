#!/usr/bin/env bash
# Lays out a ready program folder: layout.sh BUILD_DIR FOLDER
set -euo pipefail
build="$1"; folder="$2"
mkdir -p "$folder"/{WRK,DOCUM/STD,DOCUM/TST,TESTS,PROJECT}
cp "$(dirname "$0")"/DOCUM/*.rtf "$folder/DOCUM/"
if [ -x "$build/dist/velmora_layout" ]; then
  "$build/dist/velmora_layout" "$folder"
fi
if [ -x "$build/src/app/Velmora" ]; then
  cp "$build/src/app/Velmora" "$folder/Velmora"
fi
