#!/usr/bin/env bash
# Lays out a ready program folder:
#   layout.sh [--example] [--group NAME [--authors NAME]] BUILD_DIR FOLDER
# The folders, the WRK tables (kept when they exist), the protocol templates
# (kept when they exist), the installation values and the settings line of
# edition 5.1 (kept when they exist), edition 5.1's results tables and the
# build logs (kept when they exist), both programs, Velmora (6.1) and
# Velmora5 (5.1), with the modules they load (the page engine and the sound
# player), always the built ones, and the launchers' icon Velmora.png.
# Programs and modules are made writable by their owner alone: the programs
# load only modules that are.
# With --example a folder that does not exist yet also gets an example group
# and an example test built from the example project (dist/example), with
# the project in PROJECT; a folder that exists already gets no example.
# With --group NAME (a group name or number; run as root) the folder gets the
# rights of an installation whose stations' users are the members of that
# group (dist/velmora_rights.cpp, the README's "Who owns what"): the folder
# and the programs are root's, the files at its top that stations write and
# WRK, DOCUM, TESTS and PROJECT with all in them are the group's. With
# --authors NAME besides, only the members of that group among them (the
# authors) write the tests, the projects, the settings, the rosters, the
# templates and the build logs; the others (the pupils) write what taking a
# test writes and read the rest.
# Everything in the folder is written by the layout program from each
# folder's descriptor, no link followed, since the stations' users may write
# below the top; the shell writes nothing there.
set -euo pipefail
usage="usage: layout.sh [--example] [--group NAME [--authors NAME]] BUILD_DIR FOLDER"
example=no
group=
authors=
while [ $# -gt 0 ]; do
  case "$1" in
    --example) example=yes; shift ;;
    --group) [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }; group="$2"; shift 2 ;;
    --authors) [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }; authors="$2"; shift 2 ;;
    --*) echo "$usage" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ $# -eq 2 ] || { echo "$usage" >&2; exit 2; }
if [ -n "$authors" ] && [ -z "$group" ]; then echo "$usage" >&2; exit 2; fi
build="$1"; folder="$2"
here="$(cd "$(dirname "$0")" && pwd)"
if [ -e "$folder" ]; then example=no; fi
if [ ! -x "$build/dist/velmora_layout" ]; then
  echo "layout.sh: $build/dist/velmora_layout is not built" >&2
  exit 1
fi
# The programs, their modules and the launchers' icon are put at the top by
# the layout program too: each replaces its old copy whole, so a station
# starting a program meanwhile gets the old or the new one, never half of
# one, and nothing at their names is followed.
place=()
for program in src/edition61/app/Velmora src/edition51/app/Velmora5; do
  if [ -x "$build/$program" ]; then place+=(--place "$build/$program" "$(basename "$program")" 0755); fi
done
for module in "$build"/modules/*.so; do
  if [ -f "$module" ]; then place+=(--place "$module" "$(basename "$module")" 0755); fi
done
place+=(--place "$here/../src/core/resources/pictures/VRKDI.png" Velmora.png 0644)
if [ "$example" = yes ]; then
  "$build/dist/velmora_layout" "$folder" --templates "$here/DOCUM" --example "$here/example" "${place[@]}"
else
  "$build/dist/velmora_layout" "$folder" --templates "$here/DOCUM" "${place[@]}"
fi
if [ -n "$group" ]; then
  if [ ! -x "$build/dist/velmora_rights" ]; then
    echo "layout.sh: $build/dist/velmora_rights is not built" >&2
    exit 1
  fi
  "$build/dist/velmora_rights" "$folder" "$group" ${authors:+"$authors"}
fi
