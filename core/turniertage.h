// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QVector>

class Datenbank;

// The date of each day of the tournament, kept in a table of its own ("Turniertage": one
// row per day, "Tag" 1 or 2, "Datum" as yyyy-MM-dd). For the title page of the result book,
// the results pages and whatever publishes the results. No widgets.
namespace Turniertage {

// Day 1 first; empty when no date was set (or the file has no such table yet, as files made
// before it). Reads only: works on a read-only connection.
QVector<QDate> lies(Datenbank& db);
// Replaces the dates, in one transaction; invalid dates are left out.
void schreibe(Datenbank& db, const QVector<QDate>& tage);
// "14.06.2026", "14.–15.06.2026", "31.05.–01.06.2026", "30.12.2026–02.01.2027";
// days that do not follow each other are joined with " und ". Empty for no date.
QString text(const QVector<QDate>& tage);

} // namespace Turniertage
