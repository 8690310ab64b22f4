#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build folder with cpack and checks it: every file of
# the install layout in its place (and nothing else), the guide's pictures with it, the
# version, and dependencies computed from the programs plus the ones loaded at run time.
set -euo pipefail
bau=$1 ziel=$2 quelle=$3
rm -rf "$ziel"
mkdir -p "$ziel"
# gzip instead of xz: the test build's programs are large, and only the file list counts.
cpack -G DEB -B "$ziel" --config "$bau/CPackConfig.cmake" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$ziel/cpack.log" ||
  { cat "$ziel/cpack.log" >&2; exit 1; }
paket=$(ls "$ziel"/vendrel_4.11.1_*.deb)
dpkg-deb -I "$paket"

erwartet="$ziel/erwartet.txt"
{
  echo ./usr/bin/kolventa
  echo ./usr/bin/vendrel
  echo ./usr/share/applications/kolventa.desktop
  echo ./usr/share/applications/vendrel.desktop
  echo ./usr/share/doc/vendrel/Anleitung.md
  echo ./usr/share/doc/vendrel/changelog.gz
  echo ./usr/share/doc/vendrel/copyright
  echo ./usr/share/man/man1/kolventa.1.gz
  echo ./usr/share/man/man1/vendrel.1.gz
  grep -o 'bilder/[A-Za-z0-9_.-]*\.png' "$quelle/docs/Anleitung.md" | sort -u | sed 's|^|./usr/share/doc/vendrel/|'
  for programm in kolventa vendrel; do
    echo "./usr/share/icons/hicolor/scalable/apps/$programm.svg"
    for groesse in 48 128 256; do echo "./usr/share/icons/hicolor/${groesse}x$groesse/apps/$programm.png"; done
  done
  echo ./usr/share/metainfo/de.vendrel.Vendrel.metainfo.xml
  echo ./usr/share/mime/packages/vendrel.xml
  for skin in "$quelle"/resources/skins/*.asz; do echo "./usr/share/vendrel/Skins/$(basename "$skin")"; done
} | sort >"$erwartet"
dpkg-deb -c "$paket" >"$ziel/liste.txt"
grep -v '/$' "$ziel/liste.txt" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' | sort >"$ziel/inhalt.txt"
if ! diff -u "$erwartet" "$ziel/inhalt.txt"; then
  echo "Dateiliste des Pakets weicht ab (- erwartet, + im Paket)" >&2
  exit 1
fi
grep -q -- '^-rwxr-xr-x .* \./usr/bin/vendrel$' "$ziel/liste.txt"

[ "$(dpkg-deb -f "$paket" Package)" = vendrel ]
[ "$(dpkg-deb -f "$paket" Version)" = 4.11.1 ]
abh=$(dpkg-deb -f "$paket" Depends)
for noetig in libqt6widgets6 libqt6sql6 libqt6network6 libzint libquazip1-qt6 libssl3 libqt6sql6-sqlite qt6-translations-l10n; do
  if [[ "$abh" != *"$noetig"* ]]; then
    echo "Abhängigkeit $noetig fehlt: $abh" >&2
    exit 1
  fi
done

# Licence terms: DEP-5 copyright naming GPL-3.0-or-later, and the same in the AppStream data.
dpkg-deb --fsys-tarfile "$paket" | tar -xOf - ./usr/share/doc/vendrel/copyright >"$ziel/copyright"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$ziel/copyright"
grep -q '^License: GPL-3.0-or-later' "$ziel/copyright"
dpkg-deb --fsys-tarfile "$paket" | tar -xOf - ./usr/share/metainfo/de.vendrel.Vendrel.metainfo.xml >"$ziel/metainfo.xml"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$ziel/metainfo.xml"
# No placeholder contact or address anywhere in the package's control data.
dpkg-deb -I "$paket" >"$ziel/steuerdaten.txt"
if grep -Ei 'example\.(org|com|net)' "$ziel/steuerdaten.txt"; then
  echo "Platzhalteradresse im Paket" >&2
  exit 1
fi
# Debian's package checks: no error (warnings are listed in the log).
if command -v lintian >/dev/null; then
  lintian --fail-on error --tag-display-limit 0 "$paket" >"$ziel/lintian.txt" 2>&1 || { cat "$ziel/lintian.txt" >&2; exit 1; }
  cat "$ziel/lintian.txt"
fi
