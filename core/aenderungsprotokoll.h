// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVector>

#include <deque>
#include <utility>

// The rows the cursors of one connection wrote, numbered in order, so that a cursor can
// bring just those rows up to date on its next refresh instead of reading the whole table.
// An epoch ends whenever the file may have changed in any other way (statements past the
// cursors, another connection, a rollback, compaction): a cursor that read in an earlier
// epoch reads everything again.
class Änderungsprotokoll
{
public:
    struct Stand
    {
        quint64 epoche = 0;
        quint64 nummer = 0; // number the next entry will get
    };
    Stand stand() const { return {m_epoche, m_anfang + m_einträge.size()}; }
    void neueEpoche();
    void vermerke(const QString& tabelle, qint64 rowid);
    // The distinct rows of tabelle written since entry nummer of this epoch. False when the
    // log no longer reaches back that far or more than höchstens rows changed.
    bool seit(const Stand& gelesen, const QString& tabelle, int höchstens, QVector<qint64>& zeilen) const;

private:
    static constexpr std::size_t Länge = 4096;
    quint64 m_epoche = 1;
    quint64 m_anfang = 0;
    std::deque<std::pair<QString, qint64>> m_einträge;
};
