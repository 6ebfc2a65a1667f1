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
# Line tables are enough for the sanitizers' reports to name files and lines.
san="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -gline-tables-only -O1"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DVELMORA_FUZZ=ON -DVELMORA_GUI=ON \
  -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS="$san" -DCMAKE_CXX_FLAGS="$san" >/dev/null
# Only the fuzz targets and what they link are built with the sanitizers.
targets=$(cmake --build "$build" --target help | grep -oE 'fuzz_[A-Za-z0-9_]+' | sort -u)
[ -n "$targets" ] || { echo "fuzz: no targets"; exit 0; }
# shellcheck disable=SC2086  # one word a target
cmake --build "$build" -j "$(nproc)" --target $targets
built=$((SECONDS - started))
secs="${FUZZ_SECONDS:-15}"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$top/fuzz/lsan_suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# One target runs on each core at a time, each for its full time; their
# outcomes are told in the targets' order once all have ended.
jobs="$(nproc)"
runs="$(mktemp -d)"
fuzzOne() {
  local bin="$1" name corpus work
  name="$(basename "$bin")"
  corpus="$top/tests/data/fuzz/${name#fuzz_}"
  work="$(mktemp -d)"
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  if (cd "$work" && "$bin" -max_total_time="$secs" -max_len=65536 -rss_limit_mb=2048 "$work" >"$runs/$name.log" 2>&1); then
    echo ok >"$runs/$name.rc"
  else
    echo failed >"$runs/$name.rc"
  fi
  rm -rf "$work"
}
names=()
for bin in "$build"/fuzz/*/fuzz_*; do
  [ -f "$bin" ] && [ -x "$bin" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  names+=("$(basename "$bin")")
  echo "fuzz: $(basename "$bin") for ${secs}s"
  fuzzOne "$bin" &
done
wait
status=0
for name in "${names[@]}"; do
  if [ "$(cat "$runs/$name.rc" 2>/dev/null)" != ok ]; then
    echo "fuzz: $name FAILED"; tail -n 40 "$runs/$name.log"; status=1
  else
    echo "fuzz: $name: $(grep -E 'Done [0-9]+ runs' "$runs/$name.log" || echo done)"
  fi
done
rm -rf "$runs"
[ -z "${FUZZ_TIMES:-}" ] || echo "build $built s, runs $((SECONDS - started - built)) s" >"$FUZZ_TIMES"
exit $status
