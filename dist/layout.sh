#!/usr/bin/env bash
# Lays out a ready program folder: layout.sh [--example] BUILD_DIR FOLDER
# The folders, the WRK tables (kept when they exist), the protocol templates
# (kept when they exist), the installation values and the settings line of
# edition 5.1 (kept when they exist), both programs, Velmora (6.1) and
# Velmora5 (5.1), with the modules they load (the page engine and the sound
# player), always the built ones, and the launchers' icon Velmora.png.
# Programs and modules are made writable by their owner alone: the programs
# load only modules that are.
# With --example a folder that does not exist yet also gets an example group
# and an example test built from the example project (dist/example), with
# the project in PROJECT; a folder that exists already gets no example.
set -euo pipefail
example=no
if [ "${1:-}" = "--example" ]; then example=yes; shift; fi
build="$1"; folder="$2"
here="$(cd "$(dirname "$0")" && pwd)"
if [ -e "$folder" ]; then example=no; fi
mkdir -p "$folder"/{WRK,DOCUM/STD,DOCUM/TST,TESTS,PROJECT}
for t in "$here"/DOCUM/*.rtf; do
  [ -e "$t" ] || continue
  [ -e "$folder/DOCUM/$(basename "$t")" ] || cp "$t" "$folder/DOCUM/"
done
if [ ! -x "$build/dist/velmora_layout" ]; then
  echo "layout.sh: $build/dist/velmora_layout is not built" >&2
  exit 1
fi
if [ "$example" = yes ]; then
  "$build/dist/velmora_layout" "$folder" --example "$here/example"
else
  "$build/dist/velmora_layout" "$folder"
fi
# Each file replaces its old copy whole, so a station starting a program
# meanwhile gets the old or the new one, never half of one.
# place FILE MODE [NAME]
place() {
  local name="${3:-$(basename "$1")}"
  cp "$1" "$folder/$name.new"
  chmod "$2" "$folder/$name.new"
  mv -f "$folder/$name.new" "$folder/$name"
}
for program in src/edition61/app/Velmora src/edition51/app/Velmora5; do
  if [ -x "$build/$program" ]; then place "$build/$program" 0755; fi
done
for module in "$build"/modules/*.so; do
  if [ -f "$module" ]; then place "$module" 0755; fi
done
place "$here/../src/core/resources/pictures/VRKDI.png" 0644 Velmora.png
