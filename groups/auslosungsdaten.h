// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "groups/auslosung.h"
#include "shared/netzwerkrecord.h"

#include <QVariant>
#include <QVector>

class Cursor;

// An archer's row as the draw reads it.
struct Loszeile
{
    int id = 0;
    QString name, verein, klasse, bogen;
    int anwTage = 0;
    QVariant gruppe, gruppeTag1, parcours; // as stored (empty stays empty)
};

// The group fields of one archer, as they are or are to be stored.
struct Gruppenstand
{
    int id = 0;
    QVariant gruppe, gruppeTag1, parcours;
};

// Every archer in table order.
QVector<Loszeile> leseLoszeilen(Cursor& schützen);

// Present on the day: AnwTage is the day or 12.
bool anwesendAm(int anwTage, int tag);

// The draw's participants from the rows: the archers present on `tag` are drawn (with
// nurOhneGruppe only those without a valid group); every other archer keeps his group.
QVector<Losteilnehmer> losteilnehmer(const QVector<Loszeile>& zeilen, bool nurOhneGruppe, int tag, int zieleGes);

// The stored fields for group g as a drop writes them: Gruppe (empty for 0), GruppeTag1, Parcours.
Gruppenstand gruppenstand(int id, int gruppe, int zieleP1);

// Writes every archer whose fields differ from `neu`, in one transaction, and returns one
// station record per changed archer, the same a drop sends. `vorher` receives the fields the
// changed archers had, so the change can be taken back by writing them again. With `nurWenn`,
// an archer is written only while his fields are still those given there (an archer missing
// from it is left alone).
QVector<TNetzwerkRecord> schreibeGruppen(Cursor& schützen, const QVector<Gruppenstand>& neu, QVector<Gruppenstand>* vorher = nullptr,
                                         const QVector<Gruppenstand>* nurWenn = nullptr);
