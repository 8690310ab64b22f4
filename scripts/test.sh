#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with sanitizers and runs every test. Nothing leaves loopback: the
# station discovery and the announced address are pinned to 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."
export VENDREL_STATION_ADDRESS=127.0.0.1
export VENDREL_LOCAL_IP=127.0.0.1
bash scripts/pakete.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVENDREL_TESTS=ON >/dev/null
cmake --build build/test
cd build/test
ctest --output-on-failure -j "$(nproc)" "$@"
