#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Brings the pictures of docs/Anleitung.md up to date from the tests' screenshots: each
# "bilder/NAME.png" the guide shows must have been grabbed by a test as NAME.png. Fails
# for a picture no test grabs, and for a file in docs/bilder the guide no longer shows.
set -euo pipefail
docs=$1 fotos=$2
fehler=0
mapfile -t bilder < <(grep -o 'bilder/[A-Za-z0-9_.-]*\.png' "$docs/Anleitung.md" | sort -u)
if [ ${#bilder[@]} -eq 0 ]; then
  echo "Die Anleitung zeigt keine Bilder" >&2
  exit 1
fi
mkdir -p "$docs/bilder"
for bild in "${bilder[@]}"; do
  foto="$fotos/$(basename "$bild")"
  if [ ! -s "$foto" ]; then
    echo "Kein Bildschirmfoto $foto: kein Test hat dieses Fenster aufgenommen" >&2
    fehler=1
    continue
  fi
  if ! cmp -s "$foto" "$docs/$bild"; then
    cp "$foto" "$docs/$bild"
    echo "aktualisiert: $bild"
  fi
done
gezeigt=" ${bilder[*]} "
for datei in "$docs"/bilder/*; do
  [ -e "$datei" ] || continue
  if [[ "$gezeigt" != *" bilder/$(basename "$datei") "* ]]; then
    echo "$datei wird in der Anleitung nicht gezeigt" >&2
    fehler=1
  fi
done
exit $fehler
