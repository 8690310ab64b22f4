// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/spaltenbreiten.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableView>

namespace {
template<class Ändern>
void inEinemZug(QTableView* grid, Ändern ändern)
{
    QHeaderView* titel = grid->horizontalHeader();
    {
        // The view hears of no single change: it would queue a repaint for each.
        const QSignalBlocker still(titel);
        ändern(titel);
    }
    // What the view does on a width change, once: scroll range, header place, a repaint
    // that joins the window's next one.
    grid->doItemsLayout();
}
} // namespace

void setzeSpaltenbreiten(QTableView* grid, const QList<int>& breiten)
{
    inEinemZug(grid, [&](QHeaderView* titel) {
        for (int i = 0; i < breiten.size(); ++i)
            titel->resizeSection(i, breiten[i]);
    });
}

void setzeSpalten(QTableView* grid, const QList<int>& breiten, const QList<int>& versteckt)
{
    inEinemZug(grid, [&](QHeaderView* titel) {
        for (int s = 0; s < titel->count(); ++s) {
            if (breiten.value(s) > 0)
                titel->resizeSection(s, breiten[s]);
            titel->setSectionHidden(s, versteckt.contains(s));
        }
    });
}
