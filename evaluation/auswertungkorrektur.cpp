// SPDX-License-Identifier: GPL-3.0-or-later
// Corrections in the evaluation grid: the pop-up menu, cell editing, the points
// calculator and Enter, which renumbers the places.
#include "evaluation/auswertungfrm.h"

#include "core/cursor.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "evaluation/korrekturdelegate.h"
#include "evaluation/schuetzenmodell.h"
#include "results/rechnerfrm.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>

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
    m_korrektur = Festhalten::aktuell(*m_schütze, SchuetzenModell::feld(spalte));
    if (QWidget* e = m_grid->indexWidget(index))
        e->setFocus();
}

void TAuswertungFRM::zurZeilenwahl()
{
    m_modell->setzeEditierbar(-1);
    if (m_editor.isValid())
        m_grid->closePersistentEditor(m_editor);
    m_editor = QPersistentModelIndex();
    m_korrektur = {};
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (m_schütze->nummer() > 0)
        m_grid->selectRow(m_schütze->nummer() - 1);
}

void TAuswertungFRM::RechnerClick()
{
    if (m_schütze->istLeer())
        return;
    const int spalte = m_grid->currentIndex().column();
    const QString ziel = spalte == SchuetzenModell::Tag1 ? QStringLiteral("Punkte1") : QStringLiteral("Punkte2");
    // The calculator's values go to the archer the correction was opened for.
    Festgehalten f = m_korrektur.gültig() ? m_korrektur : Festhalten::aktuell(*m_schütze, ziel);
    if (f.feld != ziel)
        f = Festhalten::zeile(*m_schütze, m_schütze->nummer() - 1, ziel);
    {
        QScopedValueRollback halten(m_halten, m_halten + 1);
        const Rechnerwerte w = TRechnerFRM::rechne(this, m_main.zustand.QVXModus);
        if (w.abgebrochen())
            return;
        try {
            Festhalten::übernehme(
                *m_schütze, f, w.RechnerPunkte,
                {{ziel, w.RechnerPunkte}, {QStringLiteral("Kill"), w.RechnerKill}, {QStringLiteral("Körper"), w.RechnerKoerper}},
                [this](const QString& t) { return Dialoge::frage(this, t, Festhalten::frageTitel()); });
        } catch (const DatenbankFehler& fehler) {
            nachRollback(*m_schütze);
            Dialoge::fehler(this, fehler.meldung());
        }
        zurZeilenwahl();
    }
    if (m_nachholen->isActive())
        liesNeu();
}

bool TAuswertungFRM::speichereKorrektur(int zeile, const QString& feld, const QVariant& wert)
{
    // A question below takes the focus from the editor, which commits it again.
    if (m_speichert)
        return false;
    QScopedValueRollback speichert(m_speichert, true);
    // Rows are not read again while a correction is open: the row still shows what the user saw.
    const Festgehalten f = m_korrektur.gültig() && m_korrektur.feld == feld ? m_korrektur : Festhalten::zeile(*m_schütze, zeile, feld);
    if (!f.gültig())
        return false;
    try {
        return Festhalten::übernehme(*m_schütze, f, wert, {{feld, wert}}, [this](const QString& t) { return frageÜberschreiben(t); });
    } catch (const DatenbankFehler& fehler) {
        nachRollback(*m_schütze);
        Dialoge::fehler(this, fehler.meldung());
        return false;
    }
}

bool TAuswertungFRM::frageÜberschreiben(const QString& text)
{
    QScopedValueRollback halten(m_halten, m_halten + 1);
    return Dialoge::frage(this, text, Festhalten::frageTitel());
}

void TAuswertungFRM::EingabeEnde()
{
    const qint64 gehalten = m_korrektur.rowid;
    if (m_editor.isValid())
        if (QWidget* editor = m_grid->indexWidget(m_editor))
            m_delegate->setModelData(editor, m_modell, m_editor);
    zurZeilenwahl();
    if (m_nachholen->isActive())
        liesNeu();
    // Enter moves on from the archer the correction was for.
    if (gehalten >= 0)
        m_schütze->findeZeile(gehalten);
    m_schütze->nächster();
    AuswertungChange();
}

void TAuswertungFRM::liesNeu()
{
    // An open correction keeps the rows the user sees, so its editor is never closed and its
    // values never go to another archer; the rows are read once it ends.
    if (m_halten > 0 || m_speichert || m_editor.isValid() || m_schütze->zustand() != Cursor::Zustand::Lesen) {
        m_nachholen->start();
        return;
    }
    m_nachholen->stop();
    // The cursor stays on its archer (by row id) while he is still selected.
    m_schütze->aktualisieren();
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
