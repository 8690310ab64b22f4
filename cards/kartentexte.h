// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

// Texts printed on the score card and the group overview, and the selections of the
// score-card window. Plain functions, so every rule can be checked without a window.
namespace Kartentexte {

// What a course needs to name a group: course count, targets on course 1, course names.
struct Parcoursnamen
{
    int parcours = 1;
    int zieleP1 = 0;
    QString nameP1, nameP2;
};

// The group line of a card: "Rot (Scheibe: 31)" with two courses, "Gruppe: 5" with one,
// empty without group or when the card is printed without names.
QString gruppenText(const QString& gruppe, const Parcoursnamen& p, bool ohneNamen);

// The group text of the overview's first row of a group: "Rot / Scheibe 31" with two
// courses, "Gruppe  5" with one.
QString übersichtGruppe(int gruppe, const Parcoursnamen& p);

// Short weekday: "So.", "Mo.", ... "Sa.".
QString wochentag(const QDate& datum);
// "Stand: Mi. " + the date in the given short form.
QString stand(const QDate& datum, const QString& kurzesDatum);

// The name on a card: in club mode the bow class follows in brackets.
QString kartenName(const QString& name, const QString& bogen, bool clubModus);
// The name as printed: empty without names or without an archer, and empty for the bare
// "()" of a club card without name and bow class.
QString gedruckterName(const QString& text, bool ohneNamen, bool hatSchütze);

// The barcode text; the asterisks are the start and stop characters of the code.
QString barcodeText(qint64 id);
// What a scanner reads from it.
QString barcodeInhalt(qint64 id);

// The day filters (SQL, only program values).
QString tagesFilter(int tag);         // "((AnwTage=1) or (AnwTage=12))"
QString übersichtFilter(int tag);     // groups of the day, for the overview
QString gruppenlistenFilter(int tag); // the group list of the window

// Day switch of two-course tournaments: the group an archer with day-1 group g has on
// the given day (the other course at the same place on day 2).
int gruppeAmTag(int gruppeTag1, int tag, int zieleP1);
// Course of a group: 2 beyond the targets of course 1.
int parcoursVon(int gruppe, int zieleP1);
} // namespace Kartentexte
