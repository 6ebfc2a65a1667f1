#!/usr/bin/env bash
# Builds (Release, in build-release/ unless BUILD_DIR is set) and runs every
# benchmark program; each prints one line a figure:
#   bench <name>: ratio <r> (goal <= <g>) ours <t> floor <t> [<what the floor does>]
# with ours and its floor measured interleaved in the same run, and the
# seconds the program took after it. The lines of all programs are repeated
# together at the end. The exit status is non-zero when a program could not
# run (it failed, or printed no figure), never for a goal missed. The
# station benchmarks run with 8 and 16 stations; the soaks print counts, not
# figures: the two of stations killed at random fail only when a row is
# lost, the one of table edits when an edit breaks a table.
#
# `bash bench/run.sh --short` builds nothing: it runs each program of the
# tests' build (build/ unless BUILD_DIR is set) once in its short mode
# (BENCH_SHORT=1: one round, the soaks small, the station benchmarks with 8
# stations), to show that every benchmark still runs; scripts/test.sh does
# so. Its figures tell nothing.
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
short=0
[ "${1:-}" = --short ] && short=1
if [ "$short" -eq 1 ]; then
  export BUILD_DIR="${BUILD_DIR:-$top/build}" BENCH_SHORT=1
else
  export BUILD_DIR="${BUILD_DIR:-$top/build-release}"
  # Only the programs and the benchmarks: the tests' build steps (their
  # discovery runs each test program) are not needed here.
  BUILD_TYPE=Release bash "$top/scripts/build.sh" -DVELMORA_TESTS=OFF || exit 1
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu --no-sandbox}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
failed=()
# The station counts each station benchmark runs with.
stationCounts() {
  case "$(basename "$1")" in
    bench_answer|bench_classic_answer) if [ "$short" -eq 1 ]; then echo 8; else echo "8 16"; fi ;;
    *) echo "-" ;;
  esac
}
programs=0
for b in "$BUILD_DIR"/bench/*/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  programs=$((programs + 1))
  for n in $(stationCounts "$b"); do
    args=()
    [ "$n" = "-" ] || args=("$n")
    echo "== $(basename "$b") ${args[*]}"
    before=$(grep -c '^bench ' "$log")
    began=$SECONDS
    "$b" "${args[@]}" 2>&1 | tee -a "$log"
    rc=${PIPESTATUS[0]}
    echo "-- $(basename "$b") ${args[*]}: $((SECONDS - began)) s"
    after=$(grep -c '^bench ' "$log")
    soak=0
    case "$(basename "$b")" in bench_stations|bench_classic_stations|bench_table_edits) soak=1 ;; esac
    if [ "$rc" -ne 0 ] || { [ "$soak" -eq 0 ] && [ "$after" -eq "$before" ]; }; then
      failed+=("$(basename "$b") ${args[*]} (exit $rc, $((after - before)) figures)")
    fi
  done
done
echo "== figures ($(uptime | sed 's/.*load/load/'))"
grep '^bench ' "$log"
for f in "${failed[@]}"; do echo "could not run: $f"; done
if [ "$programs" -eq 0 ]; then
  echo "could not run: no benchmark program in $BUILD_DIR/bench"
  exit 1
fi
[ "${#failed[@]}" -eq 0 ]
