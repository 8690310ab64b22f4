// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/spaltenbreiten.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableView>

void setzeSpaltenbreiten(QTableView* grid, const QList<int>& breiten)
{
    QHeaderView* titel = grid->horizontalHeader();
    {
        // The view hears of no single change: it would queue a repaint for each.
        const QSignalBlocker still(titel);
        for (int i = 0; i < breiten.size(); ++i)
            titel->resizeSection(i, breiten[i]);
    }
    // What the view does on a width change, once: scroll range, header place, a repaint
    // that joins the window's next one.
    grid->doItemsLayout();
}
