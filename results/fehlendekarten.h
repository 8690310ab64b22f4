// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class Cursor;

// One group of archers whose card for the day is still out.
struct FehlendeGruppe
{
    int gruppe = 0; // 0: archers without a group
    QString ziel;   // name of the group's start target
    QStringList namen;
};

struct FehlendeKarten
{
    int tag = 1;
    int anzahl = 0;
    QVector<FehlendeGruppe> gruppen; // ascending by group, those without a group last
};

// Where the names of the start targets come from.
struct Zielnamen
{
    int zieleP1 = 0;
    int zieleGes = 0;
    QStringList ziele1, ziele2;
    // Name of the start target of group g: course 1 up to zieleP1, then course 2.
    QString von(int gruppe) const;
};

// Archers present on `tag` (AnwTage the day or 12) who have no points for it yet (empty or
// 0), grouped by their group, names sorted the German way. Reads every row of the cursor
// once and leaves it unfiltered.
FehlendeKarten fehlendeKarten(Cursor& schütze, int tag, const Zielnamen& ziele);

// The number fehlendeKarten counts (its `anzahl` comes from here), read from the cursor's rows in memory (whatever its
// order; it should be unfiltered) without moving it.
int offeneKarten(const Cursor& schütze, int tag);

// "Fehlende Karten Tag 1: 12"; without a day in one-day tournaments.
QString fehlendeKartenTitel(const FehlendeKarten& k, bool zweiTage);
// "Noch 12 Karten offen".
QString offeneKartenText(int anzahl);
