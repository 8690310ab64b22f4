// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/aenderungsprotokoll.h"

#include <QSet>

void Änderungsprotokoll::neueEpoche()
{
    // m_anfang moves past the dropped entries, so numbering continues across epochs. A Stand read
    // earlier no longer matches the epoch, so seit fails for it.
    ++m_epoche;
    m_anfang += m_einträge.size();
    m_einträge.clear();
}

void Änderungsprotokoll::vermerke(const QString& tabelle, qint64 rowid)
{
    m_einträge.emplace_back(tabelle, rowid);
    // At most Länge = 4096 entries are kept. Dropping the oldest raises m_anfang, so a Stand older
    // than that fails the check nummer < m_anfang.
    if (m_einträge.size() > Länge) {
        m_einträge.pop_front();
        ++m_anfang;
    }
}

bool Änderungsprotokoll::seit(const Stand& gelesen, const QString& tabelle, int höchstens, QVector<qint64>& zeilen) const
{
    zeilen.clear();
    if (gelesen.epoche != m_epoche || gelesen.nummer < m_anfang)
        return false;
    QSet<qint64> gesehen;
    // The index is the entry number minus m_anfang. Example: with m_anfang 10 and nummer 12, the
    // scan starts at index 2.
    for (std::size_t i = gelesen.nummer - m_anfang; i < m_einträge.size(); ++i) {
        const auto& [t, rowid] = m_einträge[i];
        if (t != tabelle || gesehen.contains(rowid))
            continue;
        // The limit is checked only for a new distinct row, so repeats of the same row do not
        // count. On failure, zeilen is left partly filled.
        if (zeilen.size() >= höchstens)
            return false;
        gesehen.insert(rowid);
        zeilen.append(rowid);
    }
    return true;
}
