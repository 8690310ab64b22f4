// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shared/netzwerkrecord.h"

#include <QPoint>
#include <QString>

#include <optional>

// The group board's rules, without any widget: captions, colours, layout and the group
// change a drop produces.
namespace Brettregeln {
// A colour as red, green, blue (0..255).
struct Farbe
{
    int rot = 0;
    int grün = 0;
    int blau = 0;
    bool operator==(const Farbe&) const = default;
};

constexpr int MaxBretter = 200;
constexpr int ListenBreite = 170;
constexpr int ListenHöhe = 150;
constexpr int LabelHöhe = 20;
constexpr int Spaltenabstand = 3;
constexpr int Zeilenabstand = 24;
constexpr int Mausradschritt = 174;

// Boards that are actually built for a header announcing anzahlGruppen groups (0..200).
int bretterFür(int anzahlGruppen);

// True for a course-2 group (aqua board), false for course 1 (sky blue).
bool istParcours2(int gruppe, int anzahlParcours, int zieleP1);
Farbe labelFarbe(int gruppe, int anzahlParcours, int zieleP1);

// "Scheibe n (c)", "P1 Scheibe n (c)", "P2 Scheibe n (c)"; the count only when c > 0.
QString beschriftung(int gruppe, int anzahl, int anzahlParcours, int zieleP1);
// Black up to 5 names, yellow for 6, red for 7 or more.
Farbe schriftfarbe(int anzahl);

// Boards per row for a board area of the given width; 0 means all in one row.
int bretterProZeile(int breite);
// Top-left corner of the list of board index i (0-based) in a row of k boards; the label
// stands LabelHöhe pixels above it.
QPoint listenPosition(int index, int bretterProZeile, int anzahlBretter);

// The group a list stands for, from its name with its first "G" removed: "G7" gives 7,
// "G" (the archers without group) gives 0. Nothing for a name that is neither.
std::optional<int> zielgruppe(const QString& listenName);

// The group change for moving an archer to group g (0 = no group).
TNetzwerkRecord gruppenwechsel(int id, const QString& name, int gruppe, int anzahlParcours, int zieleP1);

// "Kolventa [name]" or, for two courses, "Kolventa [name] (P1 = Parcours1, P2 = Parcours 2)".
QString fenstertitel(const QString& turnierName, int anzahlParcours);
} // namespace Brettregeln
