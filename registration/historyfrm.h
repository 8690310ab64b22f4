// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cursor.h"

#include <QDialog>

#include <memory>

class CursorModell;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TMainFRM;

// The pool editor "History bearbeiten": lists the pool with its own connection, deletes a
// multi-selection, renames one entry, applies initial capitals or the name swap.
class THistoryFRM : public QDialog
{
    Q_OBJECT
public:
    explicit THistoryFRM(TMainFRM& main);
    ~THistoryFRM() override;

    // Points the window's connection at the pool file and opens its table (refreshed).
    bool öffneDatenbank(const QString& pfad);
    void schließeDatenbank();
    Cursor* History() const { return m_history.get(); }

    void HistoryGridTitleClick(int spalte);
    void aktualisiereLöschknopf(); // after a click, Escape, a post
    void BtDeleteClick();
    void HistoryMenuPopup();
    void b1Click();
    void BtSaveClick();
    void BtCancelClick();
    void N1Click();
    void NNzuVNClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void zeigeBearbeitung(bool an);
    void nimmAktuelleAusAuswahl();
    void HistoryAfterPost();

    TMainFRM& m_main;
    std::unique_ptr<Datenbank> m_db;
    std::unique_ptr<Cursor> m_history;
    CursorModell* m_modell = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_btDelete = nullptr;
    QLabel* m_lbName = nullptr;
    QLabel* m_lbVerein = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_vereinEdit = nullptr;
    QPushButton* m_btSave = nullptr;
    QPushButton* m_btCancel = nullptr;
    QMenu* m_menü = nullptr;
    QAction* m_b1 = nullptr;
    QAction* m_n1 = nullptr;
    QAction* m_nnZuVn = nullptr;
    bool m_folgt = false;
};

// "History bearbeiten" of the main menu and of the registration window's grid menu: shows
// the pool editor modally when the pool file exists, else disables the menu entry.
void HistoryBearbeitenClick(TMainFRM& main);
