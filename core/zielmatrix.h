// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// The figures of the tournament header that the rotation and the card geometry need.
struct ZielKopf
{
    int ZieleGes = 0;
    int ZieleP1 = 0;
    int ZieleP2 = 0;
    int Parcours = 1;
    int Dauer = 1;
};

// Target rotation: row g is group g, column i (1-based) the target it shoots i-th.
// Column 0 holds the row number, row 0 stays zero. Cells are bytes: targets stay <= 255.
class ZielMatrix
{
public:
    void setzeGröße(int zieleGes); // (ZieleGes + 1)^2 cells, all zero
    int größe() const { return m_n; }
    uint8_t zelle(int zeile, int spalte) const;
    void setze(int zeile, int spalte, uint8_t wert);
    void freigeben() { setzeGröße(-1); }

private:
    int m_n = 0;
    std::vector<uint8_t> m_zellen;
};

void Create_QVX_Matrix(ZielMatrix& matrix, const ZielKopf& kopf);
void Create_BHB_Matrix(ZielMatrix& matrix, const ZielKopf& kopf);

// Card geometry of one course: which rotation positions go to the left and the right half
// of a card, and the height of one target row in millimetres.
struct TKartenAufteilung
{
    int Anzahl = 0;
    int LinksBis = 0;
    int RechtsBis = 0;
    int LinksVon = 0;
    int RechtsVon = 0;
    long double Höhe = 0;
};

// Height in mm of the area for target rows on one half of a card.
inline constexpr double ZielbandHöhe = 105.6;

// The card part of the tournament initialisation: counts and bounds from ZieleP1/ZieleP2,
// the matrix sized and filled (club rotation when clubOderAlt).
void InitKarten(const ZielKopf& kopf, bool clubOderAlt, ZielMatrix& matrix, TKartenAufteilung& karte1, TKartenAufteilung& karte2);

// Card geometry for AnzahlScheiben targets (always the tournament's total).
void BerechneSchießKarte(int AnzahlScheiben, const ZielKopf& kopf, bool clubOderAlt, TKartenAufteilung& karte1, TKartenAufteilung& karte2);

// Where one cell of a target row goes, in mm inside the card's target band.
struct ZeilenZelle
{
    double links = 0;
    double oben = 0;
    double breite = 0;
    double höhe = 0;
    int schriftPunkte = 0;
};

// Widths of the card's column headings in mm (number, name, points, running total).
namespace Kartenspalten {
inline constexpr double Nummer = 10.1;
inline constexpr double Name = 57.2;
inline constexpr double Punkte = 14.6;
inline constexpr double Summe = 15.1;
} // namespace Kartenspalten

// Places a cell of row `zeile` (1-based) of a half with row height `höhe`: the heading's
// left edge (measured from the page) and width give the column.
ZeilenZelle zielZelle(double überschriftLinks, double überschriftBreite, int zeile, double höhe);
// A row that is not on the current card: row -50 with height 10, far above the band.
ZeilenZelle geparkteZelle(double überschriftLinks, double überschriftBreite);
