#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# (Debug, -O1) into build-asan/ (or $BUILD_DIR) and runs it with ctest,
# offscreen. SANITIZE_JOBS sets the build's and the run's parallelism (the
# number of cores by default). The last lines give the tests passed and failed
# and the build's and the run's times.
#
# What the run leaves aside, and why:
# - Leaks are not looked for (detect_leaks=0): the toolkit keeps much of its
#   state to the end of the process on purpose, which LeakSanitizer reports.
# - The page engine's library frees some of its objects as a smaller type
#   than the one it made (new-delete-type-mismatch). The sanitizer runtime
#   cannot suppress that kind of report by library, so that check is off only
#   for the tests that start the page engine (those holding the web_engine
#   lock), run after the others.
# - Children started with an address-space limit (tests/bounded_child.h) get
#   no such limit here: the sanitizer reserves terabytes of address space for
#   its shadow memory. Their time limit stays.
# AddressSanitizer writes each process's reports to sanitizer-reports/ in
# the build folder (the programs the tests start included, whose exit a test
# may not look at); UndefinedBehaviorSanitizer's go to the test's output,
# which is kept whole. The run fails on any report, and prints each one.
set -uo pipefail
started=$SECONDS
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build-asan}"
jobs="${SANITIZE_JOBS:-$(nproc)}"
# -g1 (line tables) is enough for the reports to name files and lines.
san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g1 -O1"
link="-fsanitize=address,undefined"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_BENCH=OFF \
  -DCMAKE_C_FLAGS_DEBUG="$san" -DCMAKE_CXX_FLAGS_DEBUG="$san" \
  -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" -DCMAKE_MODULE_LINKER_FLAGS="$link" \
  >/dev/null || exit 1
# The build runs the test programs to list their tests.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j "$jobs" || exit 1
built=$((SECONDS - started))
echo "sanitize: built in $built s"

export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu --no-sandbox}"
reports="$build/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
to="log_path=$reports/report:log_exe_name=1"
asan="detect_leaks=0:halt_on_error=1:$to"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The tests that start the page engine, as one expression of their names.
engine=$(cd "$build" && ctest --show-only=json-v1 | python3 -c '
import json, re, sys
names = [t["name"] for t in json.load(sys.stdin)["tests"]
         if any(p["name"] == "RESOURCE_LOCK" and "web_engine" in p["value"] for p in t.get("properties", []))]
print("^(" + "|".join(re.escape(n) for n in names) + ")$" if names else "")
')
log="$(mktemp)"
run=$SECONDS
(cd "$build" && ASAN_OPTIONS="$asan" ctest -V -j "$jobs" --timeout 1800 ${engine:+-E "$engine"}) >"$log" 2>&1
rc_rest=$?
rc_engine=0
if [ -n "$engine" ]; then
  (cd "$build" && ASAN_OPTIONS="$asan:new_delete_type_mismatch=0" ctest -V -j "$jobs" --timeout 1800 \
    -R "$engine") >>"$log" 2>&1
  rc_engine=$?
fi
# Each test's outcome, the failed tests' list, and every report of
# undefined behaviour with its stack.
grep -E '^ *[0-9]+/[0-9]+ Test +#|tests passed|^The following tests|^[[:space:]]+[0-9]+ - ' "$log"
grep -A 14 'runtime error:' "$log"
undefined=$(grep -c 'runtime error:' "$log")
ran=$((SECONDS - run))
total=0 failed=0
while read -r f t; do failed=$((failed + f)) total=$((total + t)); done < <(
  grep -oE '[0-9]+ tests failed out of [0-9]+' "$log" | awk '{print $1, $6}')
cp "$log" "$build/sanitize-ctest.log"  # every test's whole output
rm -f "$log"
found=$(($(find "$reports" -type f | wc -l) + undefined))
for f in "$reports"/*; do
  [ -f "$f" ] || continue
  echo "sanitize: report $(basename "$f"):"
  cat "$f"
done
echo "sanitize: $found sanitizer reports"
echo "tests: $((total - failed)) passed, $failed failed"
echo "times: build $built s, tests $ran s"
[ "$rc_rest" -eq 0 ] && [ "$rc_engine" -eq 0 ] && [ "$found" -eq 0 ]
