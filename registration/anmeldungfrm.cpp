// SPDX-License-Identifier: GPL-3.0-or-later
#include "registration/anmeldungfrm.h"

#include "core/listenfeld.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "desk/spaltenbreiten.h"
#include "registration/anmelderegeln.h"
#include "registration/cursormodell.h"
#include "registration/fensterhilfen.h"
#include "registration/historyfrm.h"
#include "registration/poolregeln.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Settings section holding the grid's column widths; FormShow reads it and closeEvent writes it.
const QString abschnittAnmeldung = QStringLiteral("Anmeldung");

// One German, case-insensitive collator built on first use. sortiert and ergänze share it, so
// items inserted later land where a full sort would put them.
const QCollator& sortierung()
{
    static const QCollator c = [] {
        QCollator k(QLocale(QLocale::German, QLocale::Germany));
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return c;
}

// Item lists sort the way a German reader expects (one collation key per entry).
QStringList sortiert(const QStringList& liste)
{
    // Each entry's collation key is built once rather than in every comparison, which matters for
    // pool lists of thousands of names.
    std::vector<std::pair<QCollatorSortKey, int>> schlüssel;
    schlüssel.reserve(liste.size());
    for (int i = 0; i < liste.size(); ++i)
        schlüssel.emplace_back(sortierung().sortKey(liste[i]), i);
    // A stable sort keeps entries that compare equal, such as the same name in two cases, in their
    // original order.
    std::stable_sort(schlüssel.begin(), schlüssel.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    QStringList s;
    s.reserve(liste.size());
    for (const auto& [k, i] : schlüssel)
        s << liste[i];
    return s;
}

// schonSortiert: the list is in name order already (the pool's names), so the whole pool
// is not sorted a second time.
void füllen(QComboBox* box, const QStringList& einträge, bool schonSortiert = false)
{
    // The typed text is saved first because replacing the items clears an editable box's edit
    // text.
    const QString text = box->isEditable() ? box->currentText() : QString();
    // The name and club boxes hold a plain string list: the whole pool goes in at once.
    if (auto* liste = qobject_cast<QStringListModel*>(box->model()))
        liste->setStringList(schonSortiert ? einträge : sortiert(einträge));
    else {
        // Boxes without a string list model, the class and bow lists, are refilled item by item.
        box->clear();
        box->addItems(schonSortiert ? einträge : sortiert(einträge));
    }
    // Non-editable boxes end with no item chosen, so a class or bow must be picked or set by code.
    if (box->isEditable())
        box->setEditText(text);
    else
        box->setCurrentIndex(-1);
}

// Items in shown order, so an index found in this list can go straight to setCurrentIndex.
QStringList einträge(const QComboBox* box)
{
    QStringList l;
    for (int i = 0; i < box->count(); ++i)
        l << box->itemText(i);
    return l;
}

// Adds a value to an editable combo's sorted item list at its place (the list may hold the
// whole pool, so it is not sorted again).
void ergänze(QComboBox* box, const QString& wert)
{
    // Skips empty values and values already present with the same case. The loop is a binary
    // search for the first item not less than wert. With "Adler","Zander", inserting "Meier" ends
    // at index 1, between them.
    if (wert.isEmpty() || box->findText(wert, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
        return;
    int links = 0, rechts = box->count();
    while (links < rechts) {
        const int mitte = (links + rechts) / 2;
        if (sortierung().compare(box->itemText(mitte), wert) < 0)
            links = mitte + 1;
        else
            rechts = mitte;
    }
    // insertItem can change the edit text, so the typed text is put back afterwards.
    const QString text = box->currentText();
    box->insertItem(links, wert);
    box->setEditText(text);
}
} // namespace

// Builds the entry panel and the grid, opens the archers in name order and wires the signals. The
// pool's long lists are left for FormShow.
TAnmeldungFRM::TAnmeldungFRM(TMainFRM& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    setObjectName(QStringLiteral("TAnmeldungFRM"));
    setWindowTitle(QStringLiteral("Anmeldung"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("AnmeldeGrid"));
    m_grid->setAccessibleName(QStringLiteral("Anmeldungen"));
    richteGitterEin(m_grid, false);
    m_grid->horizontalHeader()->setSectionsMovable(true);
    layout->addWidget(m_grid, 1);

    m_eingabe = new QFrame(this);
    m_eingabe->setObjectName(QStringLiteral("Eingabe"));
    m_eingabe->setFrameShape(QFrame::StyledPanel);
    m_eingabe->setFixedHeight(80);
    layout->addWidget(m_eingabe);

    const char* texte[] = {"Name:", "Verein:", "Schützenklasse:", "Bogenklasse:", "Angemeldet für:"};
    // All labels start at (8,4); FormResize moves the first four above their boxes. The day label
    // stays hidden unless the tournament has one day.
    for (int i = 0; i < 5; ++i) {
        m_label[i] = new QLabel(QString::fromUtf8(texte[i]), m_eingabe);
        m_label[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        m_label[i]->move(8, 4);
    }
    m_label[4]->hide();

    // Editable boxes get a QStringListModel so füllen can set a whole pool at once. NoInsert keeps
    // Enter from adding the typed text to the list.
    auto neueAuswahl = [this](const char* name, bool editierbar, const QString& hinweis) {
        auto* b = new QComboBox(m_eingabe);
        b->setObjectName(QString::fromLatin1(name));
        b->setEditable(editierbar);
        if (editierbar)
            b->setModel(new QStringListModel(b));
        b->setInsertPolicy(QComboBox::NoInsert);
        b->setMaxVisibleItems(20);
        if (editierbar)
            b->lineEdit()->setPlaceholderText(hinweis);
        else
            b->setPlaceholderText(hinweis);
        b->setFixedHeight(24);
        // The window sets the geometry; measuring every one of thousands of names for a
        // size hint would only cost time.
        b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        b->setMinimumContentsLength(8);
        return b;
    };
    m_name = neueAuswahl("Name", true, QStringLiteral("Nach / Vorname"));
    // Caps what can be typed in the name field at 254 characters.
    m_name->lineEdit()->setMaxLength(254);
    m_verein = neueAuswahl("Verein", true, QStringLiteral("Verein"));
    m_klasse = neueAuswahl("Klasse", false, QStringLiteral("Schützenklasse"));
    m_bogen = neueAuswahl("Bogen", false, QStringLiteral("Bogenklasse"));
    for (QComboBox* b : {m_name, m_verein}) {
        // The completer works on the box's own model, so pool names added by füllen or ergänze are
        // offered at once.
        auto* c = new QCompleter(b->model(), b);
        c->setCaseSensitivity(Qt::CaseInsensitive);
        c->setCompletionMode(QCompleter::PopupCompletion);
        c->setFilterMode(Qt::MatchStartsWith);
        b->setCompleter(c);
        // The box holds the focus for its edit field and hands keys and focus changes to it
        // directly, past the field's filters: both are watched.
        b->installEventFilter(this);
        b->lineEdit()->installEventFilter(this);
        // Keys typed while the completion list is open reach the field past its filters; the
        // list gets the same watch, so a scanned "$" code is caught there too.
        c->popup()->installEventFilter(this);
    }
    m_label[0]->setBuddy(m_name);
    m_label[1]->setBuddy(m_verein);
    m_label[2]->setBuddy(m_klasse);
    m_label[3]->setBuddy(m_bogen);
    // A screen reader lands on the edit field inside each box: it carries the caption too.
    m_name->lineEdit()->setAccessibleName(m_label[0]->text());
    m_verein->lineEdit()->setAccessibleName(m_label[1]->text());

    m_tag1 = new QCheckBox(QStringLiteral("Tag 1"), m_eingabe);
    m_tag1->setObjectName(QStringLiteral("Tag1"));
    m_tag2 = new QCheckBox(QStringLiteral("Tag 2"), m_eingabe);
    m_tag2->setObjectName(QStringLiteral("Tag2"));
    m_tag1->setChecked(true);
    m_tag2->setChecked(true);
    m_label[4]->setBuddy(m_tag1);

    m_speichern = new QPushButton(QStringLiteral("Speichern"), m_eingabe);
    m_speichern->setObjectName(QStringLiteral("Speichern"));
    m_speichern->setDefault(true);
    m_loeschen = new QPushButton(QStringLiteral("Löschen"), m_eingabe);
    m_loeschen->setObjectName(QStringLiteral("Loeschen"));
    m_abbrechen = new QPushButton(QStringLiteral("Abbrechen"), m_eingabe);
    m_abbrechen->setObjectName(QStringLiteral("Abbrechen"));
    m_loeschen->hide();
    m_abbrechen->hide();
    // Every handler runs through sicher, for the buttons and the menu alike.
    connect(m_speichern, &QPushButton::clicked, this, [this] { sicher(this, [this] { SpeichernClick(); }); });
    connect(m_abbrechen, &QPushButton::clicked, this, [this] { sicher(this, [this] { AbbrechenClick(); }); });
    connect(m_loeschen, &QPushButton::clicked, this, [this] { sicher(this, [this] { LoeschenClick(); }); });
    // The other input widgets are watched too, so Escape, the "$" scanner lock and letter search
    // reach eventFilter wherever the focus is.
    for (QWidget* w : std::initializer_list<QWidget*>{m_klasse, m_bogen, m_tag1, m_tag2, m_speichern, m_loeschen, m_abbrechen, m_grid})
        w->installEventFilter(this);

    m_menü = new QMenu(this);
    m_menü->setObjectName(QStringLiteral("PopupMenu1"));
    m_bearbeiten1 = m_menü->addAction(QStringLiteral("Bearbeiten"));
    m_bearbeiten1->setObjectName(QStringLiteral("Bearbeiten1"));
    m_l1 = m_menü->addAction(QStringLiteral("Löschen"));
    m_l1->setObjectName(QStringLiteral("L1"));
    m_menü->addSeparator();
    m_h1 = m_menü->addAction(QStringLiteral("History bearbeiten"));
    m_h1->setObjectName(QStringLiteral("H1"));
    connect(m_bearbeiten1, &QAction::triggered, this, [this] { sicher(this, [this] { AnmeldeGridDblClick(); }); });
    connect(m_l1, &QAction::triggered, this, [this] { sicher(this, [this] { LoeschenClick(); }); });
    connect(m_h1, &QAction::triggered, this, [this] { sicher(this, [this] { H1Click(); }); });
    connect(m_menü, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_menü->popup(m_grid->viewport()->mapToGlobal(p)); });

    // FormCreate
    m_schütze = std::make_unique<Cursor>(*m_main.DBTurnier(), QStringLiteral("Schütze"));
    m_schütze->setzeIndex(QStringLiteral("ByName"));
    m_schütze->öffnen();
    m_schütze->erster();
    m_modell = new CursorModell(m_schütze.get(),
                                {{QStringLiteral("Name"), QStringLiteral("Name")},
                                 {QStringLiteral("Verein"), QStringLiteral("Verein")},
                                 {QStringLiteral("Klasse"), QStringLiteral("Klasse")},
                                 {QStringLiteral("Bogen"), QStringLiteral("Bogen")},
                                 {QStringLiteral("AnwTage"), QStringLiteral("Anwesend"), Qt::AlignCenter}},
                                this);
    m_modell->setzeTitelKursiv(true);
    m_grid->setModel(m_modell);
    // Grid rows count from 0, cursor records from 1, hence row + 1 here and nummer() - 1
    // elsewhere. m_folgt is set while folgeCursor moves the grid, so that move does not move the
    // cursor back.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (!m_folgt && i.isValid())
            m_schütze->gehezu(i.row() + 1);
        zeigeStatus();
    });
    // After a reset the grid has no current row; it is put back on the cursor's record.
    connect(m_modell, &QAbstractItemModel::modelReset, this, [this] { folgeCursor(m_schütze->nummer() - 1); });
    connect(m_schütze.get(), &Cursor::positionGeaendert, this, [this](int zeile) { folgeCursor(zeile); });
    connect(m_schütze.get(), &Cursor::datenNeu, this, [this] { SchützeAfterOpen(); });
    connect(m_schütze.get(), &Cursor::zeileGeaendert, this, [this] { SchützeAfterOpen(); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { sicher(this, [this] { AnmeldeGridDblClick(); }); });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int i) { sicher(this, [this, i] { AnmeldeGridTitleClick(i); }); });
    // A moved column is moved straight back. The blocker keeps that second move from raising this
    // signal again.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int alt, int neu) {
        // Columns keep their places.
        QHeaderView* h = m_grid->horizontalHeader();
        const QSignalBlocker still(h);
        h->moveSection(neu, alt);
    });

    // Day 1 sits at y 24 by default; setzeEinTag moves it to the bow box's row for one-day
    // tournaments.
    m_tag1->move(m_tag1->x(), 24);
    setzeEinTag();

    // The pool's names go into the lists when the window is first shown (see FormShow).
    m_name->clearEditText();
    m_verein->clearEditText();

    // The pool is opened when its database is, and its filter switched off so lookups start from
    // the whole pool.
    if (Cursor* pool = m_main.Pool()) {
        if (!pool->istOffen() && m_main.PoolDB() && m_main.PoolDB()->istOffen())
            pool->öffnen();
        if (pool->istOffen() && pool->gefiltert())
            pool->setzeGefiltert(false);
    }
    m_main.Fortschritt()->setValue(0);
    folgeCursor(m_schütze->nummer() - 1);
    SchützeAfterOpen();
}

// Cutting the model's connections to this window keeps its reset from running folgeCursor on
// members already destroyed.
TAnmeldungFRM::~TAnmeldungFRM()
{
    // The grid model outlives the cursor it shows (it goes with the child widgets): its reset
    // on the cursor's end must not reach back into this half-destroyed window.
    if (m_modell)
        m_modell->disconnect(this);
}

bool TAnmeldungFRM::einTag() const
{
    // Without a tournament the window behaves as for two days.
    return m_main.Turnier() && m_main.Turnier()->zahl(QStringLiteral("Dauer")) == 1;
}

int TAnmeldungFRM::zieleGes() const
{
    return m_main.Turnier() ? int(m_main.Turnier()->zahl(QStringLiteral("ZieleGes"))) : 0;
}

void TAnmeldungFRM::setzeEinTag()
{
    // Acts only for one-day tournaments and undoes nothing otherwise, so a two-day layout stays as
    // the constructor set it.
    if (!einTag())
        return;
    m_tag1->move(m_tag1->x(), m_bogen->y() + 3);
    m_tag1->setChecked(true);
    m_tag1->setEnabled(false);
    m_tag1->show();
    m_tag2->setChecked(false);
    m_tag2->hide();
    m_label[4]->show();
}

void TAnmeldungFRM::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // m_gezeigt makes FormShow run on the first show only; later shows leave the lists and
    // connections alone.
    if (!m_gezeigt) {
        m_gezeigt = true;
        FormShow();
    }
}

void TAnmeldungFRM::FormShow()
{
    // Filled only now that the window sits in the main window: each change of style (as
    // when a window is put into the main window under a skin) lays out every item of the
    // lists' views again, tens of thousands of names.
    m_main.setzeStatus(QStringLiteral("Lade History..."));
    // The lists follow the pool: filled again here when it changed since the last time, and
    // while the window is open whenever the main window fills them again.
    m_main.aktualisierePoolListen();
    übernehmePoolListen();
    m_main.setzeStatus(QString());
    m_name->clearEditText();
    m_verein->clearEditText();
    // Connected once, as FormShow runs once, so later pool changes refill the lists while the
    // window is open.
    connect(&m_main, &TMainFRM::poolListenGeaendert, this, [this] { übernehmePoolListen(); });

    if (!m_schütze->istOffen())
        m_schütze->öffnen();
    if (QAction* a = m_main.aktion(QStringLiteral("AlleAnwesend")))
        a->setEnabled(m_schütze->anzahl() > 0);
    if (QAction* a = m_main.aktion(QStringLiteral("ImportDaten")))
        a->setEnabled(true);
    m_schütze->aktualisieren();

    IniDatei& ini = m_main.ini();
    // Legacy sections hold Anzahl and Name1…NameN; a missing entry reads as "Fehler". When such a
    // list exists it replaces the pool's list, and übernehmePoolListen leaves it alone from then
    // on.
    auto altlast = [&ini](const QString& abschnitt, QComboBox* box) {
        const int anzahl = ini.leseZahl(abschnitt, QStringLiteral("Anzahl"), 0);
        if (anzahl <= 0)
            return false;
        QStringList l;
        for (int i = 1; i <= anzahl; ++i)
            l << ini.leseText(abschnitt, QStringLiteral("Name%1").arg(i), QStringLiteral("Fehler"));
        füllen(box, l);
        box->clearEditText();
        return true;
    };
    m_altlastNamen = altlast(QStringLiteral("Schützen"), m_name);
    m_altlastVereine = altlast(QStringLiteral("Vereine"), m_verein);

    // The window may not have its final size yet; the module area is what it gets.
    const int breite = std::max(width(), m_main.width() - 225);
    const int vorgabe = std::max(60, (breite - 300) / 2);
    const struct
    {
        const char* schlüssel;
        int vorgabe;
    } breiten[] = {{"Name", vorgabe}, {"Verein", vorgabe}, {"Klasse", 85}, {"Bogen", 85}, {"AnwTage", 95}};
    // Stored widths win over the defaults; the order matches the model's columns and the keys
    // closeEvent writes.
    QList<int> spaltenbreiten;
    for (const auto& b : breiten)
        spaltenbreiten << ini.leseZahl(abschnittAnmeldung, QString::fromLatin1(b.schlüssel), b.vorgabe);
    setzeSpaltenbreiten(m_grid, spaltenbreiten);

    ladeKlassen();
    setzeEinTag();
    zeigeAnzahl(QStringLiteral("Anmeldung"));
    m_main.station().setzeTimer(true);
    m_name->setFocus();
}

void TAnmeldungFRM::übernehmePoolListen()
{
    // Lists from the settings file's legacy sections stay as they are.
    if (!m_altlastNamen)
        füllen(m_name, m_main.PoolNamen, true);
    if (!m_altlastVereine)
        füllen(m_verein, m_main.PoolVereine);
}

void TAnmeldungFRM::ladeKlassen()
{
    Cursor* t = m_main.Turnier();
    // Classes and bow classes come from the tournament record's texts; without a tournament both
    // lists are emptied.
    füllen(m_klasse, t ? textZuListe(t->text(QStringLiteral("Klassen"))) : QStringList());
    füllen(m_bogen, t ? textZuListe(t->text(QStringLiteral("Bogen"))) : QStringList());
}

void TAnmeldungFRM::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    FormResize();
}

void TAnmeldungFRM::FormResize()
{
    const int W = width();
    // The name and club boxes share what is left after 500 pixels. Example: width 900 gives H =
    // 200, so name 193 and club 170 wide; below about 580 the 40-pixel minimum holds.
    const int H = (W - 500) / 2;
    const int oben = 24;
    m_name->setGeometry(m_label[0]->x(), oben, std::max(40, H - 7), 24);
    m_verein->setGeometry(m_name->geometry().right() + 1 + 3, oben, std::max(40, H - 30), 24);
    // The fixed part right of the club field takes less than the 500 pixels the rule leaves,
    // so the buttons stay inside the window at any width.
    m_klasse->setGeometry(m_verein->geometry().right() + 1 + 3, oben, 100, 24);
    m_bogen->setGeometry(m_klasse->geometry().right() + 1 + 3, oben, 100, 24);
    m_label[1]->move(m_verein->x(), m_label[0]->y());
    m_label[2]->move(m_klasse->x(), m_label[0]->y());
    m_label[3]->move(m_bogen->x(), m_label[0]->y());
    // Days sit 10 pixels right of the bow box. Day 2 has a fixed row; day 1 keeps the row the
    // constructor or setzeEinTag gave it.
    const int tagX = m_bogen->geometry().right() + 1 + 10;
    m_tag1->setGeometry(tagX, m_tag1->y(), 62, 20);
    m_tag2->setGeometry(tagX, 48, 62, 20);
    m_label[4]->move(m_tag1->x(), m_label[0]->y());
    // Offsets 83 and 156 leave 3-pixel gaps: 80 + 3, then 83 + 70 + 3.
    const int knopfX = tagX + 64;
    m_speichern->setGeometry(knopfX, oben, 80, 26);
    m_loeschen->setGeometry(knopfX + 83, oben, 70, 26);
    m_abbrechen->setGeometry(knopfX + 156, oben, 76, 26);
    // Labels are resized to their texts after the moves.
    for (QLabel* l : m_label)
        l->adjustSize();
    m_eingabe->update();
    m_grid->viewport()->update();
}

void TAnmeldungFRM::zeigeAnzahl(const QString& titel)
{
    m_main.setzeTitel(titel + QStringLiteral(" (") + QString::number(m_schütze->anzahl()) + QLatin1Char(')'));
}

void TAnmeldungFRM::folgeCursor(int zeile)
{
    // Positions outside the grid are ignored, such as -1 when the cursor stands on no record.
    if (zeile < 0 || zeile >= m_modell->rowCount())
        return;
    m_folgt = true;
    m_grid->setCurrentIndex(m_modell->index(zeile, 0));
    m_grid->selectRow(zeile);
    m_folgt = false;
    zeigeStatus();
}

void TAnmeldungFRM::zeigeStatus()
{
    // Nothing is shown for an empty cursor, so the last status text stays.
    if (m_schütze->istLeer())
        return;
    m_main.setzeStatus(QStringLiteral("Startnummer ") + m_schütze->text(QStringLiteral("ID")) + QStringLiteral(": ") +
                       m_schütze->text(QStringLiteral("Name")));
}

// On leaving the name field, the name is capitalised and looked up in the pool by exact value
// padded to the field width. The first match fills club, class and bow, the last two compared
// without case. Without a match only the capitalisation changes, and the pool's filter stays set
// afterwards.
void TAnmeldungFRM::NameExit()
{
    QString n = m_name->currentText().trimmed();
    if (n.isEmpty())
        return;
    n = GrosseAnfangsbuchstaben(n);
    m_name->setEditText(n);
    Cursor* pool = m_main.Pool();
    if (!pool || !pool->istOffen())
        return;
    pool->setzeFilter(QStringLiteral("\"Name\" = ?"), {pool->aufFeldbreite(QStringLiteral("Name"), n)});
    // A pool already filtered must re-run its query for the new value; otherwise switching the
    // filter on runs it.
    if (pool->gefiltert())
        pool->aktualisieren();
    else
        pool->setzeGefiltert(true);
    if (pool->anzahl() == 0)
        return;
    pool->erster();
    m_verein->setEditText(pool->text(QStringLiteral("Verein")));
    const int k = LetzterTreffer(einträge(m_klasse), pool->text(QStringLiteral("Klasse")), true);
    if (k >= 0)
        m_klasse->setCurrentIndex(k);
    const int b = LetzterTreffer(einträge(m_bogen), pool->text(QStringLiteral("Bogen")), true);
    if (b >= 0)
        m_bogen->setCurrentIndex(b);
}

// Checks the input, stores it, tells the station and the pool, then leaves edit mode. The box
// texts are still needed by UpdatePool, so the fields are cleared only after it.
void TAnmeldungFRM::SpeichernClick()
{
    const bool einTägig = einTag();
    if (einTägig) {
        m_tag1->setChecked(true);
        m_tag2->setChecked(false);
    }
    Anmeldung a;
    a.name = m_name->currentText();
    a.verein = m_verein->currentText();
    a.klasse = m_klasse->currentIndex() >= 0 ? m_klasse->currentText() : QString();
    a.bogen = m_bogen->currentIndex() >= 0 ? m_bogen->currentText() : QString();
    a.tag1 = m_tag1->isChecked();
    a.tag2 = m_tag2->isChecked();
    const QString fehlt = FehlendeAngabe(a);
    if (!fehlt.isEmpty()) {
        Dialoge::fehler(this, fehlt, QStringLiteral("Fehler"));
        return;
    }
    // Refreshed before the day check and the store, so the save works on the current rows.
    m_schütze->aktualisieren();
    // The no-day check applies only to new registrations; an edited one may be stored without
    // days, as an empty AnwTage.
    if (AnwTageAus(a.tag1, a.tag2) == 0 && m_bearbeitet < 0) {
        Dialoge::fehler(this, KeinTagText, QStringLiteral("Fehler"));
        return;
    }
    const int ziele = zieleGes();
    const GespeicherteAnmeldung g = SpeichereAnmeldung(*m_schütze, a, m_bearbeitet, ziele, einTägig);
    // A registration without days is not sent to the station.
    if (g.anwTage != 0)
        SendeAnStation(m_main.station(), AnmeldungsRecord(g, ziele));
    UpdatePool();

    m_name->clearEditText();
    m_verein->clearEditText();
    m_speichern->setText(QStringLiteral("Speichern"));
    m_abbrechen->hide();
    m_loeschen->hide();
    m_grid->setEnabled(true);
    m_tag1->setChecked(true);
    // Day 2 is ticked again only for two-day tournaments.
    m_tag2->setChecked(!einTägig);
    m_name->setFocus();
    m_bearbeitungsSatz = -1;
    m_bearbeitet = -1;
    // The saved row is looked up again, since its place in the sort order may have changed with
    // the new name.
    if (m_schütze->findeZeile(g.rowid))
        folgeCursor(m_schütze->nummer() - 1);
    zeigeAnzahl(QStringLiteral("Anmeldung"));
}

void TAnmeldungFRM::UpdatePool()
{
    Cursor* pool = m_main.Pool();
    if (!pool || !pool->istOffen())
        return;
    // Class and bow count only when an item is chosen, as in SpeichernClick.
    const bool neu = UpdatePoolAnmeldung(*pool, m_name->currentText(), m_verein->currentText(),
                                         m_klasse->currentIndex() >= 0 ? m_klasse->currentText() : QString(),
                                         m_bogen->currentIndex() >= 0 ? m_bogen->currentText() : QString());
    // When the pool call reports true, the typed name and club are added to the lists at their
    // sorted place.
    if (neu) {
        ergänze(m_name, m_name->currentText().trimmed());
        ergänze(m_verein, m_verein->currentText().trimmed());
    }
}

// abbrechen drops any pending change on the cursor. A cancel only shows the plural title;
// otherwise the class lists are reloaded and the one-day layout applied again.
void TAnmeldungFRM::zurücksetzen(bool alsAbbruch)
{
    m_speichern->setText(QStringLiteral("Speichern"));
    m_abbrechen->hide();
    m_loeschen->hide();
    m_name->clearEditText();
    m_verein->clearEditText();
    m_schütze->abbrechen();
    m_grid->setEnabled(true);
    m_bearbeitungsSatz = -1;
    m_bearbeitet = -1;
    m_tag1->setChecked(true);
    m_tag2->setChecked(true);
    if (alsAbbruch) {
        zeigeAnzahl(QStringLiteral("Anmeldungen"));
    } else {
        ladeKlassen();
        setzeEinTag();
        zeigeAnzahl(QStringLiteral("Anmeldung"));
    }
    m_name->setFocus();
}

void TAnmeldungFRM::AbbrechenClick()
{
    zurücksetzen(true);
}

void TAnmeldungFRM::LoeschenClick()
{
    // Refreshed first so the question and the ID refer to the row as it stands now.
    m_schütze->aktualisieren();
    if (m_schütze->istLeer())
        return;
    if (!Dialoge::frage(this,
                        QStringLiteral("Teilnehmer ") + m_schütze->text(QStringLiteral("Name")) + QStringLiteral(" wirklich löschen?"),
                        QStringLiteral("Löschen")))
        return;
    // The ID is read before the row is deleted, for the station's delete record.
    const int id = int(m_schütze->zahl(QStringLiteral("ID")));
    m_schütze->löschen();
    SendeAnStation(m_main.station(), LöschRecord(id));
    zurücksetzen(false);
}

// Enters edit mode for the current row. Its rowid is what SpeichernClick stores against, and the
// grid is disabled so the cursor cannot move meanwhile. Days come from the print flags, not from
// AnwTage.
void TAnmeldungFRM::AnmeldeGridDblClick()
{
    if (m_schütze->istLeer() || m_schütze->text(QStringLiteral("Name")).isEmpty())
        return;
    m_speichern->setText(QStringLiteral("Übernehmen"));
    m_loeschen->show();
    m_abbrechen->show();
    m_name->setEditText(NameOhneMarke(m_schütze->text(QStringLiteral("Name"))));
    m_verein->setEditText(m_schütze->text(QStringLiteral("Verein")));
    m_tag1->setChecked(m_schütze->wahr(QStringLiteral("SZ_Druck1")));
    m_tag2->setChecked(m_schütze->wahr(QStringLiteral("SZ_Druck2")));
    if (einTag()) {
        m_tag1->setChecked(true);
        m_tag2->setChecked(false);
    }
    m_grid->setEnabled(false);
    m_bearbeitungsSatz = m_schütze->nummer();
    m_bearbeitet = m_schütze->rowid();
    const QString bogen = m_schütze->text(QStringLiteral("Bogen"));
    const QString klasse = m_schütze->text(QStringLiteral("Klasse"));
    // The lists are reloaded before they are searched, so the indexes fit them. A class or bow
    // missing from the tournament's lists gives -1, and FehlendeAngabe then reports it on saving.
    ladeKlassen();
    m_bogen->setCurrentIndex(LetzterTreffer(einträge(m_bogen), bogen, false));
    m_klasse->setCurrentIndex(LetzterTreffer(einträge(m_klasse), klasse, false));
    setzeEinTag();
}

void TAnmeldungFRM::AnmeldeGridTitleClick(int spalte)
{
    // A column without a field is ignored. Otherwise the cursor switches to the index "By" plus
    // the field name, e.g. "ByVerein".
    const QString feld = m_modell->feld(spalte);
    if (feld.isEmpty())
        return;
    m_schütze->setzeIndex(QStringLiteral("By") + feld);
    m_modell->setzeHervorgehoben(spalte);
}

void TAnmeldungFRM::PopupMenu1Popup()
{
    // Without a row, both edit and delete are disabled and their plain captions restored.
    const bool leer = m_schütze->istLeer();
    m_bearbeiten1->setEnabled(!leer);
    m_l1->setEnabled(!leer);
    if (leer) {
        m_bearbeiten1->setText(QStringLiteral("Bearbeiten"));
        m_l1->setText(QStringLiteral("Löschen"));
        return;
    }
    const QString name = m_schütze->text(QStringLiteral("Name"));
    m_bearbeiten1->setText(name + QStringLiteral(" bearbeiten"));
    m_l1->setText(name + QStringLiteral(" löschen"));
}

void TAnmeldungFRM::H1Click()
{
    HistoryBearbeitenClick(m_main);
}

void TAnmeldungFRM::SchützeAfterOpen()
{
    // The three buttons follow whether there are registrations. BT_SchiessKarten is only ever
    // enabled here, never disabled.
    const bool leer = !m_schütze->istOffen() || m_schütze->anzahl() == 0;
    for (const char* n : {"BT_Kolventa", "BT_Ergebnisse", "BT_Auswertung"})
        if (QPushButton* b = m_main.knopf(QString::fromLatin1(n)))
            b->setEnabled(!leer);
    if (!leer)
        if (QPushButton* b = m_main.knopf(QStringLiteral("BT_SchiessKarten")))
            b->setEnabled(true);
}

bool TAnmeldungFRM::eventFilter(QObject* objekt, QEvent* e)
{
    // Leaving the name field runs NameExit, except when the focus only moves to the completion
    // list. The event is not consumed, so the focus change goes on.
    if (e->type() == QEvent::FocusOut && (objekt == m_name || objekt == m_name->lineEdit())) {
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
            sicher(this, [this] { NameExit(); });
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objekt, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // A scanned "$" code is not meant for this window: everything up to its Enter is dropped.
    if (m_eingabeSperre) {
        if (enter)
            m_eingabeSperre = false;
        return true;
    }
    if (k->text() == QLatin1String("$")) {
        m_eingabeSperre = true;
        return true;
    }
    // Keys in a completion list, past the "$" check, are left to the list itself.
    if (objekt == m_name->completer()->popup() || objekt == m_verein->completer()->popup())
        return false;
    if (k->key() == Qt::Key_Escape) {
        m_name->clearEditText();
        m_verein->clearEditText();
        m_name->setFocus();
        sicher(this, [this] { AbbrechenClick(); });
        return true;
    }
    const bool eingabefeld = objekt == m_name || objekt == m_verein || objekt == m_name->lineEdit() || objekt == m_verein->lineEdit();
    if (enter && eingabefeld) {
        sicher(this, [this] { SpeichernClick(); });
        return true;
    }
    // A search letter typed in the grid jumps to the next matching archer.
    if (objekt == m_grid && istSuchbuchstabe(k->text())) {
        m_schütze->findeNächsten(k->text());
        zeigeStatus();
        return true;
    }
    return QWidget::eventFilter(objekt, e);
}

void TAnmeldungFRM::closeEvent(QCloseEvent* e)
{
    IniDatei& ini = m_main.ini();
    ini.beginneStapel();
    const char* schlüssel[] = {"Name", "Verein", "Klasse", "Bogen", "AnwTage"};
    // Widths are saved in the model's column order under the same keys FormShow reads.
    for (int i = 0; i < 5; ++i)
        ini.schreibeZahl(abschnittAnmeldung, QString::fromLatin1(schlüssel[i]), m_grid->columnWidth(i));
    ini.beendeStapel();
    // Closing empties the cursor; that is no change of the registrations.
    m_schütze->disconnect(this);
    m_schütze->schließen();
    m_main.setzeTitel(QString());
    m_main.setzeStatus(QString());
    if (QPushButton* b = m_main.knopf(QStringLiteral("BT_Anmeldung")))
        b->setEnabled(true);
    // Actions that need this window are switched off again until it is shown next.
    for (const char* n : {"AlleAnwesend", "ImportDaten"})
        if (QAction* a = m_main.aktion(QString::fromLatin1(n)))
            a->setEnabled(false);
    e->accept();
}
