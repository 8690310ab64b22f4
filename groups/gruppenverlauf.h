// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "groups/auslosungsdaten.h"

#include <QString>
#include <QVector>

class Cursor;

// One step of the group window's work (a draw, a move of one or many archers): the group
// fields of every archer it changed, before and after.
struct Gruppenschritt
{
    QString name; // "Auslosung, 225 Schützen"
    QVector<Gruppenstand> vorher, nachher;
};

// "Auslosung, 225 Schützen" / "Verschieben nach Gruppe 5, Maier Max" /
// "Verschieben ohne Gruppe, 3 Schützen".
QString auslosungsSchritt(int anzahl);
QString verschiebeSchritt(int gruppe, const QStringList& namen);

// The history of the group window: "Rückgängig" walks it back step by step, "Wiederholen"
// forward again; a new step drops the steps taken back. Taking a step back or forth writes
// only the archers still as the step left them: a change that came from the station since
// is not overwritten.
class Gruppenverlauf
{
public:
    // A step that changed nothing is not kept.
    void neu(Gruppenschritt schritt);
    void leeren();

    // The step "Rückgängig" would take back, the one "Wiederholen" would take again (null: none).
    const Gruppenschritt* rückgängigSchritt() const;
    const Gruppenschritt* wiederholenSchritt() const;

    // Each writes in one transaction and returns one station record per archer written,
    // the same a drop sends; empty when there is no step.
    QVector<TNetzwerkRecord> rückgängig(Cursor& schützen);
    QVector<TNetzwerkRecord> wiederholen(Cursor& schützen);

private:
    QVector<Gruppenschritt> m_schritte;
    int m_stand = 0; // steps [0, m_stand) are in force
};
