// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/auswertungrpt.h"

#include "core/cursor.h"
#include "evaluation/listenmaler.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

// Keeps its own cursor on the "Schütze" table, ordered by the "ByName" index, for reading the list
// rows.
TAuswertungRPT::TAuswertungRPT(Datenbank& db) : m_schütze(std::make_unique<Cursor>(db, QStringLiteral("Schütze")))
{
    m_schütze->setzeIndex(QStringLiteral("ByName"));
}

TAuswertungRPT::~TAuswertungRPT() = default;

int TAuswertungRPT::seitenzahl() const
{
    // Reads and splits the rows the same way male does, so the count matches the printed pages.
    return int(teileSeiten(leseListenzeilen(*m_schütze, kopf), kopf.seitenBis).size());
}

bool TAuswertungRPT::male(QPagedPaintDevice& gerät) const
{
    // The layout is set before the painter begins on the device.
    gerät.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(Listenmaß::rand, Listenmaß::rand, Listenmaß::rand, Listenmaß::rand),
                                    QPageLayout::Millimeter));
    const QVector<Listenzeile> zeilen = leseListenzeilen(*m_schütze, kopf);
    const QVector<QVector<int>> seiten = teileSeiten(zeilen, kopf.seitenBis);
    QPainter p;
    if (!p.begin(&gerät))
        return false;
    const double dpi = gerät.logicalDpiY();
    for (int s = 0; s < seiten.size(); ++s) {
        // A new page only goes between pages; with no pages the painter still begins and ends but
        // draws nothing.
        if (s > 0)
            gerät.newPage();
        // Only the first page gets true as its last argument.
        Listenmaler::seite(p, dpi, kopf, zeilen, seiten[s], s == 0);
    }
    return p.end();
}
