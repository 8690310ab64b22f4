// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Cursor;
class OffenesTurnier;

enum class LinkLampe { Rot, Gelb, Grün };

// What the station link client touches in the program around it: the open tournament's
// cursors and the main window's lamp, texts, menu entries, buttons and progress bar.
class StationsUmgebung
{
public:
    virtual ~StationsUmgebung() = default;

    // The tournament header and the archers; nullptr while no tournament is open.
    virtual Cursor* turnier() const = 0;
    virtual Cursor* schütze() const = 0;
    virtual bool datenbankOffen() const = 0;
    // The owner of the open tournament: the station's group changes are written through it,
    // so they are announced as coming from the station. nullptr: a plain transaction.
    virtual OffenesTurnier* besitzer() const { return nullptr; }

    virtual void setzeStationVerbunden(bool verbunden) = 0;
    virtual void setzeLampe(LinkLampe farbe, bool an) = 0;
    virtual void setzeNetzwerkStatus(const QString& text) = 0; // status panel 0
    virtual void setzeFortschrittMaximum(int maximum) = 0;
    virtual void setzeFortschritt(int wert) = 0;
    virtual void setzeNeuStartenAktiv(bool aktiv) = 0; // "Neu Starten"
    virtual void setzeStoppenAktiv(bool aktiv) = 0;    // "Stoppen"
    // Buttons of the main window by name ("BT_Kolventa", "BT_TurnierClose").
    virtual void setzeKnopfAktiv(const QString& name, bool aktiv) = 0;
    // Rebuilds the group window when it exists and is showing.
    virtual void gruppenfensterAktualisieren() = 0;
};
