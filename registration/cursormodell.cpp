// SPDX-License-Identifier: GPL-3.0-or-later
#include "registration/cursormodell.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

// m_markierteRot decides whether selected rows are painted red; richteGitterEin passes its
// mehrfach flag here, so only multi-selection grids show red.
ZeilenDelegat::ZeilenDelegat(bool markierteRot, QObject* parent) : QStyledItemDelegate(parent), m_markierteRot(markierteRot) {}

// The base call fills the option first, including any background the model supplies. Selection and
// current row are then read and both flags cleared, so the style paints no selection highlight or
// focus frame of its own. Rows neither selected nor current keep the base's background.
void ZeilenDelegat::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
    const bool markiert = option->state.testFlag(QStyle::State_Selected);
    // Only the row is compared, so every cell of the current row turns blue, not just the current
    // cell. When the option's widget is not an item view, view is null and aktuell stays false.
    const bool aktuell = view && view->currentIndex().isValid() && view->currentIndex().row() == index.row();
    // The colours below replace the style's own selection look.
    option->state.setFlag(QStyle::State_Selected, false);
    option->state.setFlag(QStyle::State_HasFocus, false);
    // Red is tested first, so a selected row that is also current shows red.
    if (m_markierteRot && markiert) {
        option->backgroundBrush = QColor(Qt::red);
        option->palette.setColor(QPalette::Text, Qt::yellow);
    } else if (aktuell || markiert) {
        option->backgroundBrush = QColor(Qt::blue);
        option->palette.setColor(QPalette::Text, Qt::yellow);
    }
}

void richteGitterEin(QTableView* grid, bool mehrfach)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(mehrfach ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setHighlightSections(false);
    // The delegate is parented to the grid and is deleted with it.
    grid->setItemDelegate(new ZeilenDelegat(mehrfach, grid));
    // The grid now emits customContextMenuRequested instead of showing a menu itself; the caller
    // has to connect that signal.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
}
