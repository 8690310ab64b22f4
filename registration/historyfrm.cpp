// SPDX-License-Identifier: GPL-3.0-or-later
#include "registration/historyfrm.h"

#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "registration/cursormodell.h"
#include "registration/fensterhilfen.h"
#include "registration/poolregeln.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString hinweis = QStringLiteral("Mehrfach Auswahl mit [STRG] und linker Maustaste\r\nBearbeiten mit Rechter Maustaste");

// Rows join the multi-selection only by Ctrl + left click; a plain click or a key just
// moves the current row.
class MehrfachGitter : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    // Qt passes a null event when the current index moves without one; that case also ends in
    // NoUpdate. The selection therefore changes only here or through explicit select and clear
    // calls.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* event) const override
    {
        if (event && event->type() == QEvent::MouseButtonPress && index.isValid()) {
            // The type check above makes this a QMouseEvent.
            const auto* m = static_cast<const QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton && m->modifiers().testFlag(Qt::ControlModifier))
                return QItemSelectionModel::Toggle | QItemSelectionModel::Rows;
        }
        return QItemSelectionModel::NoUpdate;
    }
};
} // namespace

// The dialog has no database until öffneDatenbank runs; until then the grid is empty. Every button
// and menu handler runs inside sicher, so a DatenbankFehler rolls back all open transactions and
// shows its message instead of reaching the event loop.
THistoryFRM::THistoryFRM(TMainFRM& main) : QDialog(&main), m_main(main)
{
    setObjectName(QStringLiteral("THistoryFRM"));
    setWindowTitle(QStringLiteral("History bearbeiten"));
    setWindowFlag(Qt::Tool, true);
    setModal(true);
    resize(560, 620);

    auto* layout = new QVBoxLayout(this);
    m_grid = new MehrfachGitter(this);
    m_grid->setObjectName(QStringLiteral("HistoryGrid"));
    m_grid->setAccessibleName(QStringLiteral("History"));
    // true gives both Qt's MultiSelection and the red marking of selected rows.
    richteGitterEin(m_grid, true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The hint's CR LF becomes LF for the tooltip.
    m_grid->viewport()->setToolTip(QString(hinweis).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The filter sits on the grid, so Escape and search letters are handled before the view gets
    // them.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    auto* unten = new QHBoxLayout;
    m_lbName = new QLabel(QStringLiteral("Name:"), this);
    m_lbName->setObjectName(QStringLiteral("LbName"));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("NameEdit"));
    m_lbName->setBuddy(m_nameEdit);
    m_lbVerein = new QLabel(QStringLiteral("Verein:"), this);
    m_lbVerein->setObjectName(QStringLiteral("LbVerein"));
    m_vereinEdit = new QLineEdit(this);
    m_vereinEdit->setObjectName(QStringLiteral("VereinEdit"));
    m_lbVerein->setBuddy(m_vereinEdit);
    m_btSave = new QPushButton(QStringLiteral("Speichern"), this);
    m_btSave->setObjectName(QStringLiteral("BtSave"));
    m_btCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_btCancel->setObjectName(QStringLiteral("BtCancel"));
    m_btDelete = new QPushButton(QStringLiteral("Einträge löschen"), this);
    m_btDelete->setObjectName(QStringLiteral("BtDelete"));
    m_btDelete->setEnabled(false);
    // Room for the longest caption, so the button does not jump with the count.
    m_btDelete->setMinimumWidth(m_btDelete->fontMetrics().horizontalAdvance(QStringLiteral("99999 Einträge löschen")) + 24);
    // Without autoDefault none of the three buttons is pressed by Enter while a line edit has
    // focus.
    m_btDelete->setAutoDefault(false);
    m_btSave->setAutoDefault(false);
    m_btCancel->setAutoDefault(false);
    unten->addWidget(m_lbName);
    unten->addWidget(m_nameEdit, 2);
    unten->addWidget(m_lbVerein);
    unten->addWidget(m_vereinEdit, 2);
    unten->addWidget(m_btSave);
    unten->addWidget(m_btCancel);
    unten->addStretch();
    unten->addWidget(m_btDelete);
    layout->addLayout(unten);
    // The dialog starts in list mode: the edit row is hidden, the delete button visible and the
    // grid enabled.
    zeigeBearbeitung(false);

    m_menü = new QMenu(this);
    m_menü->setObjectName(QStringLiteral("HistoryMenu"));
    m_b1 = m_menü->addAction(QStringLiteral("bearbeiten"));
    m_b1->setObjectName(QStringLiteral("b1"));
    m_menü->addSeparator();
    m_n1 = m_menü->addAction(QStringLiteral("ändern in"));
    m_n1->setObjectName(QStringLiteral("N1"));
    m_nnZuVn = m_menü->addAction(QStringLiteral("ändern in VN NN"));
    m_nnZuVn->setObjectName(QStringLiteral("NNzuVN"));
    m_menü->addSeparator();
    QAction* n4 = m_menü->addAction(QStringLiteral("Menü schließen"));
    n4->setObjectName(QStringLiteral("N4"));
    QAction* verborgen = m_menü->addSeparator();
    verborgen->setVisible(false);
    QAction* doppelte = m_menü->addAction(QStringLiteral("Doppelte Einträge suchen"));
    doppelte->setObjectName(QStringLiteral("DoppelteSuchen"));
    doppelte->setVisible(false);

    connect(m_btDelete, &QPushButton::clicked, this, [this] { sicher(this, [this] { BtDeleteClick(); }); });
    connect(m_btSave, &QPushButton::clicked, this, [this] { sicher(this, [this] { BtSaveClick(); }); });
    connect(m_btCancel, &QPushButton::clicked, this, [this] { sicher(this, [this] { BtCancelClick(); }); });
    connect(m_b1, &QAction::triggered, this, [this] { sicher(this, [this] { b1Click(); }); });
    connect(m_n1, &QAction::triggered, this, [this] { sicher(this, [this] { N1Click(); }); });
    connect(m_nnZuVn, &QAction::triggered, this, [this] { sicher(this, [this] { NNzuVNClick(); }); });
    connect(n4, &QAction::triggered, m_menü, &QMenu::close);
    // The captions are recomputed from the current record just before the menu appears.
    connect(m_menü, &QMenu::aboutToShow, this, [this] { HistoryMenuPopup(); });
    // The signal gives the point in viewport coordinates, so the viewport maps it to the screen.
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_menü->popup(m_grid->viewport()->mapToGlobal(p)); });
    // clicked covers mouse clicks only; Escape, deletion and renames update the button themselves.
    connect(m_grid, &QAbstractItemView::clicked, this, [this] { aktualisiereLöschknopf(); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int i) { sicher(this, [this, i] { HistoryGridTitleClick(i); }); });
}

// Member destructors run before QObject deletes child objects. Without this call, the model, a
// child of the dialog, would still exist after the cursor it reads had been destroyed.
THistoryFRM::~THistoryFRM()
{
    schließeDatenbank();
}

// Any earlier connection is closed first. When the table cannot be opened, the method returns
// false with neither database nor cursor, and callers must stop.
bool THistoryFRM::öffneDatenbank(const QString& pfad)
{
    schließeDatenbank();
    m_db = std::make_unique<Datenbank>(pfad);
    if (!m_db->öffnen({QStringLiteral("Pool")})) {
        m_db.reset();
        return false;
    }
    m_history = std::make_unique<Cursor>(*m_db, QStringLiteral("Pool"));
    // Each post made through this separate connection makes the main window's pool cursor reread.
    m_history->reaktionen.nachSpeichern = [this](Cursor&) { HistoryAfterPost(); };
    m_history->setzeIndex(QStringLiteral("ByName"));
    m_history->öffnen();
    m_modell = new CursorModell(m_history.get(),
                                {{QStringLiteral("Name"), QStringLiteral("Name")},
                                 {QStringLiteral("Verein"), QStringLiteral("Verein")},
                                 {QStringLiteral("Klasse"), QStringLiteral("Klasse")},
                                 {QStringLiteral("Bogen"), QStringLiteral("Bogen")}},
                                this);
    // setModel installs a new selection model but does not delete the old one; it is deleted here.
    QItemSelectionModel* alteAuswahl = m_grid->selectionModel();
    m_grid->setModel(m_modell);
    delete alteAuswahl;
    // Klasse and Bogen stay in the model but are hidden.
    m_grid->setColumnHidden(2, true);
    m_grid->setColumnHidden(3, true);
    m_grid->setColumnWidth(0, 260);
    // This applies the ByName index and highlights the Name title.
    HistoryGridTitleClick(0);
    // Grid rows are 0-based and cursor positions 1-based: row 4 goes to record 5. m_folgt skips
    // this step while the grid is only following the cursor.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (!m_folgt && i.isValid() && m_history)
            m_history->gehezu(i.row() + 1);
    });
    // zeile is treated as a 0-based row. NoUpdate moves the current row without touching the
    // multi-selection. m_folgt keeps the handler above from moving the cursor back.
    connect(m_history.get(), &Cursor::positionGeaendert, this, [this](int zeile) {
        if (zeile < 0 || !m_modell || zeile >= m_modell->rowCount())
            return;
        m_folgt = true;
        m_grid->selectionModel()->setCurrentIndex(m_modell->index(zeile, 0), QItemSelectionModel::NoUpdate);
        m_grid->scrollTo(m_modell->index(zeile, 0));
        m_folgt = false;
    });
    return true;
}

// The order matters: the cursor closes, then the grid drops the model, then the model and its
// selection model are deleted, then the cursor, then the database. The model must go before the
// cursor it points at.
void THistoryFRM::schließeDatenbank()
{
    if (m_history)
        m_history->schließen();
    if (m_modell) {
        QItemSelectionModel* alteAuswahl = m_grid->selectionModel();
        m_grid->setModel(nullptr);
        delete alteAuswahl;
        delete m_modell;
        m_modell = nullptr;
    }
    m_history.reset();
    m_db.reset();
}

// On every show the window goes back to the Name order and the first record, and the title shows
// the entry count. The window is then centred on its parent.
void THistoryFRM::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_history)
        return;
    m_history->setzeIndex(QStringLiteral("ByName"));
    m_history->erster();
    setWindowTitle(QStringLiteral("History bearbeiten (") + QString::number(m_history->anzahl()) + QStringLiteral(" Einträge)"));
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
}

// The connection is closed however the dialog ends, including by Escape. The next exec needs a new
// öffneDatenbank, which HistoryBearbeitenClick calls.
void THistoryFRM::done(int r)
{
    schließeDatenbank();
    QDialog::done(r);
}

// A closed pool in the main window is left alone.
void THistoryFRM::HistoryAfterPost()
{
    if (Cursor* pool = m_main.Pool(); pool && pool->istOffen())
        pool->aktualisieren();
}

// Only Name and Verein have indexes. Other columns only clear the highlight and keep the current
// order.
void THistoryFRM::HistoryGridTitleClick(int spalte)
{
    if (!m_history || !m_modell)
        return;
    if (spalte == 0 || spalte == 1) {
        m_history->setzeIndex(spalte == 0 ? QStringLiteral("ByName") : QStringLiteral("ByVerein"));
        m_modell->setzeHervorgehoben(spalte);
    } else {
        m_modell->setzeHervorgehoben(-1);
    }
}

// selectedRows counts whole selected rows: 3 gives "3 Einträge löschen", 1 the singular form, 0 a
// disabled button.
void THistoryFRM::aktualisiereLöschknopf()
{
    const qsizetype n = m_grid->selectionModel() ? m_grid->selectionModel()->selectedRows().size() : 0;
    if (n == 0)
        m_btDelete->setText(QStringLiteral("Einträge löschen"));
    else if (n == 1)
        m_btDelete->setText(QStringLiteral("1 Eintrag löschen"));
    else
        m_btDelete->setText(QString::number(n) + QStringLiteral(" Einträge löschen"));
    m_btDelete->setEnabled(n > 0);
}

void THistoryFRM::BtDeleteClick()
{
    if (!m_history || !m_grid->selectionModel())
        return;
    // Row ids are collected before anything is deleted, because each deletion shifts the row
    // numbers. Ids that can no longer be found are skipped.
    QVector<qint64> rowids;
    for (const QModelIndex& i : m_grid->selectionModel()->selectedRows())
        rowids << m_history->rowidIn(i.row());
    {
        // A DatenbankFehler in the loop leaves before bestätigen; sicher then rolls back all open
        // transactions.
        Transaktion tx(*m_db);
        for (qint64 id : rowids)
            if (m_history->findeZeile(id))
                m_history->löschen();
        tx.bestätigen();
    }
    m_grid->clearSelection();
    aktualisiereLöschknopf();
    HistoryAfterPost();
}

// The captions show the result for the current record: for "max mustermann", N1 reads "Ändern zu
// Max Mustermann" and NNzuVN reads "Ändern zu mustermann max". With an empty pool, the captions
// keep their last text.
void THistoryFRM::HistoryMenuPopup()
{
    if (!m_history || m_history->istLeer())
        return;
    const QString n = m_history->text(QStringLiteral("Name"));
    m_b1->setText(n + QStringLiteral(" bearbeiten"));
    m_n1->setText(QStringLiteral("Ändern zu ") + GrosseAnfangsbuchstaben(n));
    m_nnZuVn->setText(QStringLiteral("Ändern zu ") + ExtName(n));
}

void THistoryFRM::zeigeBearbeitung(bool an)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_lbName, m_lbVerein, m_nameEdit, m_vereinEdit, m_btSave, m_btCancel})
        w->setVisible(an);
    m_btDelete->setVisible(!an);
    // The grid is disabled while editing, so the record being edited stays current.
    m_grid->setEnabled(!an);
}

void THistoryFRM::b1Click()
{
    if (!m_history || m_history->istLeer())
        return;
    zeigeBearbeitung(true);
    // The cursor enters edit mode before the fields are filled; Save then writes them and Cancel
    // discards them.
    m_history->bearbeiten();
    m_nameEdit->setText(m_history->text(QStringLiteral("Name")));
    m_vereinEdit->setText(m_history->text(QStringLiteral("Verein")));
    m_nameEdit->setFocus();
}

// The row just changed leaves the multi-selection, and the delete count follows.
void THistoryFRM::nimmAktuelleAusAuswahl()
{
    const QModelIndex i = m_grid->currentIndex();
    if (i.isValid())
        m_grid->selectionModel()->select(i, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    aktualisiereLöschknopf();
}

void THistoryFRM::BtSaveClick()
{
    // The fields are written only when an edit was started; otherwise Save just returns to the
    // list.
    if (m_history && m_history->zustand() != CursorZustand::Lesen) {
        m_history->setze(QStringLiteral("Name"), m_nameEdit->text());
        m_history->setze(QStringLiteral("Verein"), m_vereinEdit->text());
        m_history->speichern();
    }
    zeigeBearbeitung(false);
    nimmAktuelleAusAuswahl();
}

void THistoryFRM::BtCancelClick()
{
    if (m_history)
        m_history->abbrechen();
    zeigeBearbeitung(false);
}

void THistoryFRM::N1Click()
{
    if (!m_history || m_history->istLeer())
        return;
    m_history->bearbeiten();
    m_history->setze(QStringLiteral("Name"), GrosseAnfangsbuchstaben(m_history->text(QStringLiteral("Name"))));
    m_history->speichern();
    // Repaints are held back while the cursor rereads.
    m_grid->setUpdatesEnabled(false);
    m_history->aktualisieren();
    m_grid->setUpdatesEnabled(true);
    nimmAktuelleAusAuswahl();
}

void THistoryFRM::NNzuVNClick()
{
    if (!m_history || m_history->istLeer())
        return;
    // Under the ByName index the new name can sort elsewhere, so the position is restored here,
    // not the entry.
    const int nummer = m_history->nummer();
    m_history->bearbeiten();
    m_history->setze(QStringLiteral("Name"), ExtName(m_history->text(QStringLiteral("Name"))));
    m_history->speichern();
    m_history->aktualisieren();
    nimmAktuelleAusAuswahl();
    m_history->gehezu(nummer);
}

bool THistoryFRM::eventFilter(QObject* objekt, QEvent* e)
{
    if (objekt == m_grid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Consuming Escape clears the selection; passed on, it would reach the dialog and close
        // it.
        if (k->key() == Qt::Key_Escape) {
            m_grid->clearSelection();
            aktualisiereLöschknopf();
            return true;
        }
        if (istSuchbuchstabe(k->text()) && m_history) {
            // The cursor jumps, and positionGeaendert then moves the grid's current row.
            m_history->findeNächsten(k->text());
            return true;
        }
    }
    return QDialog::eventFilter(objekt, e);
}

// The pool file lies in the settings folder; if it is missing, the menu entry is disabled. An
// existing window, such as the one built after the first paint, is reused. If the file cannot be
// opened, the method returns without a message. After the modal exec, done has closed the
// connection again.
void HistoryBearbeitenClick(TMainFRM& main)
{
    const QString pfad = main.EinstellungsOrdner() + QStringLiteral("3D-Vendrel.cfg");
    if (!QFileInfo::exists(pfad)) {
        if (QAction* a = main.aktion(QStringLiteral("HistoryEdit")))
            a->setEnabled(false);
        return;
    }
    auto* fenster = main.findChild<THistoryFRM*>();
    if (!fenster)
        fenster = new THistoryFRM(main);
    if (!fenster->öffneDatenbank(pfad))
        return;
    Dialoge::auswahl(QStringLiteral("History bearbeiten"), [fenster] { return QVariant(fenster->exec()); });
    // Entries renamed or deleted: the completion lists follow.
    main.aktualisierePoolListen();
}
