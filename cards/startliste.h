// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cards/kartentexte.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class Datenbank;

// One archer of the start list: the group (start target) and who shoots in it.
struct Startlistenzeile
{
    int gruppe = 0;
    QString gruppenText; // "Gruppe  5" or "Rot / Scheibe 31", as on the group overview
    QString parcours;    // course name with two courses, else empty
    QString name, verein, klasse, bogen;
};

// The archers of a day who have a group, ordered by course, group and name as the group
// overview prints them. Reads through a cursor of its own.
QVector<Startlistenzeile> startliste(Datenbank& db, int tag, const Kartentexte::Parcoursnamen& parcours);

// Gruppe; Parcours; Name; Verein; Klasse; Bogen, after a heading row (csvText).
QByteArray startlisteAlsCsv(const QVector<Startlistenzeile>& zeilen);
