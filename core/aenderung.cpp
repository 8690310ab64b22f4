// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/aenderung.h"

// An "all" flag on either side wins and clears the itemised set. An empty table set means every
// table, so an empty set on either side makes the result empty. The larger stand is kept, and
// herkunft stays that of this change.
void Aenderung::vereinige(const Aenderung& später)
{
    alleSchützen = alleSchützen || später.alleSchützen;
    if (alleSchützen)
        schützen.clear();
    else
        schützen.unite(später.schützen);
    alleFelder = alleFelder || später.alleFelder;
    if (alleFelder)
        felder.clear();
    else
        felder.unite(später.felder);
    if (tabellen.isEmpty() || später.tabellen.isEmpty())
        tabellen.clear();
    else
        tabellen.unite(später.tabellen);
    stand = std::max(stand, später.stand);
}

Aenderung Aenderung::alles(Herkunft h)
{
    Aenderung a;
    a.herkunft = h;
    a.alleSchützen = true;
    a.alleFelder = true;
    return a;
}

Aenderung Aenderung::fürSchützen(Herkunft h, const QSet<qint64>& ids, const QSet<QString>& felder)
{
    Aenderung a;
    a.herkunft = h;
    a.schützen = ids;
    a.felder = felder;
    // An empty field set means the whole row was written, so alleFelder is set.
    a.alleFelder = felder.isEmpty();
    // Only the Schütze table is named, so betrifftTabelle is false for other tables.
    a.tabellen = {QStringLiteral("Schütze")};
    return a;
}
