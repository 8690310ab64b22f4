// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class Cursor;

// What the setup dialogs store in the header row of a tournament.
struct Turnierkopf
{
    QString name, veranstalter;
    int dauer = 1;             // 1 or 2
    int parcours = 1;          // 1 or 2
    int zieleProParcours = 28; // ZieleP1
    QStringList klassen, bogen, ziele1, ziele2;
    QString nameP1, nameP2;
    bool qvx = false;

    int zieleGes() const { return parcours == 2 ? 2 * zieleProParcours : zieleProParcours; }
};

// Sets every header field from kopf on the row being edited: counts from the number of
// courses, target lists cut to the targets per course, lists in the list-field form.
// Import is left as it is.
void setzeKopf(Cursor& turnier, const Turnierkopf& kopf);

// Writes the empty tournament template to pfad (replacing a file there), then fills its
// header row through a connection of its own, which is closed again. Returns false with
// a German reason when the file cannot be written or opened.
bool legeTurnierAn(const QString& pfad, const Turnierkopf& kopf, QString* fehler = nullptr);

// Archers whose group no longer exists (Gruppe > zieleGes) lose Gruppe and Parcours;
// GruppeTag1 stays. All rows of the table are looked at, whatever filter the cursor
// has; the filter is put back afterwards. One transaction; the cursor's reactions are
// suspended. Returns the number of archers changed.
int entferneGruppenÜber(Cursor& schütze, int zieleGes);
