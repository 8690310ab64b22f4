#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks in a release build and runs them all, then prints one table: each
# figure of Vendrel beside its anchor (the sqlite3 shell doing the same writes, a minimal Qt
# window, or the goal in ms) and the ratio, and the growth of every single action from 500
# to 5,000 archers. Nothing leaves 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."
ordner=${VENDREL_BENCH_BUILD:-build/bench}
cmake -S . -B "$ordner" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$ordner" -j"${VENDREL_BENCH_JOBS:-4}" --target bench >/dev/null
export QT_QPA_PLATFORM=offscreen VENDREL_STATION_ADDRESS=127.0.0.1 VENDREL_LOCAL_IP=127.0.0.1
ausgabe=$(mktemp)
trap 'rm -f "$ausgabe"' EXIT
for b in bench_fenster bench_import bench_platzierung bench_start bench_station; do
  echo "== $b" >&2
  "$ordner/bin/bench/$b" | tee -a "$ausgabe" >&2
done
# The results pages at 2,000 archers: handler time and stall under 50 polling pages and a
# phone (one archer a second, then one group of 6 a second), then store -> visible in a real
# browser (headless Chromium, 127.0.0.1 only).
echo "== bench_netzlast tabelle" >&2
"$ordner/bin/bench/bench_netzlast" tabelle | tee -a "$ausgabe" >&2
echo "== bench_netzlast tabelle 20 gruppe" >&2
"$ordner/bin/bench/bench_netzlast" tabelle 20 gruppe | tee -a "$ausgabe" >&2
echo "== bench_push.py" >&2
/usr/bin/python3 bench/bench_push.py "$ordner/bin/bench/bench_netzlast" | tee -a "$ausgabe" >&2
echo
echo "| Messung | Vendrel | Vergleich | Verhältnis |"
echo "|---|---|---|---|"
grep '^TABELLE|' "$ausgabe" | awk -F'|' '{printf "| %s | %s | %s | %s |\n", $2, $3, $4, $5}'
echo
echo "| Einzelaktion | Kosten bei 5000 / bei 500 Schützen |"
echo "|---|---|"
grep '^WACHSTUM|' "$ausgabe" | awk -F'|' '{printf "| %s | %s |\n", $2, $3}'
