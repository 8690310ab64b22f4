// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QSet>
#include <QString>

// Where a committed change of the tournament file came from.
enum class Herkunft { Tisch, Telefon, Import, Station };

// One committed change of the open tournament, as the owner announces it after the commit
// returned. An empty archer set with alleSchützen means every archer may have changed; an
// empty field set with alleFelder means any field may have.
struct Aenderung
{
    Herkunft herkunft = Herkunft::Tisch;
    QSet<qint64> schützen; // IDs of the archers written
    bool alleSchützen = false;
    QSet<QString> felder; // fields of `Schütze` written
    bool alleFelder = false;
    QSet<QString> tabellen; // tables written ("Schütze", "Turnier", "Telefoneingabe", ...)
    quint64 stand = 0;      // the owner's committed state after this change

    bool betrifft(qint64 schützeId) const { return alleSchützen || schützen.contains(schützeId); }
    bool betrifftFeld(const QString& feld) const { return alleFelder || felder.contains(feld); }
    bool betrifftTabelle(const QString& tabelle) const { return tabellen.isEmpty() || tabellen.contains(tabelle); }
    // Adds another change of the same origin (a later one: its stand wins).
    void vereinige(const Aenderung& später);

    // A change of every archer and field (writes nobody itemised).
    static Aenderung alles(Herkunft h);
    // archer IDs with the fields written for them (empty = the whole row).
    static Aenderung fürSchützen(Herkunft h, const QSet<qint64>& ids, const QSet<QString>& felder = {});
};
using Änderung = Aenderung;

Q_DECLARE_METATYPE(Aenderung)
