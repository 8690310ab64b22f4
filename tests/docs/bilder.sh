#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The guide's pictures are windows the tests grab. Checks that each "bilder/NAME.png" the
# guide shows was grabbed by a test as NAME.png and is in docs/bilder, that docs/bilder holds
# nothing the guide does not show, and that the AppStream screenshots are guide pictures.
# Reads the source tree only; with --aktualisieren (the docs_bilder target) it copies the
# fresh screenshots over docs/bilder instead.
# Usage: bilder.sh [--aktualisieren] <docs folder> <screenshots folder> [metainfo file]
set -euo pipefail
aktualisieren=0
if [ "${1:-}" = --aktualisieren ]; then aktualisieren=1; shift; fi
docs=$1 fotos=$2 metainfo=${3:-}
fehler=0
mapfile -t bilder < <(grep -o 'bilder/[A-Za-z0-9_.-]*\.png' "$docs/Anleitung.md" | sort -u)
if [ ${#bilder[@]} -eq 0 ]; then
  echo "Die Anleitung zeigt keine Bilder" >&2
  exit 1
fi
veraltet=0
for bild in "${bilder[@]}"; do
  foto="$fotos/$(basename "$bild")"
  if [ ! -s "$foto" ]; then
    echo "Kein Bildschirmfoto $foto: kein Test hat dieses Fenster aufgenommen" >&2
    fehler=1
  elif [ $aktualisieren -eq 1 ]; then
    mkdir -p "$docs/bilder"
    cmp -s "$foto" "$docs/$bild" || { cp "$foto" "$docs/$bild"; echo "aktualisiert: $bild"; }
  elif [ ! -s "$docs/$bild" ]; then
    echo "$docs/$bild fehlt: cmake --build <Bauordner> --target docs_bilder legt es an" >&2
    fehler=1
  elif ! cmp -s "$foto" "$docs/$bild"; then
    veraltet=$((veraltet + 1)) # fonts and themes differ between machines: a hint, no fault
  fi
done
[ $veraltet -eq 0 ] || echo "$veraltet Bild(er) weichen vom Bildschirmfoto ab; cmake --build <Bauordner> --target docs_bilder übernimmt sie"
gezeigt=" ${bilder[*]} "
for datei in "$docs"/bilder/*; do
  [ -e "$datei" ] || continue
  if [[ "$gezeigt" != *" bilder/$(basename "$datei") "* ]]; then
    echo "$datei wird in der Anleitung nicht gezeigt" >&2
    fehler=1
  fi
done
if [ -n "$metainfo" ]; then
  mapfile -t schirme < <(grep -o '<image>[^<]*</image>' "$metainfo" | sed 's|</image>||; s|.*/||')
  [ ${#schirme[@]} -gt 0 ] || { echo "$metainfo zeigt keine Bildschirmfotos" >&2; fehler=1; }
  for s in "${schirme[@]}"; do
    if [[ "$gezeigt" != *" bilder/$s "* ]]; then
      echo "AppStream-Bildschirmfoto $s ist kein Bild der Anleitung" >&2
      fehler=1
    fi
  done
fi
exit $fehler
