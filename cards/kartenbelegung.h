// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/zielmatrix.h"

#include <QVector>

// Which target cell goes into which row of which half of a card.
struct ZeilenPlatz
{
    int ziel = 0;   // index into the target cells (on two-round cards ZieleP1 + k is round 2 of k)
    int zeile = 0;  // 1-based row of the half
    int spalte = 0; // 0 left half, 1 right half
};

struct Kartenart
{
    bool zweiRunden = false; // club mode, one day: the course twice on one card
    int zieleP1 = 0;
    bool leereAuswahl = false; // no archer selected: targets unrotated
};

// The rows of the card of group `gruppe` (0 counts as 1). A geometry whose halves overlap
// outside two-round cards (a converted one-day tournament outside club mode) is split in
// two halves instead, so no target is lost to the other half.
QVector<ZeilenPlatz> kartenBelegung(const ZielMatrix& matrix, const TKartenAufteilung& karte, int gruppe, const Kartenart& art);

// Layout of the A5 landscape card, in mm from the page's top left corner.
namespace Kartenlayout {
inline constexpr double SeiteBreite = 210.0;
inline constexpr double SeiteHöhe = 148.0;
inline constexpr double RandOben = 10.0, RandLinks = 5.0, RandRechts = 5.0, RandUnten = 5.0;
inline constexpr double TitelHöhe = 11.4;
inline constexpr double BandOben = RandOben + TitelHöhe; // the target band
inline constexpr double ÜberschriftOben = 21.4;
inline constexpr double ÜberschriftHöhe = 5.0;
// Left edges of the headings of the two halves (number, name, points, total) and widths.
inline constexpr double LinksX[4] = {5.0, 15.1, 72.2, 86.8};
inline constexpr double RechtsX[4] = {107.5, 117.5, 174.9, 189.5};
inline constexpr double LinksBreite[4] = {10.1, 57.2, 14.6, 15.1};
inline constexpr double RechtsBreite[4] = {10.1, 57.2, 14.55, 15.1};
inline constexpr double BoxOben = 132.0;
inline constexpr double BoxHöhe = 10.05;
inline constexpr double BarcodeOben = 133.6;
inline constexpr double BarcodeHöhe = 7.7;
inline constexpr double BarcodeLinks[2] = {7.1, 110.1};
} // namespace Kartenlayout
