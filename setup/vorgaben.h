// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class IniDatei;

// The presets for the next new tournament, kept in the settings file in the sections
// "Verein", "Klassen", "Bogen", "Turnier" and "Parcours".
struct Turniervorgaben
{
    QString veranstalter;
    bool qvx = false; // "Verein"/"QVX": only read, never written
    QStringList klassen, bogen;
    int anzZiele = 28;
    int dauer = 1;    // 1 or 2
    int parcours = 1; // 1 or 2
    QString nameP1 = QStringLiteral("Gelb");
    QString nameP2 = QStringLiteral("Rot");
};

// Reads the presets; missing keys give the defaults above. A list reads exactly "Anzahl"
// entries, so keys left over from a longer earlier list are ignored.
Turniervorgaben leseVorgaben(const IniDatei& ini);

// The two dialogs write the same keys in different orders (new keys are appended in
// the order written).
enum class Vorgabenfolge {
    NeuesTurnier,  // Verein, Klassen, Bogen, AnzZiele, NameP1, NameP2, Dauer, Parcours/Anzahl
    Einstellungen, // Verein, Klassen, Bogen, AnzZiele, Dauer, Parcours/Anzahl, NameP1, NameP2
};

// Writes every key except "Verein"/"QVX" in one file write. Returns false when the
// settings file cannot be written.
bool schreibeVorgaben(IniDatei& ini, const Turniervorgaben& v, Vorgabenfolge folge);
