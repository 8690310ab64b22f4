// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

#include <functional>

// A list of archer names that takes part in drag and drop between the boards. Whether it
// accepts a dragged name, and what a drop does, is decided by the handlers the board sets;
// without a drag-over handler it refuses every drop.
class TGruppenListe : public QListWidget
{
    Q_OBJECT
public:
    using DragOver = std::function<bool(TGruppenListe* ziel, QObject* quelle)>;
    using Drop = std::function<void(TGruppenListe* ziel, QObject* quelle)>;

    explicit TGruppenListe(QWidget* parent = nullptr);

    DragOver OnDragOver;
    Drop OnDragDrop;
    // Called with true when a drag starts from this list and with false when it ended.
    std::function<void(bool)> OnZiehen;

    // "Automatic" drag mode: a name can be dragged out of the list.
    bool automatischesZiehen() const { return dragEnabled(); }
    void setzeAutomatischesZiehen(bool an) { setDragEnabled(an); }

    // Whether a name dragged from quelle may be dropped here.
    bool nimmtAn(QObject* quelle);

protected:
    void startDrag(Qt::DropActions aktionen) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};
