#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG sizes of the menu icons from their SVG (run after changing an SVG;
# the PNGs are kept in the repository so that a build needs no SVG renderer).
set -euo pipefail
cd "$(dirname "$0")"
for svg in *.svg; do
  for groesse in 48 128 256; do
    rsvg-convert -w "$groesse" -h "$groesse" "$svg" -o "$groesse/${svg%.svg}.png"
  done
done
