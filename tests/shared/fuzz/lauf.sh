#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One fuzz target in the suite: a fixed number of runs with a fixed seed, starting from a
# fresh copy of the committed seed corpus in the build folder, so nothing grows from run to
# run and the source tree stays untouched. Longer runs: scripts/fuzz.sh.
# Usage: lauf.sh <fuzz target> <seed folder> <work folder> <runs>
set -euo pipefail
ziel=$1 saat=$2 arbeit=$3 laeufe=$4
rm -rf "$arbeit"
mkdir -p "$arbeit/korpus"
cp "$saat"/* "$arbeit/korpus/"
exec "$ziel" -runs="$laeufe" -seed=1 -max_len=4096 -rss_limit_mb=2048 -artifact_prefix="$arbeit/" "$arbeit/korpus"
