#!/usr/bin/env bash
# Builds everything and runs every test: the CTest suite (offscreen Qt,
# several processes for the sharing tests), then a short run of each fuzz
# target on its corpus under ASan/UBSan.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
bash scripts/setup.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 600)
bash scripts/fuzz.sh
