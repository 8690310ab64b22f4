#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layering check must catch what it is there for: each case below is planted in a fresh
# copy of the source tree and must fail the check with the expected message; the untouched
# copy must pass.
# Usage: gepflanzt.sh <layering check> <source root>
set -uo pipefail
pruefer=$1 quelle=$2
arbeit=$(mktemp -d); trap 'rm -rf "$arbeit"' EXIT
sauber="$arbeit/sauber"
mkdir -p "$sauber"
(cd "$quelle" && tar --exclude='./build*' --exclude=./.git -cf - .) | tar -xf - -C "$sauber"

ausgabe=$(bash "$pruefer" "$sauber" 2>&1) || { echo "sauberer Baum abgelehnt:"; echo "$ausgabe"; exit 1; }

fehler=0
# case name | expected text in the output | shell command run inside the copy
fall() {
    local name=$1 erwartet=$2 pflanze=$3 baum="$arbeit/$1"
    cp -a "$sauber" "$baum"
    (cd "$baum" && eval "$pflanze") || { echo "Pflanzen fehlgeschlagen: $name"; fehler=1; return; }
    if ausgabe=$(bash "$pruefer" "$baum" 2>&1); then
        echo "nicht erkannt: $name"
        fehler=1
    elif [[ "$ausgabe" != *"$erwartet"* ]]; then
        echo "falsche Meldung bei $name (erwartet: $erwartet):"
        echo "$ausgabe"
        fehler=1
    fi
    rm -rf "$baum"
}
spdx='// SPDX-License-Identifier: GPL-3.0-or-later'
fall core_bindet_cards_ein 'core/ darf cards/ nicht einbinden' \
    "printf '%s\n#include \"cards/kartentexte.h\"\n' '$spdx' > core/a.h"
fall hpp_zaehlt_mit 'core/ darf desk/ nicht einbinden' \
    "printf '%s\n#include <desk/mainfrm.h>\n' '$spdx' > core/b.hpp"
fall shared_bindet_core_ein 'shared/ darf core/ nicht einbinden' \
    "printf '%s\n#include \"core/cursor.h\"\n' '$spdx' > shared/c.cpp"
fall seitwaerts 'registration/ darf groups/ nicht einbinden' \
    "printf '%s\n#include \"groups/x.h\"\n' '$spdx' > registration/d.cpp"
fall klettert 'klettert aus dem Ordner' \
    "printf '%s\n#include \"../cards/x.h\"\n' '$spdx' > core/e.h"
fall widget_in_core 'core/f.cpp: #include <QtWidgets/QLabel> in core/' \
    "printf '%s\n#include <QtWidgets/QLabel>\n' '$spdx' > core/f.cpp"
fall widget_in_regeln 'in der Regelbibliothek vendrel_web_rules' \
    "sed -i '1a #include <QDialog>' web/html.cpp"
fall regeln_linken_widgets 'Regelbibliothek vendrel_cards_rules linkt Qt6::Widgets' \
    "sed -i 's/LIBS vendrel_core Qt6::Core)/LIBS vendrel_core Qt6::Core Qt6::Widgets)/' cards/CMakeLists.txt"
fall core_linkt_widgets 'Regelbibliothek vendrel_core linkt Qt6::Widgets' \
    "sed -i 's/Qt6::Network SQLite::SQLite3/Qt6::Network Qt6::Widgets SQLite::SQLite3/' core/CMakeLists.txt"
fall link_seitwaerts 'vendrel_registration_rules linkt vendrel_groups_rules (registration/ darf groups/ nicht linken)' \
    "sed -i '0,/LIBS vendrel_core/s//LIBS vendrel_core vendrel_groups_rules/' registration/CMakeLists.txt"
fall link_nach_oben 'Regelbibliothek vendrel_web_rules linkt die Fensterbibliothek vendrel_cards_ui' \
    "sed -i 's/LIBS vendrel_evaluation_rules/LIBS vendrel_cards_ui vendrel_evaluation_rules/' web/CMakeLists.txt"
fall kreis 'Kreis zwischen Regelbibliotheken' \
    "sed -i 's/LIBS vendrel_core Qt6::Core)/LIBS vendrel_core vendrel_web_rules Qt6::Core)/' cards/CMakeLists.txt"
fall gelisteter_ordner_fehlt 'Ordner station/ steht in schichten.txt, fehlt aber im Baum' \
    "rm -rf station"
fall ordner_nicht_gelistet 'fügen Sie die Zeile "neuordner: core desk" hinzu' \
    "mkdir neuordner && printf '%s\n#include \"core/cursor.h\"\n#include \"desk/dialoge.h\"\n' '$spdx' > neuordner/p.cpp"
fall ohne_spdx 'cards/ohne.h:1: keine Zeile' \
    "printf '#pragma once\n' > cards/ohne.h"
fall skript_ohne_spdx 'scripts/neu.sh:1: keine Zeile' \
    "printf '#!/bin/sh\\necho\\n' > scripts/neu.sh"
fall liste_fehlt 'Erlaubnisliste' \
    "rm scripts/schichten.txt"
[ $fehler -eq 0 ] && echo "Schichtenprüfung erkennt jeden gepflanzten Fall"
exit $fehler
