#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package build/paket/vendrel_<version>_<arch>.deb (release build of the
# two programs only). Install it with: sudo apt install ./build/paket/vendrel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/pakete.sh --nur-laufzeit
cmake -S . -B build/paket -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/paket --target vendrel kolventa
cd build/paket
cpack -G DEB
ls -1 "$PWD"/vendrel_*.deb
