#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A tournament file (*.tm4, SQLite inside, and the old *.TM3) is recognised as
# application/x-vendrel-turnier with the installed MIME database, and Vendrel is the
# program that opens it, as a file manager's double-click asks GIO.
set -euo pipefail
quelle=$1 ziel=$2
rm -rf "$ziel"
mkdir -p "$ziel/share/mime/packages" "$ziel/share/applications" "$ziel/dateien"
cp "$quelle/vendrel-mime.xml" "$ziel/share/mime/packages/vendrel.xml"
cp "$quelle/vendrel.desktop" "$quelle/kolventa.desktop" "$ziel/share/applications/"
export XDG_DATA_HOME="$ziel/share" XDG_DATA_DIRS="/usr/share" XDG_CONFIG_HOME="$ziel/config" HOME="$ziel"
# What the triggers of shared-mime-info and desktop-file-utils do on install.
update-mime-database "$ziel/share/mime"
update-desktop-database "$ziel/share/applications"
for name in "Herbstturnier 2026.tm4" "ALT.TM3" "alt.tm3"; do
  sqlite3 "$ziel/dateien/$name" "CREATE TABLE Turnier(Name TEXT);"
  typ=$(gio info -a standard::content-type "$ziel/dateien/$name" | sed -n 's/^ *standard::content-type: //p')
  if [ "$typ" != "application/x-vendrel-turnier" ]; then
    echo "$name: Typ '$typ' statt application/x-vendrel-turnier" >&2
    exit 1
  fi
done
# Any other SQLite file stays what it was.
sqlite3 "$ziel/dateien/andere.sqlite" "CREATE TABLE t(x);"
[[ "$(gio info -a standard::content-type "$ziel/dateien/andere.sqlite")" == *application/vnd.sqlite3* ]]

# The double-click: GIO picks the default program for the type and starts it with the
# file. A stand-in "vendrel" on PATH writes down the arguments it got.
mkdir -p "$ziel/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/argumente"\n' "$ziel" >"$ziel/bin/vendrel"
chmod +x "$ziel/bin/vendrel"
export PATH="$ziel/bin:$PATH"
standard=$(gio mime application/x-vendrel-turnier)
if [[ "$standard" != *"Default application"*"vendrel.desktop"* ]]; then
  echo "Vendrel ist nicht das Standardprogramm für .tm4: $standard" >&2
  exit 1
fi
gio open "$ziel/dateien/Herbstturnier 2026.tm4"
for _ in $(seq 1 600); do
  [ -s "$ziel/argumente" ] && break
  sleep 0.1
done
if [ "$(cat "$ziel/argumente" 2>/dev/null)" != "$ziel/dateien/Herbstturnier 2026.tm4" ]; then
  echo "Vendrel wurde nicht mit der Datei gestartet: '$(cat "$ziel/argumente" 2>/dev/null)'" >&2
  exit 1
fi
