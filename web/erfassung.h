// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/zielmatrix.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class Datenbank;

// What a group's phone shows: the group's archers of one day, the targets of their course
// in the order the group shoots them, and the values the score pad offers.
namespace Erfassung {

// The tournament figures the phone entry needs, read from the header row.
struct Kopf
{
    ZielKopf ziele;
    bool clubModus = false;   // club mode in effect: the calculator's short value list
    bool clubOderAlt = false; // club or converted tournament: the club rotation
    QString name;
    QString nameP1, nameP2;
    QStringList ziele1, ziele2;
    bool zweiRunden() const { return clubModus && ziele.Dauer == 1; }
};
// clubModus and altImport come from the desk's state of the open tournament.
Kopf leseKopf(Datenbank& db, bool clubModus, bool altImport);

struct Ziel
{
    int nummer = 0; // number as printed on the card
    QString name;
    int runde = 0; // 1 or 2 on two-round cards, else 0
    bool operator==(const Ziel&) const = default;
};
// The targets of group `gruppe` in the order of its score card (left half, then right).
QVector<Ziel> zieleDerGruppe(const Kopf& k, int gruppe);

// The buttons of the pad: the calculator's point values, then 0.
QVector<int> padWerte(const Kopf& k);

// The group an archer shoots in on a day: Gruppe (0 or empty: none); on a two-course,
// two-day tournament the day-1 group (GruppeTag1 when Gruppe is its group of either day)
// moved to the other course on day 2.
int tagesGruppe(int gruppeTag1, int gruppe, int tag, const ZielKopf& z);
bool nimmtTeil(int anwTage, int tag);

struct Schütze
{
    qint64 id = 0;
    QString name;
    QString verein;
    qint64 gespeichert = 0; // that day's points already stored, 0 = none
};

struct Bogen
{
    int gruppe = 0;
    int tag = 0;
    QString titel; // "Gruppe 5" or "Gelb / Scheibe 5"
    QVector<Ziel> ziele;
    QVector<int> werte;
    QVector<Schütze> schützen; // by name
};
Bogen ladeBogen(Datenbank& db, const Kopf& k, int gruppe, int tag);

// The groups that have at least one archer on the day, ascending.
QVector<int> gruppenDesTages(Datenbank& db, const Kopf& k, int tag);

// The start target of a group as a card names it: "Scheibe 5", with two courses
// "Gelb, Scheibe 5".
QString startText(const Kopf& k, int gruppe);

// The day's points field: "Punkte1" or "Punkte2".
QString punkteFeld(int tag);
} // namespace Erfassung
