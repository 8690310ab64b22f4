#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks includes, CMake links and licence lines of every source folder against the
# allow-list scripts/schichten.txt (see scripts/schichten.py). Prints every finding and
# exits 1 if there is one.
# Usage: scripts/schichten.sh [source root] [allow-list]   (default: this checkout and its list)
set -euo pipefail
exec python3 "$(dirname "$0")/schichten.py" "$@"
