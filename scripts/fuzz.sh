#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Longer fuzzing than the suite's fixed runs: builds the fuzz targets in the test build and
# runs each for the given seconds (default 600) on a corpus kept in build/fuzz-korpus/, which
# starts from the committed seeds and grows from run to run. Findings land in build/fuzz-funde/.
# Usage: bash scripts/fuzz.sh [seconds per target] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
sekunden=${1:-600}
shift || true
ziele=("$@")
[ ${#ziele[@]} -gt 0 ] || ziele=(fuzz_recordleser fuzz_csvzeile fuzz_csvdatei fuzz_vereinsdatei fuzz_inidatei)
export VENDREL_STATION_ADDRESS=127.0.0.1 VENDREL_LOCAL_IP=127.0.0.1
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVENDREL_TESTS=ON >/dev/null
cmake --build build/test --target fuzz_bau
mkdir -p build/fuzz-funde
for ziel in "${ziele[@]}"; do
  korpus="build/fuzz-korpus/$ziel"
  mkdir -p "$korpus"
  cp -n tests/shared/fuzz/saat/* "$korpus/"
  echo "== $ziel ($sekunden s)"
  ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "build/test/tests/shared/fuzz/$ziel" \
    -max_total_time="$sekunden" -max_len=4096 -rss_limit_mb=2048 -artifact_prefix="$PWD/build/fuzz-funde/$ziel-" "$korpus"
done
