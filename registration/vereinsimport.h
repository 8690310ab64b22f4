// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class Cursor;

// The club's online registrations for its spring and autumn tournaments: a UTF-8 text,
// one registration per line, eight fields separated by "|".
namespace Vereinsimport {

// File name from the menu entry's caption: every "ü"/"Ü" becomes "ue", blanks go, ".txt"
// follows ("Frühlingsturnier 2025" -> "Fruehlingsturnier2025.txt").
QString dateiname(const QString& eintrag);

struct Anmeldung
{
    QString name;   // field 0
    QString verein; // field 4
    QString klasse; // field 5
    QString bogen;  // field 6
};

struct Liste
{
    QVector<Anmeldung> anmeldungen; // in the sorted order of their lines
    QStringList übersprungen;       // lines without exactly eight fields
};

// Decodes, sorts the lines case-insensitively in the user's locale and splits them.
// A line that does not have exactly eight fields is skipped (and listed), so it cannot
// shift the fields of the lines after it. Empty lines are ignored.
Liste zerlege(const QByteArray& utf8);

// Adds every registration whose name (or its swapped form) is not yet in the tournament:
// Name as the pool knows it, else as given; Verein, Klasse, Bogen trimmed; no days, no
// group, no "new" mark; and updates the pool. Restores the archer cursor's filter.
// Returns the number of registrations added. Runs in one transaction per file.
int ImportQVX(Cursor& schütze, Cursor& pool, const QVector<Anmeldung>& daten);
} // namespace Vereinsimport
