#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and starts Vendrel (or, with the argument "kolventa", the group station).
# Any further arguments go to the program (for example a .tm4 file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/pakete.sh --nur-laufzeit
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release
programm=vendrel
if [ "${1:-}" = "kolventa" ]; then programm=kolventa; shift; fi
exec "build/release/bin/$programm" "$@"
