// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/auswertungfrm.h"

#include "core/cursor.h"
#include "core/listenfeld.h"
#include "core/offenesturnier.h"
#include "core/stationslink.h"
#include "desk/dialoge.h"
#include "desk/listendrucker.h"
#include "desk/mainfrm.h"
#include "evaluation/auswahl.h"
#include "evaluation/auswertungrpt.h"
#include "evaluation/korrekturdelegate.h"
#include "evaluation/platzierung.h"
#include "evaluation/schuetzenmodell.h"
#include "results/wertung.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Settings section under which the grid's column widths are kept.
const QString kAbschnitt = QStringLiteral("Auswertung");
const QString kPdf = QStringLiteral("PDF-Datei");

// One stored column: the model column, its key in the settings file, and the width used when no
// stored width is above 0.
struct Breite
{
    int spalte;
    const char* schlüssel;
    int vorgabe;
};
// Grid columns whose widths live in the settings file.
constexpr Breite kBreiten[] = {
    {SchuetzenModell::Name, "Name", 450},    {SchuetzenModell::Gruppe, "Gruppe", 48}, {SchuetzenModell::Klasse, "Klasse", 100},
    {SchuetzenModell::Bogen, "Bogen", 90},   {SchuetzenModell::Tag1, "Tag1", 60},     {SchuetzenModell::Tag2, "Tag2", 60},
    {SchuetzenModell::Punkte, "Punkte", 48}, {SchuetzenModell::Kill, "Kill", 50},
};

// Row numbers at the left of the grid. The view asks for the header's size after every
// re-read, and the header measures 200 of its row titles each time; the titles are the row
// numbers, so the size stays until the number of rows, the font or the style changes.
class Zeilennummern : public QHeaderView
{
public:
    explicit Zeilennummern(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        // As the view's own row header behaves.
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    // The size is measured anew only when the row count or the row height has changed. For
    // example, 120 rows keep the cached size until a re-read yields 121.
    QSize sizeHint() const override
    {
        if (m_zeilen != count() || m_höhe != defaultSectionSize()) {
            m_größe = QHeaderView::sizeHint();
            m_zeilen = count();
            m_höhe = defaultSectionSize();
        }
        return m_größe;
    }

protected:
    bool event(QEvent* e) override
    {
        // Sets the cached row count to -1, so the next sizeHint measures again with the new font
        // or style.
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange || e->type() == QEvent::Polish)
            m_zeilen = -1;
        return QHeaderView::event(e);
    }

private:
    // Mutable, because the cache is filled inside the const sizeHint.
    mutable QSize m_größe;
    mutable int m_zeilen = -1;
    mutable int m_höhe = -1;
};

QLabel* überschrift(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
} // namespace

// Throws if no tournament database is open. Opens the main window's tournament and archer cursors
// if they are closed.
TAuswertungFRM::TAuswertungFRM(TMainFRM& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    setObjectName(QStringLiteral("TAuswertungFRM"));
    setWindowTitle(QStringLiteral("Auswertung"));
    if (!m_main.DBTurnier() || !m_main.DBTurnier()->istOffen())
        throw DatenbankFehler(QStringLiteral("Es ist kein Turnier geöffnet."));
    if (!m_main.Turnier()->istOffen())
        m_main.Turnier()->öffnen();
    if (!m_main.Schütze()->istOffen())
        m_main.Schütze()->öffnen();

    // A cursor of its own on the archer table. Filter and order change here without moving the
    // main window's cursor.
    m_schütze = std::make_unique<Cursor>(*m_main.DBTurnier(), QStringLiteral("Schütze"));
    m_rpt = std::make_unique<TAuswertungRPT>(*m_main.DBTurnier());
    // The main window's archers are in memory: the own cursor starts from them, and the
    // filter picks its rows by id (the unfiltered rows stay at hand for the points overview).
    // Otherwise order and filter come before opening, so the archers are read and sorted once.
    const bool ausDemSpeicher = m_main.Schütze()->zustand() == Cursor::Zustand::Lesen;
    // Starts from the main window's cursor state. Index, filter and filtering are then set on top
    // of that state.
    if (ausDemSpeicher)
        m_schütze->öffnenWie(*m_main.Schütze());
    m_schütze->setzeIndex(QStringLiteral("ByName"));
    // Only archers with "AnwTage" above 0 are listed.
    m_schütze->setzeFilter(QStringLiteral("\"AnwTage\" > 0"));
    m_schütze->setzeGefiltert(true);
    if (!ausDemSpeicher)
        m_schütze->öffnen();
    // The report's table opens when a list is first drawn or printed, with that list's
    // filter and order, so that it is read once and only when needed.

    baueOberfläche();
    // A score sent from a phone shows at once, unless a correction is open (see liesNeu).
    m_nachholen = new QTimer(this);
    m_nachholen->setSingleShot(true);
    m_nachholen->setInterval(300);
    connect(m_nachholen, &QTimer::timeout, this, &TAuswertungFRM::liesNeu);
    // Changes whose origin is Herkunft::Tisch are skipped. Every other change is noted in
    // m_herkunft and read in at once through liesNeu.
    connect(&m_main.offenesTurnier(), &OffenesTurnier::geaendert, this, [this](const Aenderung& a) {
        if (a.herkunft == Herkunft::Tisch)
            return;
        m_herkunft.merke(a);
        liesNeu();
    });
    m_main.setzeTitel(QStringLiteral("Auswertung"));
    // Needs the grid from baueOberfläche, which ran before.
    setzeSpaltenbreiten();

    m_rpt->kopf.überschrift = QStringLiteral("Punkteübersicht ") + turnierName();
    m_rpt->kopf.klassen.clear();
    // Puts the cursor on its first archer.
    m_schütze->erster();
}

TAuswertungFRM::~TAuswertungFRM()
{
    // The cursor goes first among the members; the grid's reactions must not reach it
    // while it is being torn down.
    disconnect(m_modell, nullptr, this, nullptr);
    if (m_grid && m_grid->selectionModel())
        disconnect(m_grid->selectionModel(), nullptr, this, nullptr);
}

void TAuswertungFRM::baueOberfläche()
{
    // Left, a button panel 180 px wide. Right, the grid and the preview share the rest; the other
    // methods keep one of the two hidden.
    auto* haupt = new QHBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);

    auto* links = new QWidget(this);
    links->setObjectName(QStringLiteral("Panel1"));
    links->setFixedWidth(180);
    auto* spalte = new QVBoxLayout(links);
    spalte->setContentsMargins(8, 8, 8, 8);

    auto* übersicht = new QPushButton(QStringLiteral("Punkteübersicht"), links);
    übersicht->setObjectName(QStringLiteral("BT_Punkteuebersicht"));
    spalte->addWidget(übersicht);
    spalte->addSpacing(12);
    spalte->addWidget(überschrift(QStringLiteral("Auswerten:"), links));
    m_klasse = new QComboBox(links);
    m_klasse->setObjectName(QStringLiteral("Klasse"));
    m_klasse->setAccessibleName(QStringLiteral("Schützenklasse"));
    spalte->addWidget(m_klasse);
    m_bogen = new QComboBox(links);
    m_bogen->setObjectName(QStringLiteral("Bogen"));
    m_bogen->setAccessibleName(QStringLiteral("Bogenklasse"));
    spalte->addWidget(m_bogen);
    m_vorschau = new QPushButton(QStringLiteral("Vorschau"), links);
    m_vorschau->setObjectName(QStringLiteral("BT_Vorschau"));
    spalte->addWidget(m_vorschau);
    spalte->addSpacing(12);
    auto* druckerLabel = überschrift(QStringLiteral("Drucker:"), links);
    spalte->addWidget(druckerLabel);
    m_drucker = new QComboBox(links);
    m_drucker->setObjectName(QStringLiteral("Drucker"));
    druckerLabel->setBuddy(m_drucker);
    spalte->addWidget(m_drucker);
    auto* drucken = new QPushButton(QStringLiteral("Drucken"), links);
    drucken->setObjectName(QStringLiteral("BT_Drucken"));
    spalte->addWidget(drucken);
    auto* alleListen = new QPushButton(QStringLiteral("Alle Listen drucken..."), links);
    alleListen->setObjectName(QStringLiteral("BT_AlleListen"));
    spalte->addWidget(alleListen);
    auto* exportieren = new QPushButton(QStringLiteral("Ergebnisse exportieren..."), links);
    exportieren->setObjectName(QStringLiteral("BT_Exportieren"));
    spalte->addWidget(exportieren);
    spalte->addSpacing(12);
    spalte->addWidget(überschrift(QStringLiteral("Scheibenschoner:"), links));
    auto* schoner = new QPushButton(QStringLiteral("Scheibenschonerliste"), links);
    schoner->setObjectName(QStringLiteral("BT_Scheibenschoner"));
    spalte->addWidget(schoner);
    spalte->addStretch(1);

    auto* seiten = new QHBoxLayout;
    m_seiteLabel = new QLabel(QStringLiteral("Seite:"), links);
    m_seite = new QSpinBox(links);
    m_seite->setObjectName(QStringLiteral("Seite"));
    m_seite->setMinimum(1);
    m_seite->setMaximum(1);
    // The page number can then be changed only by the spin arrows and keys, not by typing.
    if (auto* feld = m_seite->findChild<QLineEdit*>())
        feld->setReadOnly(true);
    m_seiteLabel->setBuddy(m_seite);
    m_vonLabel = new QLabel(QStringLiteral("von 1"), links);
    m_vonLabel->setObjectName(QStringLiteral("SeitenVon"));
    seiten->addWidget(m_seiteLabel);
    seiten->addWidget(m_seite);
    seiten->addWidget(m_vonLabel);
    spalte->addLayout(seiten);
    // The page controls are shown only while the preview is up.
    for (QWidget* w : {static_cast<QWidget*>(m_seiteLabel), static_cast<QWidget*>(m_seite), static_cast<QWidget*>(m_vonLabel)})
        w->hide();
    haupt->addWidget(links);

    // The model shows m_schütze. Edited values are handed to speichereKorrektur through the
    // callback.
    m_modell = new SchuetzenModell(*m_schütze, this);
    m_modell->setzeSpeichern(
        [this](int zeile, const QString& feld, const QVariant& wert) { return speichereKorrektur(zeile, feld, wert); });
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setAccessibleName(QStringLiteral("Schützen"));
    // The caching row-number header replaces the view's own. Rows are 22 px high.
    m_grid->setVerticalHeader(new Zeilennummern(m_grid));
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->setModel(m_modell);
    m_delegate = new KorrekturDelegate(m_grid);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No edit trigger, so edits start only from the popup's actions through korrigiere.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->horizontalHeader()->setSectionsMovable(false);
    m_grid->horizontalHeader()->setHighlightSections(false);
    QPalette pal = m_grid->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    // Set for both active and inactive groups, so the selection stays blue on yellow when the grid
    // loses focus.
    for (auto gruppe : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(gruppe, QPalette::Highlight, Qt::blue);
        pal.setColor(gruppe, QPalette::HighlightedText, Qt::yellow);
    }
    m_grid->setPalette(pal);
    // These columns start hidden. AuswertungChange shows the place column, and the points overview
    // and target-saver list hide it again.
    m_grid->setColumnHidden(SchuetzenModell::Platz, true);
    m_grid->setColumnHidden(SchuetzenModell::Verein, true);
    m_grid->setColumnHidden(SchuetzenModell::Wertung, true);
    // This window's eventFilter sees the events of both the grid and its viewport.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    haupt->addWidget(m_grid, 1);

    // A4 at high resolution. The preview lays out its pages on this printer.
    m_vorschauDrucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_vorschauDrucker->setPageSize(QPageSize(QPageSize::A4));
    m_preview = new QPrintPreviewWidget(m_vorschauDrucker.get(), this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->hide();
    haupt->addWidget(m_preview, 1);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    auto* kill = m_popup->addAction(QStringLiteral("Killtreffer bearbeiten"));
    kill->setObjectName(QStringLiteral("KillBearbeiten"));
    auto* tag1 = m_popup->addAction(QStringLiteral("Punkte Tag 1 bearbeiten"));
    tag1->setObjectName(QStringLiteral("Tag1Bearbeiten"));
    auto* tag2 = m_popup->addAction(QStringLiteral("Punkte Tag 2 bearbeiten"));
    tag2->setObjectName(QStringLiteral("Tag2Bearbeiten"));

    connect(übersicht, &QPushButton::clicked, this, &TAuswertungFRM::PunkteübersichtClick);
    connect(m_vorschau, &QPushButton::clicked, this, &TAuswertungFRM::VorschauClick);
    connect(drucken, &QPushButton::clicked, this, &TAuswertungFRM::DruckenClick);
    connect(alleListen, &QPushButton::clicked, this, &TAuswertungFRM::AlleListenClick);
    connect(exportieren, &QPushButton::clicked, this, &TAuswertungFRM::ExportierenClick);
    connect(schoner, &QPushButton::clicked, this, &TAuswertungFRM::ScheibenschonerClick);
    connect(m_klasse, &QComboBox::currentIndexChanged, this, &TAuswertungFRM::AuswertungChange);
    connect(m_bogen, &QComboBox::currentIndexChanged, this, &TAuswertungFRM::AuswertungChange);
    // The page spin box drives the preview's current page.
    connect(m_seite, &QSpinBox::valueChanged, m_preview, &QPrintPreviewWidget::setCurrentPage);
    // The preview asks for its pages here. The report's table is opened only at this point if it
    // is still closed.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        if (!m_rpt->Schütze().istOffen())
            m_rpt->Schütze().öffnen();
        m_rpt->male(*p);
    });
    connect(kill, &QAction::triggered, this, [this] { korrigiere(SchuetzenModell::Kill); });
    connect(tag1, &QAction::triggered, this, [this] { korrigiere(SchuetzenModell::Tag1); });
    connect(tag2, &QAction::triggered, this, [this] { korrigiere(SchuetzenModell::Tag2); });
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { zeigePopup(m_grid->viewport()->mapToGlobal(p)); });
    // A double click opens the popup at the mouse position, not at the cell.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { zeigePopup(QCursor::pos()); });
    connect(m_delegate, &KorrekturDelegate::rechnerGewuenscht, this, &TAuswertungFRM::RechnerClick);
    // Queued, so EingabeEnde runs from the event loop after the delegate's signal has returned.
    connect(m_delegate, &KorrekturDelegate::eingabeFertig, this, &TAuswertungFRM::EingabeEnde, Qt::QueuedConnection);
    // Grid row r corresponds to cursor record r + 1. The cursor moves only when it stands on
    // another record.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& aktuell) {
        if (aktuell.isValid() && m_schütze->nummer() != aktuell.row() + 1)
            m_schütze->gehezu(aktuell.row() + 1);
        zeigeArcherInStatus();
    });
    // Keeps the last positive width per column. A hidden column, at width 0, keeps its earlier
    // width for saving.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int spalte, int, int neu) {
        if (neu > 0 && spalte >= 0 && spalte < int(m_breiten.size()))
            m_breiten[std::size_t(spalte)] = neu;
    });
    // After a reset, the grid selects the cursor's current archer again in the Name column.
    connect(m_modell, &QAbstractItemModel::modelReset, this, [this] {
        if (m_schütze->nummer() > 0)
            m_grid->setCurrentIndex(m_modell->index(m_schütze->nummer() - 1, SchuetzenModell::Name));
    });
}

int TAuswertungFRM::dauer() const
{
    // The tournament's "Dauer" field as a whole number.
    return int(m_main.Turnier()->zahl(QStringLiteral("Dauer")));
}

QString TAuswertungFRM::turnierName() const
{
    return m_main.Turnier()->text(QStringLiteral("Name"));
}

bool TAuswertungFRM::vorschauSichtbar() const
{
    // Uses isHidden, not isVisible, so the answer is right even while the window itself is not on
    // screen.
    return !m_preview->isHidden();
}

void TAuswertungFRM::setzeSpaltenbreiten()
{
    const IniDatei& ini = m_main.ini();
    for (const Breite& b : kBreiten) {
        // A stored width of 0 or below falls back to the column's default.
        const int w = ini.leseZahl(kAbschnitt, QString::fromLatin1(b.schlüssel), b.vorgabe);
        m_breiten[std::size_t(b.spalte)] = w > 0 ? w : b.vorgabe;
        m_grid->setColumnWidth(b.spalte, m_breiten[std::size_t(b.spalte)]);
    }
}

void TAuswertungFRM::speichereSpaltenbreiten()
{
    IniDatei& ini = m_main.ini();
    // All widths are written between beginneStapel and beendeStapel as one batch.
    ini.beginneStapel();
    for (const Breite& b : kBreiten)
        ini.schreibeZahl(kAbschnitt, QString::fromLatin1(b.schlüssel), m_breiten[std::size_t(b.spalte)]);
    ini.beendeStapel();
}

void TAuswertungFRM::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The flag lets several show events before the timer fires queue FormActivate only once. It is
    // cleared after FormActivate has run.
    if (!m_aktiviert) {
        m_aktiviert = true;
        // Let the frame finish showing the window first, as an activation would.
        QTimer::singleShot(0, this, [this] {
            FormActivate();
            m_aktiviert = false;
        });
    }
}

void TAuswertungFRM::closeEvent(QCloseEvent* e)
{
    // Widths are saved first. Then the preview is hidden, and the main window's title and status
    // message are cleared.
    speichereSpaltenbreiten();
    m_preview->hide();
    m_main.setzeTitel(QString());
    m_main.statusBar()->clearMessage();
    QWidget::closeEvent(e);
}

void TAuswertungFRM::FormActivate()
{
    if (!m_schütze->istOffen())
        m_schütze->öffnen();

    {
        // The signal blocker keeps refilling the list from reporting index changes.
        const QSignalBlocker still(m_drucker);
        m_drucker->clear();
        m_drucker->addItems(QPrinterInfo::availablePrinterNames());
        m_drucker->addItem(kPdf);
        const int standard = m_drucker->findText(QPrinterInfo::defaultPrinterName());
        // Picks the system's default printer. Without one, it picks the last entry, which is the
        // PDF entry added just above.
        m_drucker->setCurrentIndex(standard >= 0 ? standard : m_drucker->count() - 1);
    }

    // One-day tournaments do not show the day 2 column.
    m_grid->setColumnHidden(SchuetzenModell::Tag2, dauer() == 1);
    m_main.Turnier()->aktualisieren();
    m_schütze->aktualisieren();
    m_rpt->kopf.verein = m_main.Turnier()->text(QStringLiteral("Veranstalter"));
    m_rpt->kopf.tage = dauer() != 1;

    {
        // The signal blockers keep clearing and refilling the lists from triggering
        // AuswertungChange.
        const QSignalBlocker a(m_klasse), b(m_bogen);
        m_klasse->clear();
        m_bogen->clear();
        m_klasse->addItem(kAlle);
        m_klasse->addItems(textZuListe(m_main.Turnier()->text(QStringLiteral("Klassen"))));
        m_bogen->addItem(kAlle);
        m_bogen->addItems(textZuListe(m_main.Turnier()->text(QStringLiteral("Bogen"))));
    }

    // The points overview right after empties every place again: the numbering runs with its
    // status and progress, but writes no place that would only be emptied.
    nummeriere(Plätze::nurZählen);
    PunkteübersichtClick();

    // After saving or moving, the cursor's reactions call zurZeilenwahl. New rows are cancelled at
    // once, and wendeWertungAn runs before each save.
    m_schütze->reaktionen.nachSpeichern = [this](Cursor&) { zurZeilenwahl(); };
    m_schütze->reaktionen.nachBlättern = [this](Cursor&) { zurZeilenwahl(); };
    // The grid cannot append archers.
    m_schütze->reaktionen.nachEinfügen = [](Cursor& c) { c.abbrechen(); };
    m_schütze->reaktionen.vorSpeichern = [](Cursor& c) { wendeWertungAn(c); };
}

void TAuswertungFRM::UpdateRecords()
{
    // Unlike FormActivate's counting pass, this pass writes the places.
    nummeriere(Plätze::schreiben);
}

void TAuswertungFRM::nummeriere(Plätze plätze)
{
    // Text and bar follow every archer, but the screen shows at most one frame per 15 ms:
    // they are handed to the status bar that often, and at once for the first and last step.
    struct
    {
        QString text;
        int position = 0, maximum = 1;
    } stand;
    QElapsedTimer seitAnzeige;
    // Sofort forces an update. Otherwise an update within 15 ms of the last one is skipped and
    // only the latest values are kept in stand.
    const auto zeige = [this, &stand, &seitAnzeige](bool sofort) {
        if (!sofort && seitAnzeige.isValid() && seitAnzeige.elapsed() < 15)
            return;
        m_main.setzeStatus(stand.text);
        // The maximum is at least 1, so a maximum of 0 still gives the bar a range.
        m_main.Fortschritt()->setMaximum(std::max(1, stand.maximum));
        m_main.Fortschritt()->setValue(stand.position);
        seitAnzeige.start();
    };
    Platzrückmeldung r;
    r.status = [&stand, &zeige](const QString& t) {
        stand.text = t;
        // An empty text, the end of the numbering, is shown at once, so the status line is cleared
        // without delay.
        zeige(t.isEmpty());
    };
    r.balken = [&stand, &zeige](int position, int maximum) {
        stand.position = position;
        stand.maximum = maximum;
        // Positions 0 and 1 are shown at once, so the bar starts visibly.
        zeige(position <= 1);
    };
    // The model is paused while the records are numbered. It resumes on both paths; on an error,
    // the status and bar are also cleared and the exception is passed on.
    m_modell->anhalten();
    try {
        ::UpdateRecords(*m_schütze, m_main.station(), r, plätze);
    } catch (...) {
        m_modell->fortsetzen();
        m_main.setzeStatus(QString());
        m_main.Fortschritt()->setValue(0);
        throw;
    }
    m_modell->fortsetzen();
    // The grid is shown and then hidden again if the preview is up, so only one of the two is
    // visible.
    m_grid->show();
    if (vorschauSichtbar())
        m_grid->hide();
}

void TAuswertungFRM::setzeTitel(const QString& inhalt)
{
    // The title's word follows the preview: "Vorschau (…)" while it is up, "Auswertung (…)"
    // otherwise.
    m_titel = auswertungsTitel(vorschauSichtbar(), inhalt);
    m_main.setzeTitel(m_titel);
}

void TAuswertungFRM::gleicheBerichtAn()
{
    // Each step that changes nothing is left out: a new order sorts every row again.
    Cursor& r = m_rpt->Schütze();
    // The filter is always copied. Index and filtering are set only when they differ.
    r.setzeFilter(m_schütze->filter(), m_schütze->filterWerte());
    if (r.index() != m_schütze->index())
        r.setzeIndex(m_schütze->index());
    if (r.gefiltert() != m_schütze->gefiltert())
        r.setzeGefiltert(m_schütze->gefiltert());
    // A closed report table is read when the list is drawn or printed.
    if (r.istOffen())
        r.aktualisieren();
}

// An open report table is refreshed. A closed one is opened.
void TAuswertungFRM::liesBericht()
{
    Cursor& r = m_rpt->Schütze();
    if (r.istOffen())
        r.aktualisieren();
    else
        r.öffnen();
}

void TAuswertungFRM::AuswertungChange()
{
    // Leaves the target-saver list, resets the page limit, and sets the page back to 1 without
    // signalling the preview.
    m_schonerListe = false;
    m_rpt->kopf.seitenBis = 0;
    {
        const QSignalBlocker still(m_seite);
        m_seite->setValue(1);
    }
    const QString klasse = m_klasse->currentText();
    const QString bogen = m_bogen->currentText();
    const Auswahlfilter f = klassenFilter(klasse, bogen);
    // Filter before order: the rows of the class are picked first, and only they are sorted.
    m_schütze->setzeFilter(f.ausdruck, f.werte);
    m_schütze->setzeGefiltert(true);
    m_schütze->setzeIndex(QStringLiteral("ByWertung"));
    // For example, "U18 Compound". With "Alle" in both lists it reads "Alle Alle".
    setzeTitel(klasse + QLatin1Char(' ') + bogen);
    gleicheBerichtAn();
    m_rpt->kopf.klassen = klassenZeile(klasse, bogen);

    // Places are written for the filtered, ranked rows before the report reads them.
    UpdateRecords();
    liesBericht();

    // A class list shows places, in a column 50 px wide.
    m_grid->setColumnHidden(SchuetzenModell::Platz, false);
    m_grid->setColumnWidth(SchuetzenModell::Platz, 50);
    m_rpt->kopf.überschrift = QStringLiteral("Ergebnis ") + turnierName();
    m_rpt->kopf.tage = dauer() != 1;
    m_rpt->kopf.platzUndKill = true;
    // The list is redrawn at once only while the preview is up.
    if (vorschauSichtbar()) {
        m_grid->hide();
        UpdatePreview();
    }
}

void TAuswertungFRM::PunkteübersichtClick()
{
    if (!m_schütze->istOffen())
        m_schütze->öffnen();
    m_schonerListe = false;
    m_rpt->kopf.seitenBis = 0;
    // The model is paused while order and filtering change and places are emptied. An exception
    // resumes it and is passed on.
    m_modell->anhalten();
    {
        // The signal blockers keep setting "Alle" from running AuswertungChange.
        const QSignalBlocker a(m_klasse), b(m_bogen);
        m_klasse->setCurrentIndex(m_klasse->findText(kAlle));
        m_bogen->setCurrentIndex(m_bogen->findText(kAlle));
    }
    try {
        if (m_schütze->index() != QStringLiteral("ByName"))
            m_schütze->setzeIndex(QStringLiteral("ByName"));
        m_schütze->setzeGefiltert(false);
        // Empties the places of all archers, now unfiltered.
        leerePlätze(*m_schütze);
        // After emptying, so that the report reads the rows once.
        gleicheBerichtAn();
        m_rpt->kopf.überschrift = QStringLiteral("Punkteübersicht ") + turnierName();
        m_rpt->kopf.klassen.clear();
        m_rpt->kopf.platzUndKill = false;
        m_rpt->kopf.tage = dauer() != 1;
    } catch (...) {
        m_modell->fortsetzen();
        throw;
    }
    m_modell->fortsetzen();
    m_schütze->aktualisieren();
    if (m_rpt->Schütze().istOffen())
        m_rpt->Schütze().aktualisieren();
    m_grid->setColumnHidden(SchuetzenModell::Platz, true);
    setzeTitel(QStringLiteral("Punkteübersicht"));
    UpdatePreview();
}

void TAuswertungFRM::ScheibenschonerClick()
{
    {
        const QSignalBlocker a(m_klasse), b(m_bogen);
        // Index -1 leaves both lists blank, since this list is not tied to a class.
        m_klasse->setCurrentIndex(-1);
        m_bogen->setCurrentIndex(-1);
    }
    m_schonerListe = true;
    // Ordered by the "BySchoner" index, filtered by the day condition from schonerFilter.
    m_schütze->setzeIndex(QStringLiteral("BySchoner"));
    const Auswahlfilter f = schonerFilter(dauer());
    m_schütze->setzeFilter(f.ausdruck, f.werte);
    m_schütze->setzeGefiltert(true);
    m_rpt->kopf.überschrift = QStringLiteral("Scheibenschoner ") + turnierName();
    m_rpt->kopf.klassen.clear();
    m_rpt->kopf.platzUndKill = false;
    m_rpt->kopf.tage = dauer() != 1;
    m_rpt->kopf.seitenBis = 1;
    m_main.Turnier()->aktualisieren();
    m_schütze->aktualisieren();
    m_grid->setColumnHidden(SchuetzenModell::Platz, true);
    setzeTitel(QStringLiteral("Scheibenschonerliste"));
    gleicheBerichtAn();
    // The report title takes the heading, as DruckenClick also does.
    m_rpt->titel = m_rpt->kopf.überschrift;
    UpdatePreview();
    // The page controls are limited to one page for this list, whatever count the preview drew.
    m_seite->setMaximum(1);
    m_vonLabel->setText(QStringLiteral("von 1"));
}

void TAuswertungFRM::UpdatePreview()
{
    // Drawing every page of a long list takes a while, and nobody sees the pages while the
    // grid is shown: they are drawn when the preview comes up.
    if (vorschauSichtbar())
        zeichneVorschau();
}

void TAuswertungFRM::zeichneVorschau()
{
    // The report table is read, the preview is redrawn through paintRequested, and at least one
    // page is reported.
    liesBericht();
    m_preview->updatePreview();
    const int seiten = std::max(1, m_preview->pageCount());
    m_vonLabel->setText(QStringLiteral("von ") + QString::number(seiten));
    m_seite->setMaximum(seiten);
    // The whole page is fitted into the preview's area.
    m_preview->fitInView();
}

void TAuswertungFRM::VorschauClick()
{
    if (vorschauSichtbar()) {
        for (QWidget* w : {static_cast<QWidget*>(m_seiteLabel), static_cast<QWidget*>(m_seite), static_cast<QWidget*>(m_vonLabel)})
            w->hide();
        // Only the word is swapped, so the class part of the title stays.
        m_titel.replace(QStringLiteral("Vorschau"), QStringLiteral("Auswertung"));
        m_vorschau->setText(QStringLiteral("Vorschau"));
        m_preview->hide();
        m_grid->show();
    } else {
        zeichneVorschau();
        for (QWidget* w : {static_cast<QWidget*>(m_seiteLabel), static_cast<QWidget*>(m_seite), static_cast<QWidget*>(m_vonLabel)})
            w->show();
        m_titel.replace(QStringLiteral("Auswertung"), QStringLiteral("Vorschau"));
        m_vorschau->setText(QStringLiteral("Vorschau schließen"));
        m_preview->show();
        m_grid->hide();
        // For the target-saver list, the page controls are limited to one page, as in
        // ScheibenschonerClick.
        if (m_schonerListe) {
            m_seite->setMaximum(1);
            m_vonLabel->setText(QStringLiteral("von 1"));
        }
    }
    m_main.setzeTitel(m_titel);
    // Lays out the swap of grid and preview at once, not later from the event loop.
    layout()->activate();
}

void TAuswertungFRM::DruckenClick()
{
    // Prints under the current heading. The suggested file name gets the same character
    // replacement as dateiname.
    m_rpt->titel = m_rpt->kopf.überschrift;
    const QString ziel = m_drucker->currentText();
    QString vorschlag = m_rpt->titel;
    vorschlag.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    std::unique_ptr<QPrinter> drucker = listenDrucker(this, ziel, vorschlag, m_main.zustand.TurnierDatei);
    // A null printer means the choice was cancelled, and nothing is printed.
    if (!drucker)
        return;
    drucker->setDocName(m_rpt->titel);
    drucker->setCreator(QStringLiteral("3D-Vendrel"));
    StationsTimerPause pause(m_main.station());
    liesBericht();
    // male answers false when printing fails. That failure is reported under the printer's name,
    // or the PDF entry if the target is empty.
    if (!m_rpt->male(*drucker))
        Dialoge::fehler(this, QStringLiteral("Drucken auf \"%1\" ist fehlgeschlagen.").arg(ziel.isEmpty() ? kPdf : ziel));
}
