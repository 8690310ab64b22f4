// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

class Datenbank;

// Which archer's score card has been printed for which day, kept in a table of its own
// ("Kartendruck"), so a late registration's card is one click away.
namespace Kartendruck {

// Creates the table when the file has none yet.
void legeAn(Datenbank& db);
// Marks the cards of these archers printed for `tag`, in one transaction.
void merke(Datenbank& db, const QVector<int>& ids, int tag);
// Filter fragment for the score-card cursor: the archer's card for `tag` is not printed yet.
// The day is spliced as a number (1 or 2), never text a user typed.
QString nichtGedrucktFilter(int tag);
// The archers present on `tag` with a group whose card for that day is not printed yet.
int anzahlNichtGedruckt(Datenbank& db, int tag);

} // namespace Kartendruck
