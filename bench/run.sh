#!/usr/bin/env bash
# Builds and runs every benchmark program; each prints its ratio.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_TYPE=Release bash "$top/scripts/build.sh"
for b in "$top"/build/bench/*/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done
