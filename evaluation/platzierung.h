// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class Cursor;
class StationsLink;

// What the place numbering reports while it runs; every member may be empty.
struct Platzrückmeldung
{
    std::function<void(const QString&)> status;            // status bar panel 1
    std::function<void(int position, int maximum)> balken; // progress bar
};

// Numbers the places (Platz) of every record of the cursor's current selection, in its
// current order: standard competition ranking (1, 1, 3, ...) on equal Wertung. Meant for
// the index "ByWertung" (Wertung descending, then Name).
//
// The station timer is paused and the cursor's reactions are suspended for the run and
// restored on every way out; all posts go into one transaction. Only Platz is written, so
// the ratings the order was built from stay as they are. Nothing yields to the event loop
// while the transaction is open: the reports are plain calls.
// nurZählen runs the numbering (with all its reports) without writing a place: for a caller
// that empties every place right afterwards, where the writes could only be undone.
enum class Plätze { schreiben, nurZählen };
void UpdateRecords(Cursor& schütze, StationsLink& station, const Platzrückmeldung& rückmeldung = {}, Plätze plätze = Plätze::schreiben);

// Empties Platz of every record of the selection (one transaction, reactions suspended).
void leerePlätze(Cursor& schütze);
