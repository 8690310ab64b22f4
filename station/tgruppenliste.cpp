// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/tgruppenliste.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>

TGruppenListe::TGruppenListe(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setAcceptDrops(true);
    setDragEnabled(true);
}

bool TGruppenListe::nimmtAn(QObject* quelle)
{
    return OnDragOver && OnDragOver(this, quelle);
}

void TGruppenListe::startDrag(Qt::DropActions)
{
    QListWidgetItem* eintrag = currentItem();
    if (!dragEnabled() || !eintrag)
        return;
    auto* daten = new QMimeData;
    daten->setText(eintrag->text());
    auto* drag = new QDrag(this);
    drag->setMimeData(daten);
    // The board is rebuilt from the table after a drop; nothing is removed here. While the
    // drag runs, events (and records from the managers) keep being handled.
    if (OnZiehen)
        OnZiehen(true);
    drag->exec(Qt::MoveAction);
    if (OnZiehen)
        OnZiehen(false);
}

void TGruppenListe::dragEnterEvent(QDragEnterEvent* e)
{
    if (nimmtAn(e->source()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TGruppenListe::dragMoveEvent(QDragMoveEvent* e)
{
    if (nimmtAn(e->source()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TGruppenListe::dropEvent(QDropEvent* e)
{
    if (!nimmtAn(e->source())) {
        e->ignore();
        return;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    if (OnDragDrop)
        OnDragDrop(this, e->source());
}
