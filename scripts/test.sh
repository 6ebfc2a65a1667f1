#!/usr/bin/env bash
# Builds everything and runs every test: the CTest suite (offscreen Qt,
# several processes for the sharing tests), each benchmark program once in
# its short mode (bench/run.sh --short: that it runs, its figures not
# judged), then a short run of each fuzz target on its corpus under
# ASan/UBSan. The last lines sum them up and give each phase's time (setup,
# build, ctest, bench, fuzz: its build and its runs).
# Builds and tests in build/ unless BUILD_DIR is set.
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
export BUILD_DIR="${BUILD_DIR:-$top/build}"
times=()
# Runs a phase and notes its time for the summary.
phase() {
  local name="$1" start=$SECONDS rc
  shift
  "$@"
  rc=$?
  times+=("$name $((SECONDS - start)) s")
  return $rc
}
phase setup bash scripts/setup.sh || exit 1
# CI never opens a debugger: its build leaves out the debug information,
# which is about half the compile time of the large test files.
build_flags=()
if [ "${CI:-}" = true ]; then
  build_flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG")
fi
phase build bash scripts/build.sh "${build_flags[@]}" || exit 1
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu --no-sandbox}"
log="$(mktemp)"
start=$SECONDS
(cd "$BUILD_DIR" && ctest --output-on-failure -j "$(nproc)" --timeout 600) 2>&1 | tee "$log"
ctest_rc=${PIPESTATUS[0]}
times+=("ctest $((SECONDS - start)) s")
phase bench bash bench/run.sh --short
bench_rc=$?
fuzz_times="$(mktemp)"
FUZZ_TIMES="$fuzz_times" phase fuzz bash scripts/fuzz.sh
fuzz_rc=$?
fuzz_split="$(cat "$fuzz_times")"
rm -f "$fuzz_times"
total=$(grep -oE 'tests failed out of [0-9]+' "$log" | grep -oE '[0-9]+$' | tail -n 1)
failed=$(grep -oE '[0-9]+ tests failed out of' "$log" | grep -oE '^[0-9]+' | tail -n 1)
rm -f "$log"
total=${total:-0}; failed=${failed:-0}
passed=$((total - failed))
[ "$bench_rc" -eq 0 ] || failed=$((failed + 1))
[ "$fuzz_rc" -eq 0 ] || failed=$((failed + 1))
echo "tests: $passed passed, $failed failed"
summary="$(IFS=,; echo "${times[*]}")"
echo "times: ${summary//,/, }${fuzz_split:+ (fuzz: $fuzz_split)}"
[ "$ctest_rc" -eq 0 ] && [ "$bench_rc" -eq 0 ] && [ "$fuzz_rc" -eq 0 ]
