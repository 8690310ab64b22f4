// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ergebnisfrm.h"

#include "core/cursor.h"
#include "core/offenesturnier.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "results/ergebnisgitter.h"
#include "results/fehlendekartenfrm.h"
#include "results/festgehalten.h"
#include "results/rechnerfrm.h"
#include "results/schuetzemodell.h"
#include "results/telefoneingabenfrm.h"
#include "results/wertung.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace Ergebnis;

namespace {
// A push button whose caption wraps onto a second line in the narrow left panel.
class Zeilenknopf : public QPushButton
{
public:
    using QPushButton::QPushButton;

    // The height comes from the caption's wrapped bounding box at the current width minus 12 px of
    // margin, plus 14 px of padding, and is at least 36. The width is left to QPushButton.
    QSize sizeHint() const override
    {
        const QRect r =
            fontMetrics().boundingRect(QRect(0, 0, std::max(40, width() - 12), 1000), Qt::AlignCenter | Qt::TextWordWrap, text());
        return {QPushButton::sizeHint().width(), std::max(36, r.height() + 14)};
    }
    bool hasHeightForWidth() const override { return true; }
    // Lets the layout give the button more height when its caption wraps at width w. The formula
    // matches sizeHint(); the text width is kept at 40 or more.
    int heightForWidth(int w) const override
    {
        const QRect r = fontMetrics().boundingRect(QRect(0, 0, std::max(40, w - 12), 1000), Qt::AlignCenter | Qt::TextWordWrap, text());
        return std::max(36, r.height() + 14);
    }

protected:
    // The style draws the button with an empty caption. The caption is then drawn wrapped inside a
    // 6/2 px margin, in the disabled colour when the button is disabled.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionButton o;
        initStyleOption(&o);
        o.text.clear();
        p.drawControl(QStyle::CE_PushButton, o);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(rect().adjusted(6, 2, -6, -2), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

// The ini section holding the column widths.
const QString abschnitt = QStringLiteral("Ergebnis");

// Set through setzeStimmenFabrik() and read when speech starts; while it is empty, a
// QtSprachausgabe is made.
TErgebnisFRM::StimmenFabrik& stimmenFabrik()
{
    static TErgebnisFRM::StimmenFabrik f;
    return f;
}
} // namespace

void TErgebnisFRM::setzeStimmenFabrik(StimmenFabrik fabrik)
{
    stimmenFabrik() = std::move(fabrik);
}

// One width per column, zero until leseSpaltenbreiten() reads them.
TErgebnisFRM::TErgebnisFRM(TMainFRM& main, QWidget* parent) : QWidget(parent), m_main(main), m_breiten(AnzahlSpalten, 0)
{
    setObjectName(QStringLiteral("TErgebnisFRM"));
    setWindowTitle(QStringLiteral("Ergebnisse"));
    // Gives the timestamps that m_leser needs for each keystroke.
    m_uhr.start();

    // The tournament's tables must be open; the window then works through its own cursor.
    if (!m_main.DBTurnier() || !m_main.DBTurnier()->istOffen())
        throw DatenbankFehler(QStringLiteral("Es ist kein Turnier geöffnet."));
    if (m_main.Turnier() && !m_main.Turnier()->istOffen())
        m_main.Turnier()->öffnen();
    if (m_main.Schütze() && !m_main.Schütze()->istOffen())
        m_main.Schütze()->öffnen();
    // Without a tournament cursor the window counts as one-day.
    m_dauer = m_main.Turnier() ? int(m_main.Turnier()->zahl(QStringLiteral("Dauer"))) : 1;

    // The window's own cursor. Before a post it computes the results, it cancels any insert, and
    // after a move it picks the archer's day column.
    m_schütze = new Cursor(*m_main.DBTurnier(), QStringLiteral("Schütze"), this);
    m_schütze->reaktionen.vorSpeichern = [this](Cursor& s) { SchützeBeforePost(s); };
    m_schütze->reaktionen.nachEinfügen = [](Cursor& s) { s.abbrechen(); }; // no new rows from here
    m_schütze->reaktionen.nachBlättern = [this](Cursor&) { SchützeAfterScroll(); };
    // The main window's archers are in memory: the window starts from them and reads only
    // what was written since.
    if (m_main.Schütze() && m_main.Schütze()->istOffen() && m_main.Schütze()->zustand() == Cursor::Zustand::Lesen) {
        // Takes over the main window's rows, then clears the filter and sorts by group.
        m_schütze->öffnenWie(*m_main.Schütze());
        m_schütze->setzeFilter(QString());
        m_schütze->setzeIndex(QStringLiteral("ByGruppe"));
        m_schütze->setzeGefiltert(false);
        m_schütze->erster();
    } else {
        m_schütze->setzeIndex(QStringLiteral("ByGruppe"));
        m_schütze->öffnen();
    }
    // Opened only when needed, in alleSchützen().
    m_alle = new Cursor(*m_main.DBTurnier(), QStringLiteral("Schütze"), this);

    if (m_main.zustand.QVXModus) {
        // Starting the speech service can take seconds: the window shows first.
        QTimer::singleShot(0, this, [this] {
            // The check keeps a second service from being made if one already exists.
            if (!m_stimme)
                m_stimme = stimmenFabrik() ? stimmenFabrik()() : std::make_unique<QtSprachausgabe>();
        });
    }

    auto* außen = new QVBoxLayout(this);
    außen->setContentsMargins(0, 0, 0, 0);
    außen->setSpacing(0);
    auto* haupt = new QHBoxLayout;
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    außen->addLayout(haupt, 1);

    m_panel2 = new QWidget(this);
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    // The panel has a fixed width of 190 px, which is why its buttons wrap their captions.
    m_panel2->setFixedWidth(190);
    auto* links = new QVBoxLayout(m_panel2);
    links->setContentsMargins(6, 6, 6, 6);
    auto knopf = [this, links](const QString& name, const QString& text) {
        auto* b = new Zeilenknopf(text, m_panel2);
        b->setObjectName(name);
        b->setMinimumHeight(36);
        links->addWidget(b);
        return b;
    };
    auto* b1 = knopf(QStringLiteral("Button1"), QStringLiteral("Alle"));
    b1->setToolTip(QStringLiteral("Alle Schützen"));
    auto* b2 = knopf(QStringLiteral("Button2"), QStringLiteral("Alle in Gruppen eingeteilte Schützen"));
    auto* b3 = knopf(QStringLiteral("Button3"), QStringLiteral("Nur Schützen ohne Punkte"));
    connect(b1, &QPushButton::clicked, this, &TErgebnisFRM::Button1Click);
    connect(b2, &QPushButton::clicked, this, &TErgebnisFRM::Button2Click);
    connect(b3, &QPushButton::clicked, this, &TErgebnisFRM::Button3Click);
    auto* label = new QLabel(QStringLiteral("Gruppe:"), m_panel2);
    label->setObjectName(QStringLiteral("LGruppe"));
    label->setStyleSheet(QStringLiteral("QLabel { background-color: teal; color: white; font-weight: bold; padding: 3px; }"));
    links->addSpacing(8);
    links->addWidget(label);
    m_gruppen = new QComboBox(m_panel2);
    m_gruppen->setObjectName(QStringLiteral("Gruppen"));
    m_gruppen->setPlaceholderText(QStringLiteral("Alle"));
    m_gruppen->setMaxVisibleItems(20);
    label->setBuddy(m_gruppen);
    links->addWidget(m_gruppen);
    links->addSpacing(8);
    // The working day of a two-day tournament: which day column Enter and the scanner pick.
    auto* tagLabel = new QLabel(QStringLiteral("Arbeitstag:"), m_panel2);
    tagLabel->setObjectName(QStringLiteral("LArbeitstag"));
    tagLabel->setStyleSheet(label->styleSheet());
    m_arbeitstag = new QComboBox(m_panel2);
    m_arbeitstag->setObjectName(QStringLiteral("CB_Arbeitstag"));
    m_arbeitstag->setAccessibleName(QStringLiteral("Arbeitstag"));
    m_arbeitstag->addItems({QStringLiteral("Tag 1"), QStringLiteral("Tag 2")});
    tagLabel->setBuddy(m_arbeitstag);
    links->addWidget(tagLabel);
    links->addWidget(m_arbeitstag);
    // The day widgets appear only for two-day tournaments; combo index 0 or 1 stands for day 1 or
    // 2.
    tagLabel->setVisible(zweiTage());
    m_arbeitstag->setVisible(zweiTage());
    m_arbeitstag->setCurrentIndex(arbeitsTag() - 1);
    // activated fires only on user choice. The main window's change signal comes back through
    // arbeitstagGewechselt, whose setCurrentIndex does not fire activated, so the two do not loop.
    connect(m_arbeitstag, &QComboBox::activated, this, [this](int i) { m_main.setzeArbeitstag(i + 1); });
    connect(&m_main, &TMainFRM::arbeitstagGeaendert, this, &TErgebnisFRM::arbeitstagGewechselt);
    links->addSpacing(8);
    auto* fehlend = knopf(QStringLiteral("BT_FehlendeKarten"), QStringLiteral("Fehlende Karten..."));
    connect(fehlend, &QPushButton::clicked, this, &TErgebnisFRM::BT_FehlendeKartenClick);
    links->addStretch();
    auto* telefon = knopf(QStringLiteral("TelefonEingaben"), QStringLiteral("Eingaben vom Telefon"));
    telefon->setToolTip(QStringLiteral("Punkte, die Gruppen per Telefon gesendet haben"));
    connect(telefon, &QPushButton::clicked, this, [this] {
        // The phone list deletes itself when closed.
        auto* liste = new TTelefonEingabenFRM(*m_main.DBTurnier(), this, &m_main.offenesTurnier());
        liste->setAttribute(Qt::WA_DeleteOnClose);
        liste->show();
    });
    connect(m_gruppen, &QComboBox::activated, this, &TErgebnisFRM::GruppenChange);
    haupt->addWidget(m_panel2);

    m_grid = new Ergebnisgitter(this);
    // Every store of a cell goes through speichereTag(), with its questions and its handling of
    // database errors.
    m_modell = new SchuetzeModell(
        *m_schütze, [this](int z, const QString& f, const QVariant& w) { return speichereTag(z, f, w); }, this);
    m_grid->setModel(m_modell);
    m_grid->setItemDelegate(new Ergebnisdelegat(m_grid));
    QVector<int> breiten;
    for (int s = 0; s < AnzahlSpalten; ++s)
        breiten.append(spalten()[std::size_t(s)].breite);
    // Default widths, until FormShow() reads the stored ones.
    m_grid->setzeSpalten(breiten, versteckteSpalten());
    m_grid->setzeTaste([this](QKeyEvent* e) { return tastenDruck(e); });
    m_grid->setzeRechnerKlick([this] { PunkterechnerClick(); });
    // Clicking a cell drops any pending announcement of points.
    m_grid->setzeZellKlick([this] { m_ansageOffen = false; });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &TErgebnisFRM::aktuellGeändert);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TErgebnisFRM::DBGrid1TitleClick);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int s, int, int neu) {
        // Only positive widths are kept, so a hidden column keeps its last width.
        if (s >= 0 && s < AnzahlSpalten && neu > 0)
            m_breiten[s] = neu;
    });
    connect(m_schütze, &Cursor::datenNeu, this, &TErgebnisFRM::nachDatenNeu);
    // Rows written elsewhere (a phone, the station) are read again; the window's own posts
    // are in its cursor already.
    m_nachholen = new QTimer(this);
    // Single-shot with 300 ms; liesNeu() restarts it for as long as the rows must be held.
    m_nachholen->setSingleShot(true);
    m_nachholen->setInterval(300);
    connect(m_nachholen, &QTimer::timeout, this, &TErgebnisFRM::liesNeu);
    // Every committed change of the archers, from wherever (desk, phone, import, station); the
    // origin of changes from elsewhere is kept for the question before overwriting.
    connect(&m_main.offenesTurnier(), &OffenesTurnier::geaendert, this, [this](const Aenderung& a) {
        // Only changes to the archers table count. Changes from elsewhere than the desk are
        // remembered for the question asked before overwriting.
        if (!a.betrifftTabelle(QStringLiteral("Schütze")))
            return;
        if (a.herkunft != Herkunft::Tisch)
            m_herkunft.merke(a);
        nachÄnderung();
    });
    haupt->addWidget(m_grid, 1);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("ErgebnisStatus"));
    status->setSizeGripEnabled(false);
    // Shows the text for the cards still open.
    m_offeneKarten = new QLabel(status);
    m_offeneKarten->setObjectName(QStringLiteral("LB_OffeneKarten"));
    status->addWidget(m_offeneKarten, 1);
    außen->addWidget(status);
}

TErgebnisFRM::~TErgebnisFRM()
{
    // Stops any pending announcement of points.
    m_ansageOffen = false;
    // FormClose() already wrote the widths when the window was closed.
    if (!m_geschlossen)
        schreibeSpaltenbreiten();
    // The grid goes before its model, the model before the cursor it shows.
    delete m_grid;
    m_grid = nullptr;
    delete m_modell;
    m_modell = nullptr;
    // The reactions are cleared first, so deleting the cursor does not call back into this window.
    m_schütze->reaktionen = {};
    delete m_schütze;
    m_schütze = nullptr;
    delete m_alle;
    m_alle = nullptr;
}

bool TErgebnisFRM::zweiTage() const
{
    // Any duration other than 1 counts as two days.
    return m_dauer != 1;
}

void TErgebnisFRM::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // FormShow() runs on the first show only; FormActivate() runs on every show.
    if (!m_gezeigt) {
        m_gezeigt = true;
        FormShow();
    }
    FormActivate();
}

void TErgebnisFRM::hideEvent(QHideEvent* e)
{
    m_ansageOffen = false;
    QWidget::hideEvent(e);
}

void TErgebnisFRM::closeEvent(QCloseEvent* e)
{
    FormClose();
    QWidget::closeEvent(e);
}

void TErgebnisFRM::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // After the first show, every resize goes back to the view of all archers.
    if (m_gezeigt && isVisible())
        Button1Click();
}

void TErgebnisFRM::mousePressEvent(QMouseEvent* e)
{
    // A click anywhere in the window moves the focus to the grid, or to its open editor.
    fokusGrid();
    QWidget::mousePressEvent(e);
}

void TErgebnisFRM::FormShow()
{
    // Each row is posted on its own so the before-post reaction recomputes it. m_stumm silences
    // the scroll handling, and one transaction holds all the posts.
    if (m_dauer == 1) {
        // One day: no day-2 points anywhere, and every total and rating recomputed.
        QScopedValueRollback stumm(m_stumm, true);
        Transaktion tx(m_schütze->datenbank());
        // Cursor positions are 1-based, from 1 to anzahl().
        for (int i = 1; i <= m_schütze->anzahl(); ++i) {
            m_schütze->gehezu(i);
            m_schütze->bearbeiten();
            m_schütze->setze(QStringLiteral("Punkte2"), QVariant());
            m_schütze->speichern();
        }
        tx.bestätigen();
    }
    m_schütze->erster();
    m_main.station().setzeTimer(false);
    m_main.setzeTitel(QStringLiteral("Ergebnisse"));
    m_schütze->setzeIndex(QStringLiteral("ByGruppe"));
    // The working day's column is chosen only when the grid is enabled and has rows.
    if (m_grid->isEnabled() && m_schütze->anzahl() > 0) {
        m_spalte = tagesspalte(arbeitsTag());
        DBGrid1ColEnter();
    }
    leseSpaltenbreiten();
    Button1Click();
}

void TErgebnisFRM::FormActivate()
{
    if (m_main.Turnier() && !m_main.Turnier()->istOffen())
        m_main.Turnier()->öffnen();
    m_grid->setColumnHidden(SpTag2, m_dauer == 1);
    m_grid->setVisible(m_schütze->anzahl() > 0);

    // Groups from all archers, whatever the current view (the list sorts them itself, so
    // the rows are read in stored order, without sorting names).
    const Cursor& alle = alleSchützen();
    // The group values are read by row index and field number from the cursor of all archers.
    const int gruppe = alle.feldNummer(QStringLiteral("Gruppe"));
    QVector<QVariant> gruppen;
    gruppen.reserve(alle.anzahl());
    for (int i = 0; i < alle.anzahl(); ++i)
        gruppen.append(alle.wertIn(i, gruppe));
    m_gruppen->clear();
    m_gruppen->addItems(gruppenListe(gruppen));
    // Index -1 shows the "Alle" placeholder.
    m_gruppen->setCurrentIndex(-1);
    Button1Click();
    zeigeOffeneKarten();
}

int TErgebnisFRM::arbeitsTag() const
{
    // One-day tournaments always work on day 1.
    return zweiTage() ? m_main.arbeitstag() : 1;
}

void TErgebnisFRM::arbeitstagGewechselt(int tag)
{
    m_arbeitstag->setCurrentIndex(tag - 1);
    zeigeOffeneKarten();
    // With no rows, or while a row is being edited, only the combo and the count change.
    if (m_schütze->istLeer() || m_schütze->zustand() != Cursor::Zustand::Lesen)
        return;
    // An archer of both days moves to the new day's column at once.
    if (int(m_schütze->zahl(QStringLiteral("AnwTage"))) == 12)
        wähle(tagesspalte(arbeitsTag()));
}

void TErgebnisFRM::nachÄnderung()
{
    zeigeOffeneKarten();
    liesNeu();
}

Cursor& TErgebnisFRM::alleSchützen()
{
    // Refreshed when already open; otherwise it copies the window's rows if they are readable, and
    // reads the table only as a last resort.
    if (m_alle->istOffen()) {
        m_alle->aktualisieren();
    } else if (m_schütze->istOffen() && m_schütze->zustand() == Cursor::Zustand::Lesen) {
        // The window's own rows were just read: no second read of every archer.
        m_alle->öffnenWie(*m_schütze);
        m_alle->setzeGefiltert(false);
    } else {
        m_alle->öffnen();
    }
    return *m_alle;
}

void TErgebnisFRM::zeigeOffeneKarten()
{
    // Counts over all archers, not just the current view, for the working day.
    m_offeneKarten->setText(offeneKartenText(offeneKarten(alleSchützen(), arbeitsTag())));
    // An open list of the missing cards counts with it (the desk's own stores included).
    for (TFehlendeKartenFRM* k : findChildren<TFehlendeKartenFRM*>())
        k->aktualisieren();
}

void TErgebnisFRM::BT_FehlendeKartenClick()
{
    auto* fenster = new TFehlendeKartenFRM(m_main, arbeitsTag(), this);
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    fenster->setWindowFlag(Qt::Window);
    fenster->show();
}

void TErgebnisFRM::FormClose()
{
    m_ansageOffen = false;
    schreibeSpaltenbreiten();
    m_geschlossen = true;
    m_main.setzeTitel(QString());
}

void TErgebnisFRM::leseSpaltenbreiten()
{
    // The default width comes from the space to the right of the panel and the number of days.
    for (int s = 0; s < AnzahlSpalten; ++s)
        m_breiten[s] = m_main.ini().leseZahl(abschnitt, QString::fromUtf8(spalten()[std::size_t(s)].iniSchlüssel),
                                             vorgabeBreite(s, width() - m_panel2->width(), zweiTage()));
    m_grid->setzeSpalten(m_breiten, versteckteSpalten());
}

QVector<int> TErgebnisFRM::versteckteSpalten() const
{
    QVector<int> versteckt{SpKill};
    if (m_dauer == 1)
        versteckt.append(SpTag2);
    return versteckt;
}

void TErgebnisFRM::schreibeSpaltenbreiten()
{
    IniDatei& ini = m_main.ini();
    ini.beginneStapel();
    for (int s = 0; s < AnzahlSpalten; ++s) {
        // The grid's own width is stored when it is positive; a hidden column, or a grid already
        // gone, gives the remembered width instead.
        const int sichtbar = m_grid ? m_grid->columnWidth(s) : 0;
        ini.schreibeZahl(abschnitt, QString::fromUtf8(spalten()[std::size_t(s)].iniSchlüssel), sichtbar > 0 ? sichtbar : m_breiten[s]);
    }
    ini.beendeStapel();
}

void TErgebnisFRM::SchützeBeforePost(Cursor& s)
{
    ergebnisVorSpeichern(s, m_dauer);
}

int TErgebnisFRM::spalte() const
{
    return m_spalte;
}

void TErgebnisFRM::wähle(int spalte)
{
    // An out-of-range column is ignored. An empty view still takes the column for later.
    if (spalte < 0 || spalte >= AnzahlSpalten)
        return;
    m_spalte = spalte;
    if (m_schütze->istLeer())
        return;
    // The cursor counts from 1, the model's rows from 0.
    const QModelIndex i = m_modell->index(m_schütze->nummer() - 1, spalte);
    {
        // m_intern makes aktuellGeändert() ignore the currentChanged this call causes.
        QScopedValueRollback intern(m_intern, true);
        if (m_grid->currentIndex() != i)
            m_grid->setCurrentIndex(i);
    }
    m_modell->setzeAktuelleZeile(i.row());
    m_grid->scrollTo(i);
    m_grid->öffneEditor();
    zeigeZelle(false);
}

void TErgebnisFRM::SchützeAfterScroll()
{
    if (m_stumm || !m_schütze || !m_grid)
        return;
    // The archer's days decide the column; an auswahl below 0 keeps the current one.
    const Tagesspalten t = nachBlättern(int(m_schütze->zahl(QStringLiteral("AnwTage"))));
    wähle(t.auswahl >= 0 ? t.auswahl : m_spalte);
    m_grid->viewport()->update();
    fokusGrid();
}

void TErgebnisFRM::DBGrid1ColEnter()
{
    // The rows are refreshed first, then the column is picked for entry, then the scroll handling
    // runs.
    m_schütze->aktualisieren();
    wähle(spalteBeimEintritt(m_spalte, zweiTage()));
    SchützeAfterScroll();
}

void TErgebnisFRM::aktuellGeändert(const QModelIndex& neu, const QModelIndex&)
{
    // Internal moves, silenced phases and invalid indexes are ignored. m_intern then blocks the
    // re-entry that the moves below would cause.
    if (m_intern || m_stumm || !neu.isValid())
        return;
    QScopedValueRollback intern(m_intern, true);
    // Compares the 0-based grid row with the 1-based cursor position.
    const bool zeileNeu = neu.row() != m_schütze->nummer() - 1;
    const bool spalteNeu = neu.column() != m_spalte;
    m_spalte = neu.column();
    if (zeileNeu)
        m_schütze->gehezu(neu.row() + 1);
    if (spalteNeu)
        DBGrid1ColEnter();
    // A click on the current cell reselects it, which reopens its editor.
    if (!zeileNeu && !spalteNeu)
        wähle(m_spalte);
}

void TErgebnisFRM::liesNeu()
{
    // The calculator, a record being edited and a cell holding typed text keep the rows the
    // user sees, so nothing he works on moves to another archer; they are read once he is done.
    if (m_halten > 0 || m_speichert || m_schütze->zustand() != Cursor::Zustand::Lesen ||
        (m_grid->editor() && m_grid->editor()->isModified())) {
        // The timer retries after 300 ms until nothing holds the rows.
        m_nachholen->start();
        return;
    }
    m_nachholen->stop();
    const bool editorOffen = m_grid->editor();
    // The editor is closed without committing before the refresh, since its row may move.
    if (editorOffen)
        m_grid->schließeEditor(false);
    {
        // The current archer stays current (by row id) while he is still selected.
        QScopedValueRollback stumm(m_stumm, true);
        // m_stumm keeps the after-scroll reaction from picking a column during the refresh.
        m_schütze->aktualisieren();
    }
    if (!m_schütze->istLeer())
        wähle(m_spalte);
    else if (editorOffen)
        m_grid->öffneEditor();
    m_grid->viewport()->update();
}

void TErgebnisFRM::nachDatenNeu()
{
    if (m_stumm || m_schütze->istLeer())
        return;
    // A new selection may put another archer under the cursor: his days decide the column.
    const QModelIndex i = m_grid->currentIndex();
    // Runs only when the grid's current cell no longer matches the cursor's row or the chosen
    // column.
    if (!i.isValid() || i.row() != m_schütze->nummer() - 1 || i.column() != m_spalte)
        SchützeAfterScroll();
}

bool TErgebnisFRM::darfErsetzen(int zeile, const QString& feld, const QVariant& wert)
{
    // What the file holds now, not what the grid read last: a phone may have stored since.
    QVariant alt = m_schütze->wertIn(zeile, feld);
    Cursor& alle = alleSchützen();
    if (alle.findeZeile(m_schütze->rowidIn(zeile)))
        alt = alle.wert(feld);
    if (!mussFragen(alt, wert))
        return true;
    // Punkte2 is day 2; any other field is day 1.
    const int tag = feld == QLatin1String("Punkte2") ? 2 : 1;
    const QString name = m_schütze->wertIn(zeile, QStringLiteral("Name")).toString();
    return Dialoge::frage(this, ersetzenFrage(tag, name, alt.toLongLong(), wert), QStringLiteral("Punkte ersetzen"));
}

bool TErgebnisFRM::speichereTag(int zeile, const QString& feld, const QVariant& wert)
{
    // A question below takes the focus from the cell, which commits it again: one store at a time.
    if (m_speichert)
        return false;
    QScopedValueRollback speichert(m_speichert, true);
    QScopedValueRollback stumm(m_stumm, true);
    // The row as the grid showed it: rows are not read again while a cell holds typed text.
    const Festgehalten f = Festhalten::zeile(*m_schütze, zeile, feld);
    // When the row cannot be captured, nothing is stored.
    if (!f.gültig())
        return false;
    // Stored meanwhile from elsewhere: the question of übernehme(); otherwise replacing stored
    // points asks on its own.
    if (!Festhalten::geändert(f.gesehen, Festhalten::gespeichert(*m_schütze, f)) && !darfErsetzen(zeile, feld, wert))
        return false;
    try {
        if (!Festhalten::übernehme(
                *m_schütze, f, wert, {{feld, wert}}, [this](const QString& t) { return frageÜberschreiben(t); }, m_herkunft.woher(f.id)))
            return false;
    } catch (const DatenbankFehler& fehler) {
        // On a database error the cursor is reset and the message shown; false tells the model
        // nothing was stored.
        nachRollback(*m_schütze);
        Dialoge::fehler(this, fehler.meldung());
        return false;
    }
    zeigeOffeneKarten();
    return true;
}

bool TErgebnisFRM::frageÜberschreiben(const QString& text)
{
    // m_halten stays raised during the question, so liesNeu() defers reading rows.
    QScopedValueRollback halten(m_halten, m_halten + 1);
    return Dialoge::frage(this, text, Festhalten::frageTitel());
}

void TErgebnisFRM::fokusGrid()
{
    if (!m_grid->isEnabled() || !m_grid->isVisible())
        return;
    QWidget* f = QApplication::focusWidget();
    // An open day cell takes the typed points; the grid itself would only search its column.
    if (QWidget* e = m_grid->editor()) {
        // An open editor keeps or takes the focus, whichever widget inside it has it.
        if (f != e && !e->isAncestorOf(f))
            e->setFocus();
        return;
    }
    if (f && (f == m_grid || m_grid->isAncestorOf(f)))
        return;
    m_grid->setFocus();
}

void TErgebnisFRM::zeigeGridNachAnzahl(bool fokus)
{
    const bool zeilen = m_schütze->anzahl() > 0;
    m_grid->setVisible(zeilen);
    // The grid shows only with rows, and is enabled again after an ID search disabled it.
    m_grid->setEnabled(true);
    if (zeilen && fokus)
        fokusGrid();
}

void TErgebnisFRM::wendeAnsichtAn(const QString& titel, const Filter& f, bool fokus)
{
    m_main.setzeTitel(titel);
    m_schütze->setzeFilter(f.ausdruck, f.werte);
    m_schütze->setzeGefiltert(f.an);
    zeigeGridNachAnzahl(fokus);
}

void TErgebnisFRM::Button1Click()
{
    m_schütze->setzeIndex(QStringLiteral("ByGruppe"));
    m_modell->setzeSortierspalte(SpGruppe);
    m_gruppen->setCurrentIndex(-1);
    // No focus change here, because this runs on resize and on activation too.
    wendeAnsichtAn(QStringLiteral("Ergebnisse (Alle)"), filterAlle(), false);
}

void TErgebnisFRM::Button2Click()
{
    m_gruppen->setCurrentIndex(-1);
    wendeAnsichtAn(QStringLiteral("Ergebnisse (Alle in Gruppen eingeteilte Schützen)"), filterInGruppen(), true);
}

void TErgebnisFRM::Button3Click()
{
    m_main.setzeTitel(QStringLiteral("Ergebnisse (Nur Schützen ohne Punkte)"));
    // While the grid is hidden only the title changes.
    if (m_grid->isHidden())
        return;
    const Filter f = filterOhnePunkte(zweiTage());
    m_schütze->setzeFilter(f.ausdruck, f.werte);
    m_schütze->setzeGefiltert(true);
    fokusGrid();
}

void TErgebnisFRM::GruppenChange(int eintrag)
{
    const QString text = m_gruppen->itemText(eintrag);
    const auto gruppe = gruppeAusEintrag(text);
    // Entries that name no group are ignored.
    if (!gruppe)
        return;
    wendeAnsichtAn(QStringLiteral("Ergebnisse (") + text + QLatin1Char(')'), filterGruppe(*gruppe), true);
}

void TErgebnisFRM::DBGrid1TitleClick(int spalte)
{
    // The columns SpName to SpGruppe sort by the index "By" plus their field name; a title click
    // also returns to the working day's column.
    if (spalte >= SpName && spalte <= SpGruppe) {
        m_schütze->setzeIndex(QStringLiteral("By") + feld(spalte));
        m_modell->setzeSortierspalte(spalte);
        m_spalte = tagesspalte(arbeitsTag());
        DBGrid1ColEnter();
    }
    // A selected column to the right of SpGesamt falls back to SpGesamt.
    if (m_spalte > SpGesamt)
        wähle(SpGesamt);
}

bool TErgebnisFRM::tastenDruck(QKeyEvent* e)
{
    // Keys with modifiers are left to the grid's own handling.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const QString t = e->text();
    // Only Enter or a single printable character goes on.
    if (!enter && (t.size() != 1 || !t[0].isPrint()))
        return false;
    return DBGrid1KeyPress(enter ? QChar(u'\r') : t[0], enter);
}

bool TErgebnisFRM::DBGrid1KeyPress(QChar c, bool enter)
{
    // The index is remembered so Enter and ID searches can restore the sort order.
    const QString gemerkt = m_schütze->index();
    if (m_schütze->anzahl() > 0)
        fokusGrid();
    // The reader uses the keystroke times to tell scanner input from typing. When it is not
    // scanner input, Enter moves to the next row and a search letter jumps to a name.
    const Kennungsleser::Ergebnis r = m_leser.taste(c, enter, m_uhr.elapsed());
    bool verbraucht = false;
    if (r.schritt != Kennungsleser::Schritt::KeineEingabe) {
        // A scanned ID may announce the found archer's points.
        m_ansageOffen = true;
        if (r.schritt == Kennungsleser::Schritt::Beendet)
            beendeKennung(r, gemerkt);
        verbraucht = true;
    } else if (enter) {
        nächsteZeileNachEnter();
        m_schütze->setzeIndex(gemerkt);
        verbraucht = true;
    } else if (istSuchbuchstabe(c)) {
        sucheBuchstabe(c);
        verbraucht = true;
    }
    if (m_schütze->anzahl() > 0) {
        fokusGrid();
        m_grid->viewport()->update();
    }
    return verbraucht;
}

void TErgebnisFRM::beendeKennung(const Kennungsleser::Ergebnis& e, const QString& gemerkterIndex)
{
    bool gefunden = false;
    if (e.gestört) {
        Dialoge::meldung(this, QMessageBox::Warning, QStringLiteral("Warnung"), QStringLiteral("Schütze nicht gefunden!"));
    } else if (e.kennung) {
        // The open cell is committed, and the grid stays disabled during the search.
        m_grid->schließeEditor(true);
        m_grid->setEnabled(false);
        gefunden = findeKennung(*e.kennung);
        if (!gefunden) {
            m_schütze->setzeIndex(gemerkterIndex);
            Dialoge::meldung(this, QMessageBox::Warning, QStringLiteral("Warnung"), QStringLiteral("Schütze nicht gefunden!"));
        }
    }
    m_schütze->setzeIndex(gemerkterIndex);
    m_grid->setEnabled(true);
    // With two days the archer's days and the working day choose the column; with one day it is
    // day 1.
    if (zweiTage()) {
        m_schütze->aktualisieren();
        const Tagesspalten t = nachEnter(int(m_schütze->zahl(QStringLiteral("AnwTage"))), arbeitsTag(), m_spalte);
        wähle(t.auswahl);
    } else {
        wähle(SpTag1);
    }
    if (gefunden)
        zeigeZelle(true);
    fokusGrid();
}

bool TErgebnisFRM::findeKennung(int id)
{
    // Searches the current view by ID first. If the view is filtered, it tries all archers,
    // switching the window to the "all" view on a hit and restoring the filter on a miss.
    m_schütze->setzeIndex(QStringLiteral("ByID"));
    if (m_schütze->finde(QStringLiteral("ID"), id))
        return true;
    if (!m_schütze->gefiltert())
        return false;
    // The archer may be outside the current view: look among all archers.
    m_schütze->setzeGefiltert(false);
    if (m_schütze->finde(QStringLiteral("ID"), id)) {
        m_gruppen->setCurrentIndex(-1);
        m_main.setzeTitel(QStringLiteral("Ergebnisse (Alle)"));
        m_grid->setVisible(true);
        return true;
    }
    m_schütze->setzeGefiltert(true);
    return false;
}

void TErgebnisFRM::nächsteZeileNachEnter()
{
    // The open cell is committed before moving to the next row.
    m_grid->schließeEditor(true);
    m_schütze->nächster();
    m_schütze->aktualisieren();
    const Tagesspalten t = nachEnter(int(m_schütze->zahl(QStringLiteral("AnwTage"))), arbeitsTag(), m_spalte);
    wähle(t.auswahl);
    fokusGrid();
}

void TErgebnisFRM::sucheBuchstabe(QChar c)
{
    // Under ByName the cursor's own search is used. Other orders scan the shown rows for the first
    // name with that letter, case-insensitively, and stay put when none matches.
    const QString anfang(c.toUpper());
    if (m_schütze->index().compare(QStringLiteral("ByName"), Qt::CaseInsensitive) == 0) {
        m_schütze->findeNächsten(anfang);
        return;
    }
    // Other orders: the first archer in the shown order whose name starts with the letter.
    for (int i = 0; i < m_schütze->anzahl(); ++i)
        if (m_schütze->wertIn(i, QStringLiteral("Name")).toString().startsWith(anfang, Qt::CaseInsensitive)) {
            m_schütze->gehezu(i + 1);
            return;
        }
}

void TErgebnisFRM::zeigeZelle(bool nachKennung)
{
    if (m_schütze->istLeer())
        return;
    const QString name = m_schütze->text(QStringLiteral("Name"));
    const QVariant w = m_schütze->wert(feld(m_spalte));
    // Only numeric values above 0 count as points. Otherwise the status shows just the name.
    const bool zahl = w.typeId() == QMetaType::LongLong || w.typeId() == QMetaType::Int || w.typeId() == QMetaType::Double;
    if (!w.isNull() && zahl && w.toDouble() > 0) {
        const QString text = w.toString();
        // The points are spoken only after an ID scan with an announcement pending, and only once
        // per scan.
        if (nachKennung && m_ansageOffen && m_stimme) {
            m_stimme->sage(text);
            m_ansageOffen = false;
        }
        m_main.setzeNetzwerkStatus(name + QStringLiteral(": ") + text + QStringLiteral(" Punkte"));
    } else {
        m_main.setzeNetzwerkStatus(name);
    }
}

void TErgebnisFRM::PunkterechnerClick()
{
    if (m_schütze->istLeer())
        return;
    const QModelIndex zelle = m_modell->index(m_schütze->nummer() - 1, m_spalte);
    // Cells that cannot be edited do not open the calculator.
    if (!(m_modell->flags(zelle) & Qt::ItemIsEditable))
        return;
    // Any column other than SpTag1 writes to Punkte2.
    const QString ziel = m_spalte == SpTag1 ? QStringLiteral("Punkte1") : QStringLiteral("Punkte2");
    // The values go to the archer the calculator was opened for, whatever happens meanwhile.
    const Festgehalten f = Festhalten::aktuell(*m_schütze, ziel);
    m_grid->schließeEditor(false);
    bool geschrieben = false;
    {
        // m_halten keeps liesNeu() from changing rows while the calculator is open.
        QScopedValueRollback halten(m_halten, m_halten + 1);
        const Rechnerwerte w = TRechnerFRM::rechne(this, m_main.zustand.QVXModus);
        if (!w.abgebrochen()) {
            QScopedValueRollback stumm(m_stumm, true);
            try {
                // Points, Kill and Körper are written together to the captured archer.
                geschrieben = Festhalten::übernehme(
                    *m_schütze, f, w.RechnerPunkte,
                    {{ziel, w.RechnerPunkte}, {QStringLiteral("Kill"), w.RechnerKill}, {QStringLiteral("Körper"), w.RechnerKoerper}},
                    [this](const QString& t) { return Dialoge::frage(this, t, Festhalten::frageTitel()); }, m_herkunft.woher(f.id));
            } catch (const DatenbankFehler& fehler) {
                nachRollback(*m_schütze);
                Dialoge::fehler(this, fehler.meldung());
            }
        }
    }
    if (geschrieben)
        zeigeOffeneKarten();
    // A refresh deferred while the calculator was open runs now.
    if (m_nachholen->isActive())
        liesNeu();
    m_grid->viewport()->update();
    if (!m_schütze->istLeer())
        wähle(m_spalte);
    fokusGrid();
}
