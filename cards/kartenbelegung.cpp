// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/kartenbelegung.h"

QVector<ZeilenPlatz> kartenBelegung(const ZielMatrix& matrix, const TKartenAufteilung& karte, int gruppe, const Kartenart& art)
{
    QVector<ZeilenPlatz> plätze;
    const int g = gruppe <= 0 ? 1 : gruppe;
    // With no archer selected, positions map to themselves; otherwise the matrix cell for group g
    // and position i gives the target.
    auto ziel = [&](int i) { return art.leereAuswahl ? i : int(matrix.zelle(g, i)); };
    if (art.zweiRunden) {
        // Target i goes in the left half and its round-2 copy, shifted by zieleP1, beside it in
        // the same row.
        for (int i = 1; i <= art.zieleP1; ++i) {
            plätze.append({ziel(i), i, 0});
            plätze.append({ziel(i) + art.zieleP1, i, 1});
        }
        return plätze;
    }
    int linksBis = karte.LinksBis;
    int rechtsVon = karte.RechtsVon;
    // Overlapping halves are split in the middle instead: Anzahl 27 gives linksBis 14 and
    // rechtsVon 15, Anzahl 28 gives 14 and 15.
    if (rechtsVon <= linksBis) {
        linksBis = karte.Anzahl % 2 == 0 ? karte.Anzahl / 2 : karte.Anzahl / 2 + 1;
        rechtsVon = linksBis + 1;
    }
    for (int i = karte.LinksVon; i <= linksBis; ++i)
        plätze.append({ziel(i), i - karte.LinksVon + 1, 0});
    int zeile = 1;
    for (int i = rechtsVon; i <= karte.RechtsBis; ++i)
        plätze.append({ziel(i), zeile++, 1});
    return plätze;
}
