// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

// One archer as the draw sees him. gruppe is his group before the draw (0 = none).
struct Losteilnehmer
{
    int id = 0;
    QString name, verein, klasse, bogen;
    int gruppe = 0;
    bool auslosen = true; // false: keeps his group and takes a place in it
};

struct Losregeln
{
    int zieleGes = 0;
    int zieleP1 = 0; // groups 1..zieleP1 are course 1, the rest course 2
    bool zweiParcours = false;
    int jeGruppe = 0;  // wished archers per group; 0 = the even spread over every target
    int höchstens = 6; // no group holds more
    bool vereineVerteilen = true;
    bool bogenZusammen = true;
    std::uint32_t seed = 1;
};

struct Losergebnis
{
    bool ok = false;
    QString fehler;           // German reason when !ok
    QVector<int> gruppe;      // per participant (same order), the group after the draw
    int vereinsGruppen = 0;   // groups holding two archers of one club
    int gemischteGruppen = 0; // groups holding more than one bow class
    int vereinsPaare = 0;     // pairs of archers of one club sharing a group
};

// Draws groups for every participant with auslosen set; the others keep theirs. An archer
// whose group lies on one course stays on that course; the others fill both courses in
// proportion to their targets. Groups are filled evenly up to `höchstens`.
// Deterministic: the same participants, rules and seed give the same draw.
Losergebnis lose(const QVector<Losteilnehmer>& teilnehmer, const Losregeln& regeln);

// "2 Gruppen mit zwei Schützen desselben Vereins" and, with bow classes kept together,
// the groups that still mix them.
QString qualitätsText(const Losergebnis& e, const Losregeln& regeln);
