// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QTableView;

// Sets the widths of a grid's first columns (breiten[i] for column i) in one go, for a grid
// about to be shown. A table view answers each single width change with a repaint of its own
// that comes after the next picture; here the view lays itself out once and paints the new
// widths with the rest of the window.
void setzeSpaltenbreiten(QTableView* grid, const QList<int>& breiten);

// The same for every column of the grid: a width above 0 is set, the columns in `versteckt`
// are hidden and all others shown.
void setzeSpalten(QTableView* grid, const QList<int>& breiten, const QList<int>& versteckt);
