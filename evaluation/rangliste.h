// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Datenbank;

// One archer of a ranking with everything the lists and exports show.
struct Ranglistenzeile
{
    qint64 id = 0;
    int platz = 0; // standard competition ranking (1, 1, 3, ...), also for archers without points
    QString name, verein, klasse, bogen;
    QVariant punkte1, punkte2, punkteGes; // empty stays empty
    qint64 kill = 0, körper = 0;
    double wertung = 0.0;

    bool mitPunkten() const { return !punkteGes.isNull(); }
};

// One class and bow class ("Alle" = every entry) with its ranked archers.
struct Rangliste
{
    QString klasse, bogen;
    QVector<Ranglistenzeile> zeilen;

    bool mitPunkten() const;
};

// Places for ratings given in ranking order: equal ratings share the place of the first of
// them, the next different rating gets its position (1, 1, 3). NaN never counts as equal.
QVector<int> platzierung(const QVector<double>& wertungen);

// Ranks the archers of one class and bow class in memory, in the order of the index
// "ByWertung" (rating descending, then name) with the places that the evaluation window
// numbers for the same choice. "Alle" or empty selects every entry. Reads the file through
// a cursor of its own: nothing is written and no window's selection changes.
Rangliste rangliste(Datenbank& db, const QString& klasse, const QString& bogen);

// Which lists a result book or an export holds.
enum class Zusammenstellung {
    Einzeln,            // every class with every bow class
    AlleBogenklassen,   // every class, all bow classes together
    AlleSchützenklassen // every bow class, all classes together
};

// The choices in the order of the tournament's class and bow lists.
QVector<QPair<QString, QString>> kombinationen(const QStringList& klassen, const QStringList& bogen, Zusammenstellung art);

// Every combination that has at least one archer with points, ranked, in list order. The
// archers are read once, however many combinations there are.
QVector<Rangliste> ranglisten(Datenbank& db, const QStringList& klassen, const QStringList& bogen, Zusammenstellung art);
