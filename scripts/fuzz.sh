#!/usr/bin/env bash
# Builds every libFuzzer target with Clang (ASan + UBSan), the rich-edit
# box's one on Qt included, and runs each one briefly on its corpus under
# tests/data/fuzz/<target>, offscreen. FUZZ_SECONDS sets how long each runs;
# FUZZ_TIMES names a file to which the build's and the runs' times are written.
set -euo pipefail
started=$SECONDS
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-fuzz"
[ -d "$top/fuzz" ] || { echo "fuzz: no targets"; exit 0; }
san="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -g -O1"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DVELMORA_FUZZ=ON -DVELMORA_GUI=ON \
  -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="$san" -DCMAKE_CXX_FLAGS="$san" >/dev/null
# Only the fuzz targets and what they link are built with the sanitizers.
targets=$(cmake --build "$build" --target help | grep -oE 'fuzz_[A-Za-z0-9_]+' | sort -u)
[ -n "$targets" ] || { echo "fuzz: no targets"; exit 0; }
for t in $targets; do cmake --build "$build" -j "$(nproc)" --target "$t"; done
built=$((SECONDS - started))
secs="${FUZZ_SECONDS:-15}"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$top/fuzz/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
for bin in "$build"/fuzz/*/fuzz_*; do
  [ -f "$bin" ] && [ -x "$bin" ] || continue
  name="$(basename "$bin")"
  corpus="$top/tests/data/fuzz/${name#fuzz_}"
  work="$(mktemp -d)"
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz: $name for ${secs}s"
  if ! (cd "$work" && "$bin" -max_total_time="$secs" -max_len=65536 -rss_limit_mb=2048 "$work" >"$work.log" 2>&1); then
    echo "fuzz: $name FAILED"; tail -n 40 "$work.log"; status=1
  else
    grep -E 'Done [0-9]+ runs' "$work.log" || true
  fi
  rm -rf "$work" "$work.log"
done
[ -z "${FUZZ_TIMES:-}" ] || echo "build $built s, runs $((SECONDS - started - built)) s" >"$FUZZ_TIMES"
exit $status
