// SPDX-License-Identifier: GPL-3.0-or-later
// Corrections in the evaluation grid: the pop-up menu, cell editing, the points
// calculator and Enter, which renumbers the places.
#include "evaluation/auswertungfrm.h"

#include "core/cursor.h"
#include "desk/mainfrm.h"
#include "evaluation/korrekturdelegate.h"
#include "evaluation/schuetzenmodell.h"
#include "results/rechnerfrm.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>

void TAuswertungFRM::zeigePopup(const QPoint& globalPos)
{
    if (m_schütze->istLeer())
        return;
    const QString name = m_schütze->text(QStringLiteral("Name"));
    const auto aktionen = m_popup->actions();
    aktionen[0]->setText(QStringLiteral("Killtreffer von ") + name + QStringLiteral(" bearbeiten"));
    aktionen[1]->setText(QStringLiteral("Punkte Tag 1 von ") + name + QStringLiteral(" bearbeiten"));
    aktionen[2]->setText(QStringLiteral("Punkte Tag 2 von ") + name + QStringLiteral(" bearbeiten"));
    // Day-2 points stay empty in a one-day tournament.
    aktionen[2]->setEnabled(!m_grid->isColumnHidden(SchuetzenModell::Tag2));
    m_popup->popup(globalPos);
}

void TAuswertungFRM::korrigiere(int spalte)
{
    if (m_schütze->istLeer() || m_grid->isColumnHidden(spalte))
        return;
    zurZeilenwahl();
    const QModelIndex index = m_modell->index(m_schütze->nummer() - 1, spalte);
    m_modell->setzeEditierbar(spalte);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setCurrentIndex(index);
    m_grid->openPersistentEditor(index);
    m_editor = index;
    if (QWidget* e = m_grid->indexWidget(index))
        e->setFocus();
}

void TAuswertungFRM::zurZeilenwahl()
{
    m_modell->setzeEditierbar(-1);
    if (m_editor.isValid())
        m_grid->closePersistentEditor(m_editor);
    m_editor = QPersistentModelIndex();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (m_schütze->nummer() > 0)
        m_grid->selectRow(m_schütze->nummer() - 1);
}

void TAuswertungFRM::RechnerClick()
{
    const int spalte = m_grid->currentIndex().column();
    if (m_schütze->istLeer())
        return;
    const Rechnerwerte w = TRechnerFRM::rechne(this, m_main.zustand.QVXModus);
    if (w.abgebrochen())
        return;
    m_schütze->bearbeiten();
    m_schütze->setze(spalte == SchuetzenModell::Tag1 ? QStringLiteral("Punkte1") : QStringLiteral("Punkte2"), w.RechnerPunkte);
    m_schütze->setze(QStringLiteral("Kill"), w.RechnerKill);
    m_schütze->setze(QStringLiteral("Körper"), w.RechnerKoerper);
    m_schütze->speichern();
}

void TAuswertungFRM::EingabeEnde()
{
    if (m_editor.isValid())
        if (QWidget* editor = m_grid->indexWidget(m_editor))
            m_delegate->setModelData(editor, m_modell, m_editor);
    zurZeilenwahl();
    m_schütze->nächster();
    AuswertungChange();
}

void TAuswertungFRM::zeigeArcherInStatus()
{
    if (m_schütze->istLeer())
        return;
    m_main.statusBar()->showMessage(m_schütze->text(QStringLiteral("Name")) + QStringLiteral(" (") + m_schütze->text(QStringLiteral("ID")) +
                                    QLatin1Char(')'));
}

bool TAuswertungFRM::eventFilter(QObject* objekt, QEvent* e)
{
    if (objekt == m_grid->viewport() && e->type() == QEvent::Enter) {
        // An open cell editor is part of the grid: taking the focus from it would send the
        // typed value to the grid instead of the cell.
        const QWidget* fokus = m_grid->window()->focusWidget();
        const bool fokusImGrid = fokus && (fokus == m_grid || m_grid->isAncestorOf(fokus));
        if (!fokusImGrid && m_grid->currentIndex().column() != SchuetzenModell::Kill)
            m_grid->setFocus();
    } else if (objekt == m_grid && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            EingabeEnde();
            return true;
        }
    }
    return QWidget::eventFilter(objekt, e);
}
