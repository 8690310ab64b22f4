// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cards/startliste.h"

#include <QString>
#include <QVector>

class QPagedPaintDevice;
class QPainter;

// The start list on A4 portrait pages for the assembly area: every group of the day with
// its archers, club, class and bow class; a title on page 1 and a number on every page.
class Startlistendruck
{
public:
    Startlistendruck(QVector<Startlistenzeile> zeilen, QString turnier, QString veranstalter, int tag, QString stand);

    // Row indexes per page; a list without archers still has its title page.
    const QVector<QVector<int>>& seiten() const { return m_seiten; }
    void maleSeite(QPainter& p, int seite) const;
    // False when the device refused to start (printer gone, file not writable).
    bool drucke(QPagedPaintDevice& gerät) const;

private:
    QVector<Startlistenzeile> m_zeilen;
    QString m_turnier, m_veranstalter, m_stand;
    int m_tag = 1;
    QVector<QVector<int>> m_seiten;
};
