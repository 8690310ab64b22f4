// SPDX-License-Identifier: GPL-3.0-or-later
#include "registration/importzusammenfassung.h"

#include <algorithm>

QString ImportZusammenfassung(const ImportErgebnis& e)
{
    // The final commit failed: the file holds none of the lines.
    if (!e.gespeichert)
        return QStringLiteral("Es wurde nichts importiert.\n%1").arg(e.grund);
    QString text;
    if (e.abbruchZeile > 0)
        text = QStringLiteral("Der Import wurde in Zeile %1 beendet.\n%2\nÜbernommen wurden die %3 Zeilen davor.\n\n")
                   .arg(e.abbruchZeile)
                   .arg(e.grund)
                   .arg(e.verarbeitet);
    else
        text = QStringLiteral("Der Import ist vollständig.\n\n");
    // The stopping line was read too, but nothing of it was kept.
    const int gelesen = e.abbruchZeile > 0 ? std::min(e.abbruchZeile, e.zeilen) : e.zeilen;
    text += QStringLiteral("Zeilen gelesen: %1 von %2\n").arg(gelesen).arg(e.zeilen);
    text += QStringLiteral("Schützen hinzugefügt: %1\n").arg(e.neu);
    text += QStringLiteral("Zeilen ohne neuen Schützen (Name schon angemeldet): %1").arg(e.verarbeitet - e.neu);
    return text;
}
