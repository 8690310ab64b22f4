# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package "vendrel": both programs with their menu entries, icons, file type and
# user guide. Built by scripts/paket.sh (cpack -G DEB in a release build).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vendrel)
set(CPACK_PACKAGE_VERSION 4.11.1)
set(CPACK_PACKAGE_VENDOR "3D-Vendrel")
# The team's own identity (the one every commit carries). The project has no public web
# site and no mailbox yet: the reserved ".invalid" domain says so instead of pointing at
# someone else's domain, and the package carries no Homepage field.
set(CPACK_PACKAGE_CONTACT "Vendrel Team <team@vendrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tournament manager for 3D archery clubs / Turnierverwaltung für 3D-Bogenturniere")
set(CPACK_PACKAGE_DESCRIPTION
    "3D-Vendrel runs a 3D archery tournament at the registration desk and the
results desk: registration with a pool of known archers, imports, start
groups, score cards with a barcode, results entry, rankings per archer class
and bow class, printed result lists. Kolventa, the group station, shows the
groups as boards on a second computer.

3D-Vendrel führt ein 3D-Bogenturnier an der Anmeldung und an der Auswertung:
Anmeldung mit einer Liste bekannter Schützen, Importe, Startgruppen,
Schießkarten mit Strichcode, Ergebniserfassung, Wertung nach Klasse und
Bogenklasse, gedruckte Ergebnislisten. Kolventa, die Gruppenstation, zeigt die
Gruppen als Tafeln auf einem zweiten Rechner.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so dpkg-shlibdeps cannot see them: the SQLite driver, Qt's German
# texts, the font that the printed cards and lists ask for as "Arial", and a sans-serif
# font for the windows (without it a minimal system draws them in a monospace font).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-translations-l10n, fonts-liberation2, fonts-dejavu-core")
# The menu and file manager learn about the .tm4 type through these two packages' triggers;
# desktops bring them, a minimal system may not.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "desktop-file-utils, shared-mime-info, qt6-qpa-plugins, qt6-speech-speechd-plugin, speech-dispatcher-espeak-ng")
# Menu, MIME and icon caches are refreshed by the triggers of desktop-file-utils,
# shared-mime-info and the icon theme; the package needs no scripts of its own.

include(CPack)
