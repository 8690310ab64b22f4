#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the layering: files in core/ include headers of core/ and shared/ only, files in
# shared/ headers of shared/ only. A header counts as the project's when its path starts
# with one of the checkout's folders (or climbs out with ".."). Prints every offending
# include and exits 1 if there is one.
# Usage: scripts/schichten.sh [source root]   (default: the checkout this script is in)
set -uo pipefail
wurzel="${1:-$(dirname "$0")/..}"
ordner=$(cd "$wurzel" && find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' ! -name build -printf '%f\n' | tr '\n' ' ')
fehler=0
pruefe() { # folder, allowed folders (space separated)
    local schicht="$1" erlaubt="$2"
    [ -d "$wurzel/$schicht" ] || return 0
    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$wurzel/$schicht" --include='*.h' --include='*.cpp' |
        awk -v projekt="$ordner" -v erlaubt="$erlaubt" '
            BEGIN { split(projekt, p, " "); for (i in p) eigen[p[i]] = 1
                    split(erlaubt, e, " "); for (i in e) ok[e[i]] = 1 }
            {
                pfad = $0; sub(/^[^<"]*#[[:space:]]*include[[:space:]]*[<"]/, "", pfad); sub(/[>"].*$/, "", pfad)
                n = split(pfad, teil, "/")
                if (n < 2) next
                if (teil[1] == ".." || (teil[1] in eigen && !(teil[1] in ok))) { print "Schichtfehler: " $0; schlecht = 1 }
            }
            END { exit schlecht }' || fehler=1
}
pruefe core 'core shared'
pruefe shared 'shared'
exit $fehler
