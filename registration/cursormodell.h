// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/cursortabelle.h"

#include <QStyledItemDelegate>

class QTableView;

// The read-only grids of the registration and pool windows: the cursor's selection with
// the base's title style and row colours.
class CursorModell : public CursorTabelle
{
    Q_OBJECT
public:
    using CursorTabelle::CursorTabelle;
};

// Row colours of both grids: white with black text, every even record light grey, the
// current row blue with yellow text; with markierteRot, rows of a multi-selection red with
// yellow text, whatever else applies.
class ZeilenDelegat : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ZeilenDelegat(bool markierteRot, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool m_markierteRot;
};

// The look both grids share: whole rows, no editing, no row numbers, 20-pixel rows, titles
// that take clicks without lighting up, the row colours above and a context menu. With
// mehrfach, rows form a multi-selection shown in red.
void richteGitterEin(QTableView* grid, bool mehrfach);
