// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cursor.h"
#include "core/stationslink.h"

#include <QString>
#include <QStringList>

// Rules of the registration window, free of widgets.

// The unique-name mark appended to names that are taken already.
inline const QChar Namensmarke = QChar(0x00B9); // "¹"

// Days of attendance from the two day boxes: 1, 2, 12, or 0 when none is ticked.
int AnwTageAus(bool tag1, bool tag2);

// The stored name as the name field shows it in edit mode: cut before its first mark,
// unless there is none or the name starts with it.
QString NameOhneMarke(const QString& name);

// A name no other registration of the cursor's rows carries: the typed name, or with one
// "¹" more each round until it is free. The registration with rowid eigene (the one being
// edited; -1 = none) may keep its own name. The result fits the field width: the base is
// shortened to make room for the marks.
QString EindeutigerName(const Cursor& schütze, const QString& name, qint64 eigene);

// Index of the last entry equal to wert, both trimmed; -1 when none. ohneGroßKlein: a-z
// compare as A-Z (umlauts stay as they are).
int LetzterTreffer(const QStringList& einträge, const QString& wert, bool ohneGrossKlein);

// Input of one registration as the window holds it.
struct Anmeldung
{
    QString name; // as typed
    QString verein;
    QString klasse; // empty = none chosen
    QString bogen;
    bool tag1 = true;
    bool tag2 = true;
};

// The first missing input, as the window reports it ("Der Name des Schützen fehlt.", ...),
// or an empty text.
QString FehlendeAngabe(const Anmeldung& a);
inline const QString KeinTagText = QStringLiteral("Es ist kein Tag für die Anmeldung angegeben.");

// What was stored, for the station record.
struct GespeicherteAnmeldung
{
    qint64 rowid = -1;
    int id = 0;
    QString name;
    int gruppe = 0; // 0 = none
    int parcours = 0;
    int anwTage = 0;
};

// Stores a registration through the cursor: a new row (Gruppe empty, Neu true) when
// bearbeitet is -1, else the row with that rowid (its group emptied when greater than
// zieleGes). The caller has checked FehlendeAngabe and the days. One-day tournaments always
// store day 1 only. Leaves the cursor unfiltered.
GespeicherteAnmeldung SpeichereAnmeldung(Cursor& schütze, const Anmeldung& a, qint64 bearbeitet, int zieleGes, bool einTag);

// The station record of a registration ("Anmeldung", group 0 beyond zieleGes, -1 for the
// two target counts) and of a deleted archer.
TNetzwerkRecord AnmeldungsRecord(const GespeicherteAnmeldung& g, int zieleGes);
TNetzwerkRecord LöschRecord(int id);

// Sends while the link is connected, at most versuche attempts; true when delivered.
bool SendeAnStation(StationsLink& link, const TNetzwerkRecord& record, int versuche = 51);

// "Alle Schützen Anwesend": every registration without days gets 12 and both print flags.
// One transaction; the cursor's filtering is switched off meanwhile and put back. The
// callback gets the record number of each row. Returns the number of rows changed.
int AlleAnwesend(Cursor& schütze, const std::function<void(int)>& schritt = {});
