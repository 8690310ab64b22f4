// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/tageswechsel.h"

#include "cards/kartentexte.h"
#include "core/cursor.h"

// For each archer, computes the group for the chosen day and the group for the other day from
// GruppeTag1. Only an archer currently in the other day's group is moved.
int wechsleTag(Cursor& s, int tag, int zieleP1)
{
    using Kartentexte::gruppeAmTag;
    ReaktionenAussetzen still(s);
    // The cursor is unfiltered so that the loop sees every archer.
    s.setzeGefiltert(false);
    Transaktion tx(s.datenbank());
    int bewegt = 0;
    for (s.erster(); !s.eof() && !s.istLeer(); s.nächster()) {
        const int tag1 = int(s.zahl(QStringLiteral("GruppeTag1")));
        const int gruppe = int(s.zahl(QStringLiteral("Gruppe")));
        if (tag1 <= 0 || gruppe <= 0)
            continue;
        const int ziel = gruppeAmTag(tag1, tag, zieleP1);
        const int andere = gruppeAmTag(tag1, tag == 2 ? 1 : 2, zieleP1);
        // This skips archers who are already in place and archers whose group matches neither day.
        if (gruppe == ziel || gruppe != andere)
            continue;
        s.bearbeiten();
        s.setze(QStringLiteral("Gruppe"), ziel);
        // The course is derived again from the new group, so Gruppe and Parcours stay consistent.
        s.setze(QStringLiteral("Parcours"), Kartentexte::parcoursVon(ziel, zieleP1));
        s.speichern();
        ++bewegt;
    }
    // All changes are committed together after the loop.
    tx.bestätigen();
    return bewegt;
}
