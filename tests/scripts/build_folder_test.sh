#!/usr/bin/env bash
# The test and benchmark scripts build and run in BUILD_DIR when it is set.
# Each runs in a copy of the project's scripts whose setup, build and fuzz
# steps only note the folder they were given; ctest notes the folder it runs
# in, and a benchmark program found in BUILD_DIR notes that it ran and
# whether in the short mode (the test script runs each benchmark so).
set -uo pipefail
src="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail=0

# A copy of the project with the heavy steps stubbed.
copy() {
  local top="$tmp/$1"
  mkdir -p "$top/scripts" "$top/bench" "$top/bin"
  cp "$src/scripts/test.sh" "$top/scripts/"
  cp "$src/bench/run.sh" "$top/bench/"
  printf '#!/bin/sh\n' > "$top/scripts/setup.sh"
  printf '#!/bin/sh\necho "$BUILD_DIR" > "%s/built"\n' "$top" > "$top/scripts/build.sh"
  printf '#!/bin/sh\n' > "$top/scripts/fuzz.sh"
  printf '#!/bin/sh\npwd > "%s/ran"\necho "100%% tests passed, 0 tests failed out of 1"\n' "$top" > "$top/bin/ctest"
  chmod +x "$top/bin/ctest"
  echo "$top"
}

check() {  # name, file, expected text
  if [ "$(cat "$2" 2>/dev/null)" != "$3" ]; then
    echo "FAIL $1: $(basename "$2") holds '$(cat "$2" 2>/dev/null)', not '$3'"
    fail=1
  fi
}

for script in scripts/test.sh bench/run.sh; do
  top="$(copy "$(basename "$script" .sh)")"
  out="$tmp/elsewhere-$(basename "$script" .sh)"
  mkdir -p "$out/bench/b"
  printf '#!/bin/sh\necho "$0${BENCH_SHORT:+ short}" > "%s/benched"\n' "$top" > "$out/bench/b/bench_b"
  chmod +x "$out/bench/b/bench_b"
  (cd "$top" && PATH="$top/bin:$PATH" BUILD_DIR="$out" bash "$script" >/dev/null 2>&1)
  check "$script" "$top/built" "$out"
  case "$script" in
    scripts/test.sh)
      check "$script" "$top/ran" "$out"
      check "$script" "$top/benched" "$out/bench/b/bench_b short"
      ;;
    bench/run.sh) check "$script" "$top/benched" "$out/bench/b/bench_b" ;;
  esac
done
exit $fail
