// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zielmatrix.h"

#include <algorithm>
#include <cmath>

namespace {
// Targets are bytes in the matrix and on the cards; a header beyond that (a damaged or
// crafted file) is held to it, so no size or sum below can overflow or run away.
constexpr int MaxZiele = 255;

int begrenzt(int ziele)
{
    // Negative counts become 0, counts above 255 become 255.
    return std::clamp(ziele, 0, MaxZiele);
}

ZielKopf begrenzt(const ZielKopf& k)
{
    ZielKopf b = k;
    b.ZieleGes = begrenzt(k.ZieleGes);
    b.ZieleP1 = begrenzt(k.ZieleP1);
    b.ZieleP2 = begrenzt(k.ZieleP2);
    return b;
}
} // namespace

void ZielMatrix::setzeGröße(int zieleGes)
{
    // One more than the targets so targets index rows and columns 1..ZieleGes directly, with row
    // and column 0 spare: 28 targets give 29 × 29 cells, all 0. A negative count gives an empty
    // matrix.
    m_n = zieleGes < 0 ? 0 : begrenzt(zieleGes) + 1;
    m_zellen.assign(size_t(m_n) * size_t(m_n), 0);
}

uint8_t ZielMatrix::zelle(int zeile, int spalte) const
{
    // Reading outside the matrix gives 0, and setze below ignores such writes, so the builders
    // need no bounds checks.
    if (zeile < 0 || spalte < 0 || zeile >= m_n || spalte >= m_n)
        return 0;
    return m_zellen[size_t(zeile) * size_t(m_n) + size_t(spalte)];
}

void ZielMatrix::setze(int zeile, int spalte, uint8_t wert)
{
    if (zeile < 0 || spalte < 0 || zeile >= m_n || spalte >= m_n)
        return;
    m_zellen[size_t(zeile) * size_t(m_n) + size_t(spalte)] = wert;
}

namespace {
// Steps 1 to 3, common to both builders: every group walks its own course from its target.
void ersterKurs(ZielMatrix& m, int G, int P)
{
    // Column 0 of row r holds r, and every cell of rows and columns 1..G starts at 1.
    for (int r = 1; r <= G; ++r) {
        m.setze(r, 0, uint8_t(r));
        for (int c = 1; c <= G; ++c)
            m.setze(r, c, 1);
    }
    for (int c = 1; c <= G; ++c)
        m.setze(1, c, uint8_t(c));
    for (int r = 2; r <= P; ++r)
        for (int c = 1; c <= P; ++c) {
            // Rows 2..P rotate by r−1 and wrap within 1..P: with P = 4, row 2 reads 2,3,4,1 and
            // row 3 reads 3,4,1,2.
            uint8_t v = uint8_t(c + r - 1);
            if (v > P)
                v = uint8_t(c + r - 1 - P);
            m.setze(r, c, v);
        }
}
} // namespace

void Create_QVX_Matrix(ZielMatrix& matrix, const ZielKopf& kopf)
{
    const ZielKopf k = begrenzt(kopf);
    // The first course never gets more targets than the total.
    ersterKurs(matrix, k.ZieleGes, std::min(k.ZieleP1, k.ZieleGes));
}

void Create_BHB_Matrix(ZielMatrix& matrix, const ZielKopf& kopf)
{
    const ZielKopf k = begrenzt(kopf);
    const int G = k.ZieleGes;
    const int P = std::min(k.ZieleP1, G);
    const int D = G - P;
    ersterKurs(matrix, G, P);
    // Tests the unclamped Parcours; one course keeps only the first-course fill.
    if (kopf.Parcours == 1)
        return;
    for (int r = 2; r <= P; ++r)
        for (int c = P + 1; c <= G; ++c) {
            // The second course rotates within P+1..G: with G = 8, P = 4, row 2 reads 6,7,8, then
            // 9 wraps to 5.
            uint8_t v = uint8_t(c + r - 1);
            if (v > G)
                v = uint8_t(c + r - 1 - D);
            matrix.setze(r, c, v);
        }
    for (int r = 1; r <= P; ++r)
        for (int c = 1; c <= P; ++c)
            matrix.setze(P + r, P + c, matrix.zelle(r, c));
    for (int r = 1; r <= P; ++r)
        for (int c = P + 1; c <= G; ++c)
            matrix.setze(P + r, c - P, matrix.zelle(r, c));
}

namespace {
int halbAufgerundet(int x)
{
    // Rounds up: 7 gives 4, 8 gives 4.
    return x % 2 == 0 ? x / 2 : x / 2 + 1;
}

void halbiert(TKartenAufteilung& k, int anzahl, int rechtsBis, int halbe)
{
    k.Anzahl = anzahl;
    k.LinksVon = 1;
    k.LinksBis = halbe;
    k.RechtsVon = halbe + 1;
    k.RechtsBis = rechtsBis;
    // The band height is shared by the targets of the left half, e.g. halbe 14 gives ZielbandHöhe
    // / 14.
    k.Höhe = ZielbandHöhe / static_cast<long double>(halbe);
}
} // namespace

void InitKarten(const ZielKopf& roh, bool clubOderAlt, ZielMatrix& matrix, TKartenAufteilung& karte1, TKartenAufteilung& karte2)
{
    const ZielKopf kopf = begrenzt(roh);
    karte1.Anzahl = kopf.ZieleP1;
    // The left half gets the extra target: 25 targets give LinksBis 13, RechtsBis 25.
    karte1.LinksBis = halbAufgerundet(kopf.ZieleP1);
    karte1.RechtsBis = kopf.ZieleP1;
    karte2.Anzahl = kopf.ZieleP2;
    karte2.LinksBis = halbAufgerundet(kopf.ZieleP2);
    karte2.RechtsBis = kopf.ZieleP2;
    matrix.setzeGröße(kopf.ZieleGes);
    // Club mode or an older-format file fills only the first course; otherwise both courses are
    // filled.
    if (clubOderAlt)
        Create_QVX_Matrix(matrix, kopf);
    else
        Create_BHB_Matrix(matrix, kopf);
}

void BerechneSchießKarte(int N, const ZielKopf& roh, bool clubOderAlt, TKartenAufteilung& karte1, TKartenAufteilung& karte2)
{
    // LinksVon is set on both cards even when the function returns early below.
    karte1.LinksVon = 1;
    karte2.LinksVon = 1;
    // The day count is tested before clamping; a bad one leaves every other field of both cards as
    // it was.
    if (N <= 0 || (roh.Dauer != 1 && roh.Dauer != 2))
        return;
    N = begrenzt(N);
    const ZielKopf kopf = begrenzt(roh);
    if (clubOderAlt) {
        if (kopf.Dauer == 1) {
            // Two rounds of the whole course on one card.
            karte1.Anzahl = N;
            karte1.LinksBis = N;
            karte1.RechtsVon = 1;
            karte1.RechtsBis = N;
            karte1.Höhe = ZielbandHöhe / static_cast<long double>(N);
        } else {
            // E.g. 25 targets: left 1..13, right 14..25, band height for 13 rows.
            halbiert(karte1, N, N, halbAufgerundet(N));
        }
        return;
    }
    const int P1 = kopf.ZieleP1;
    if (kopf.Dauer == 1) {
        halbiert(karte1, P1, P1, halbAufgerundet(P1));
    } else if (kopf.Parcours != 2) {
        // The halves are taken from ZieleGes while the right side ends at ZieleP1.
        halbiert(karte1, P1 + kopf.ZieleP2, P1, halbAufgerundet(kopf.ZieleGes));
    } else {
        halbiert(karte1, P1, P1, halbAufgerundet(P1));
        // Only with two courses is karte2 filled here, each card halved for its own course.
        halbiert(karte2, kopf.ZieleP2, kopf.ZieleP2, halbAufgerundet(kopf.ZieleP2));
    }
}

ZeilenZelle zielZelle(double überschriftLinks, double überschriftBreite, int zeile, double höhe)
{
    ZeilenZelle z;
    z.höhe = höhe;
    z.breite = überschriftBreite;
    z.links = überschriftLinks - 5;
    // Row 1 starts 5 below the top, and each row is one height lower; the cell starts 5 left of
    // its heading.
    z.oben = (zeile - 1) * höhe + 5;
    // Twice the height, rounded: a height of 9.6 gives 19 points; above Kartenspalten::Nummer the
    // size stays at 25.
    z.schriftPunkte = höhe > Kartenspalten::Nummer ? 25 : int(std::lround(höhe * 2));
    return z;
}

ZeilenZelle geparkteZelle(double überschriftLinks, double überschriftBreite)
{
    // Row −50 with height 10 puts the top at (−51) × 10 + 5 = −505, far above the card.
    return zielZelle(überschriftLinks, überschriftBreite, -50, 10);
}
