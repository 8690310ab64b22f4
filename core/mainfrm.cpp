/*
 * Builds the main window: a fixed-width button column on the left, a title strip above an MDI area
 * on the right, and a status bar with two labels and a progress bar. Opening a tournament file
 * creates a Datenbank with two cursors, Turnier and Schütze, whose reaction hooks update the
 * shared zustand, the target cards and the buttons. Module buttons carry tags 2 to 6, and every
 * opening of a module first closes all MDI subwindows, so one module shows at a time. The pool
 * database is opened in the constructor and fills PoolNamen and PoolVereine. Closing the window
 * stops the station timer, closes the modules, compacts both databases with progress shown in the
 * bar, and then releases the tournament database.
 */
#include "core/mainfrm.h"

#include "core/dialoge.h"
#include "core/modulfenster.h"
#include "core/pfade.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QNetworkInterface>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
struct Knopf
{
    const char* name;
    const char* text;
    int tag;
    bool aktiv;
};
// The table drives baueOberfläche(). Buttons with tag 0, and tag 1 for BT_TurnierNeu, are wired by
// name; tags 2 to 6 go to oeffneModulKnopf() and must match its namen[] table. aktiv is the
// starting state, so at first only new, open and quit can be clicked.
const Knopf knöpfe[] = {
    {"BT_TurnierNeu", "Turnier Neu", 1, true},     {"BT_TurnierOpen", "Turnier öffnen", 0, true},
    {"BT_TurnierClose", "Turnier schließen", 0, false}, {"BT_Anmeldung", "Anmeldung", 2, false},
    {"BT_Kolventa", "Kolventa", 3, false},         {"BT_SchiessKarten", "Schießkarten", 4, false},
    {"BT_Ergebnisse", "Ergebnisse", 5, false},     {"BT_Auswertung", "Auswertung", 6, false},
    {"BT_Close", "Beenden", 0, true},
};
} // namespace

TMainFRM::TMainFRM(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TMainFRM"));
    setWindowTitle(QStringLiteral("3D-Vendrel"));
    setMinimumSize(1023, 767);
    // The settings folder is created before the IniDatei, so its writes have a folder to go to.
    QDir().mkpath(Pfade::einstellungsOrdner());
    m_ini = std::make_unique<IniDatei>(Pfade::iniDatei());
    baueOberfläche();
    baueMenüs();
    ladePool();
}

TMainFRM::~TMainFRM()
{
    // Module windows close first. The pool cursor is deleted before m_poolDb is reset, because it
    // was built on *m_poolDb.
    SchließeAlleModulfenster();
    schließeTurnierDatenbank();
    delete m_pool;
    m_pool = nullptr;
    m_poolDb.reset();
}

QString TMainFRM::EinstellungsOrdner() const
{
    return Pfade::einstellungsOrdner();
}

void TMainFRM::baueOberfläche()
{
    auto* zentral = new QWidget(this);
    auto* haupt = new QHBoxLayout(zentral);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);

    m_panel1 = new QFrame(zentral);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setFixedWidth(225);
    auto* spalte = new QVBoxLayout(m_panel1);
    for (const Knopf& k : knöpfe) {
        auto* b = new QPushButton(QString::fromUtf8(k.text), m_panel1);
        b->setObjectName(QString::fromLatin1(k.name));
        b->setProperty("tag", k.tag);
        b->setEnabled(k.aktiv);
        b->setMinimumHeight(40);
        spalte->addWidget(b);
        const QString name = b->objectName();
        // Handlers are chosen by object name, so renaming an entry in knöpfe silently turns it
        // into a module button.
        if (name == QLatin1String("BT_TurnierNeu"))
            connect(b, &QPushButton::clicked, this, [this] { BT_TurnierNeuClick(); });
        else if (name == QLatin1String("BT_TurnierOpen"))
            connect(b, &QPushButton::clicked, this, [this] { BT_TurnierOpenClick(); });
        else if (name == QLatin1String("BT_TurnierClose"))
            connect(b, &QPushButton::clicked, this, [this] { BT_TurnierCloseClick(); });
        else if (name == QLatin1String("BT_Close"))
            connect(b, &QPushButton::clicked, this, [this] {
                // Setting -1 clears the remembered module, so OpenLastWindow() opens nothing.
                zustand.LetztesFenster = -1;
                close();
            });
        else
            connect(b, &QPushButton::clicked, this, [this, tag = k.tag] { oeffneModulKnopf(tag); });
    }
    spalte->addStretch();
    auto* label1 = new QLabel(QStringLiteral("Netzwerkstatus:"), m_panel1);
    label1->setObjectName(QStringLiteral("Label1"));
    spalte->addWidget(label1);
    haupt->addWidget(m_panel1);

    auto* rechts = new QVBoxLayout;
    rechts->setSpacing(0);
    auto* top = new QFrame(zentral);
    top->setObjectName(QStringLiteral("TopPanelRahmen"));
    top->setFixedHeight(29);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(6, 0, 6, 0);
    m_topPanel = new QLabel(top);
    m_topPanel->setObjectName(QStringLiteral("TopPanel"));
    QFont f = m_topPanel->font();
    f.setPixelSize(16);
    m_topPanel->setFont(f);
    m_lqvx = new QLabel(top);
    m_lqvx->setObjectName(QStringLiteral("LQVX"));
    m_lqvx->setToolTip(QStringLiteral("QVX = FALSE"));
    topLayout->addWidget(m_topPanel, 1);
    topLayout->addWidget(m_lqvx);
    rechts->addWidget(top);
    m_mdi = new QMdiArea(zentral);
    m_mdi->setObjectName(QStringLiteral("MDI"));
    rechts->addWidget(m_mdi, 1);
    haupt->addLayout(rechts, 1);
    setCentralWidget(zentral);

    m_status0 = new QLabel(this);
    m_status0->setFixedWidth(225);
    m_status1 = new QLabel(this);
    m_status1->setFixedWidth(250);
    m_fortschritt = new QProgressBar(this);
    m_fortschritt->setObjectName(QStringLiteral("Fortschritt"));
    m_fortschritt->setTextVisible(false);
    m_fortschritt->setMaximumHeight(14);
    statusBar()->addWidget(m_status0);
    statusBar()->addWidget(m_status1);
    statusBar()->addWidget(m_fortschritt, 1);
}

QAction* TMainFRM::neueAktion(QMenu* menü, const QString& name, const QString& text, bool aktiv, bool sichtbar)
{
    auto* a = menü->addAction(text);
    a->setObjectName(name);
    a->setEnabled(aktiv);
    a->setVisible(sichtbar);
    return a;
}

void TMainFRM::baueMenüs()
{
    QMenuBar* leiste = menuBar();
    QMenu* skin = leiste->addMenu(QStringLiteral("Skin"));
    skin->setObjectName(QStringLiteral("SkinMen"));
    QMenu* netz = leiste->addMenu(QStringLiteral("Netzwerk"));
    netz->setObjectName(QStringLiteral("Netzwerk"));
    neueAktion(netz, QStringLiteral("Netzwerk1"), QStringLiteral("Neu Starten"), false);
    neueAktion(netz, QStringLiteral("Stoppen1"), QStringLiteral("Stoppen"), false);
    QMenu* info = leiste->addMenu(QStringLiteral("Info"));
    info->setObjectName(QStringLiteral("InfoMenu"));
    neueAktion(info, QStringLiteral("N1"), QStringLiteral("über 3D-Vendrel"));
    info->addSeparator();
    neueAktion(info, QStringLiteral("SerchUpdate"), QStringLiteral("Nach Updates suchen..."), false);
    neueAktion(info, QStringLiteral("N6"), QStringLiteral("Änderungen in Version"), true, false);
    QMenu* datei = leiste->addMenu(QStringLiteral("Datei"));
    datei->setObjectName(QStringLiteral("DateiMen"));
    neueAktion(datei, QStringLiteral("ImportDaten"), QStringLiteral("Daten importieren"), false);
    datei->addSeparator();
    neueAktion(datei, QStringLiteral("HistoryEdit"), QStringLiteral("History bearbeiten"));
    datei->addSeparator();
    neueAktion(datei, QStringLiteral("AlleAnwesend"), QStringLiteral("Alle Schützen Anwesend"), false);
    QAction* n4 = datei->addSeparator();
    n4->setObjectName(QStringLiteral("N4"));
    n4->setVisible(false);
    QMenu* qvx = datei->addMenu(QStringLiteral("QVX-Daten Importieren"));
    qvx->setObjectName(QStringLiteral("QVX_ImportMenu"));
    qvx->menuAction()->setObjectName(QStringLiteral("QVX_Import"));
    qvx->menuAction()->setVisible(false);
    neueAktion(qvx, QStringLiteral("Frühling"), QStringLiteral("Frühlingsturnier"));
    neueAktion(qvx, QStringLiteral("Herbst"), QStringLiteral("Herbstturnier"));
}

QAction* TMainFRM::aktion(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

void TMainFRM::ladePool()
{
    const QString pfad = Pfade::poolDatei();
    if (!QFileInfo::exists(pfad))
        schreibeVorlage(QStringLiteral("HISTORY"), pfad);
    m_poolDb = std::make_unique<Datenbank>(pfad);
    // If opening fails, m_pool stays null; closeEvent() checks for this.
    if (!m_poolDb->öffnen({QStringLiteral("Pool")}))
        return;
    m_pool = new Cursor(*m_poolDb, QStringLiteral("Pool"), this);
    m_pool->setzeIndex(QStringLiteral("ByName"));
    m_pool->öffnen();
    // The lists gain each distinct, non-empty name and club in the cursor's order under the ByName
    // index; the contains() check makes duplicates count once.
    for (int i = 0; i < m_pool->anzahl(); ++i) {
        const QString name = m_pool->wertIn(i, QStringLiteral("Name")).toString();
        const QString verein = m_pool->wertIn(i, QStringLiteral("Verein")).toString();
        if (!name.isEmpty() && !PoolNamen.contains(name))
            PoolNamen << name;
        if (!verein.isEmpty() && !PoolVereine.contains(verein))
            PoolVereine << verein;
    }
}

void TMainFRM::setzeStationsLink(StationsLink* link)
{
    // A null link is replaced by the built-in m_keineStation, so m_station is never null and
    // setzeTimer() calls need no check.
    m_station = link ? link : &m_keineStation;
}

QPushButton* TMainFRM::knopf(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void TMainFRM::EnableButtons()
{
    // This only enables buttons; with no archers the three result buttons keep their current
    // state.
    knopf(QStringLiteral("BT_Anmeldung"))->setEnabled(true);
    knopf(QStringLiteral("BT_SchiessKarten"))->setEnabled(true);
    if (m_schütze && m_schütze->anzahl() > 0) {
        knopf(QStringLiteral("BT_Kolventa"))->setEnabled(true);
        knopf(QStringLiteral("BT_Ergebnisse"))->setEnabled(true);
        knopf(QStringLiteral("BT_Auswertung"))->setEnabled(true);
    }
}

void TMainFRM::OpenLastWindow()
{
    // Only module tags are restored; -1 or 0 means there is nothing to reopen.
    if (zustand.LetztesFenster >= 2 && zustand.LetztesFenster <= 6)
        oeffneModulKnopf(zustand.LetztesFenster);
}

bool TMainFRM::InternetVerbunden() const
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if (f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning) && !f.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

void TMainFRM::SchließeAlleModulfenster()
{
    // A copy of the list is walked from last to first, so closing windows does not change the list
    // being iterated.
    const auto fenster = m_mdi ? m_mdi->subWindowList() : QList<QMdiSubWindow*>{};
    for (auto it = fenster.rbegin(); it != fenster.rend(); ++it) {
        (*it)->close();
        QCoreApplication::processEvents();
    }
    // The wait is capped at 1000 rounds of at most 10 ms each, so a window that stays open ends
    // the wait instead of hanging the program.
    for (int i = 0; i < 1000 && m_mdi && !m_mdi->subWindowList().isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void TMainFRM::setzeStatus(const QString& text)
{
    m_status1->setText(text);
}

void TMainFRM::setzeNetzwerkStatus(const QString& text)
{
    m_status0->setText(text);
}

void TMainFRM::setzeTitel(const QString& text)
{
    m_topPanel->setText(text);
}

void TMainFRM::zeigeModul(int art, QWidget* fenster)
{
    // Both the widget and its subwindow are deleted when closed; m_module keeps the widget under
    // its tag for modul().
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_mdi->addSubWindow(fenster);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    m_module[art] = fenster;
    sub->showMaximized();
}

QWidget* TMainFRM::modul(int art) const
{
    const auto it = m_module.find(art);
    return it == m_module.end() ? nullptr : it->second.data();
}

void TMainFRM::oeffneModulKnopf(int tag)
{
    // The names are indexed by tag; entries 0 and 1 are null because tags below 2 are rejected on
    // the next line.
    static const char* namen[] = {nullptr, nullptr, "BT_Anmeldung", "BT_Kolventa", "BT_SchiessKarten", "BT_Ergebnisse", "BT_Auswertung"};
    if (tag < 2 || tag > 6)
        return;
    QPushButton* b = knopf(QString::fromLatin1(namen[tag]));
    zustand.LetztesFenster = tag;
    // The panel is disabled while the windows close, because the event processing in
    // SchließeAlleModulfenster() could otherwise deliver a second button click mid-switch.
    m_panel1->setEnabled(false);
    SchließeAlleModulfenster();
    if (QWidget* w = modul(tag)) {
        w->raise();
    } else if (QWidget* neu = Modulfenster::erzeuge(tag, *this)) {
        zeigeModul(tag, neu);
    }
    // After the other buttons are re-enabled, the chosen module's own button is disabled, so it
    // cannot be opened twice.
    EnableButtons();
    b->setEnabled(false);
    m_panel1->setEnabled(true);
}

ZielKopf TMainFRM::zielKopf() const
{
    ZielKopf k;
    // With no tournament open, a default ZielKopf is returned.
    if (!m_turnier)
        return k;
    k.ZieleGes = int(m_turnier->zahl(QStringLiteral("ZieleGes")));
    k.ZieleP1 = int(m_turnier->zahl(QStringLiteral("ZieleP1")));
    k.ZieleP2 = int(m_turnier->zahl(QStringLiteral("ZieleP2")));
    k.Parcours = int(m_turnier->zahl(QStringLiteral("Parcours")));
    k.Dauer = int(m_turnier->zahl(QStringLiteral("Dauer")));
    return k;
}

void TMainFRM::InitTurnier()
{
    // A QVX tournament and an imported old tournament use the same card layout.
    InitKarten(zielKopf(), zustand.QVXModus || zustand.AltImport, zielMatrix, Karte1, Karte2);
}

void TMainFRM::BerechneSchießKarte(int AnzahlScheiben)
{
    ::BerechneSchießKarte(AnzahlScheiben, zielKopf(), zustand.QVXModus || zustand.AltImport, Karte1, Karte2);
}

bool TMainFRM::öffneTurnierDatei(const QString& pfad, QString* fehler)
{
    // Any open tournament is closed first, so a failed open leaves no tournament open.
    schließeTurnierDatenbank();
    auto db = std::make_unique<Datenbank>(pfad);
    if (!db->öffnen({QStringLiteral("Turnier"), QStringLiteral("Schütze")}, fehler))
        return false;
    m_db = std::move(db);
    m_turnier = new Cursor(*m_db, QStringLiteral("Turnier"), this);
    m_turnier->reaktionen.nachÖffnen = [this](Cursor&) { TurnierAfterOpen(); };
    // Every later save of the header recomputes the target cards.
    m_turnier->reaktionen.nachSpeichern = [this](Cursor&) { InitTurnier(); };
    m_turnier->reaktionen.vorSchließen = [this](Cursor&) { setWindowTitle(QStringLiteral("3D-Vendel")); };
    m_schütze = new Cursor(*m_db, QStringLiteral("Schütze"), this);
    m_schütze->reaktionen.nachÖffnen = [this](Cursor&) { SchützeAfterPost(); };
    m_schütze->reaktionen.nachSpeichern = [this](Cursor&) { SchützeAfterPost(); };
    m_schütze->reaktionen.nachLöschen = [this](Cursor&) { SchützeAfterPost(); };
    m_schütze->reaktionen.vorSchließen = [this](Cursor&) { SchützeBeforeClose(); };
    try {
        m_turnier->öffnen();
        m_schütze->öffnen();
    } catch (const DatenbankFehler& e) {
        if (fehler)
            *fehler = e.meldung();
        // A throw from either cursor closes both cursors and the database again, so no half-open
        // tournament remains.
        schließeTurnierDatenbank();
        return false;
    }
    zustand.TurnierDatei = pfad;
    return true;
}

void TMainFRM::TurnierAfterOpen()
{
    Cursor& t = *m_turnier;
    zustand.QVXEinTag = t.wahr(QStringLiteral("QVX")) && t.zahl(QStringLiteral("Dauer")) == 1;
    // With two courses on two days, the user picks the day (1 if the dialog gives nothing valid),
    // and QVX is switched off and saved to the file.
    if (t.zahl(QStringLiteral("Parcours")) == 2 && t.zahl(QStringLiteral("Dauer")) == 2) {
        const QVariant tag = Dialoge::auswahl(QStringLiteral("TurnierTag"), [] { return QVariant(1); });
        zustand.TurnierTag = tag.isValid() ? tag.toInt() : 1;
        t.bearbeiten();
        t.setze(QStringLiteral("QVX"), false);
        t.speichern();
        zustand.QVXModus = false;
        zustand.QVXEinTag = false;
    }
    zustand.ZieleGesamt = int(t.zahl(QStringLiteral("ZieleP1")));
    if (t.wahr(QStringLiteral("Import"))) {
        m_lqvx->setText(QStringLiteral("Old"));
        zustand.AltImport = true;
    }
    if (t.wahr(QStringLiteral("QVX"))) {
        m_lqvx->setText(QStringLiteral("QVX"));
        m_lqvx->setToolTip(QStringLiteral("QVX = TRUE"));
        zustand.QVXModus = true;
    }
    // More than one course turns off QVX and import mode even when their flags are set;
    // ZieleGesamt then doubles ZieleP1, so 28 becomes 56.
    if (t.zahl(QStringLiteral("Parcours")) > 1) {
        zustand.ZieleGesamt += int(t.zahl(QStringLiteral("ZieleP1")));
        zustand.QVXModus = false;
        zustand.AltImport = false;
    }
    // For example, ZieleGes 29 sets ZieleUngerade.
    zustand.ZieleUngerade = t.zahl(QStringLiteral("ZieleGes")) % 2 == 1;
    zustand.ParcoursName1 = t.text(QStringLiteral("NameP1"));
    zustand.ParcoursName2 = t.text(QStringLiteral("NameP2"));
    m_station->setzeTimer(true);
    InitTurnier();
}

void TMainFRM::SchützeAfterPost()
{
    knopf(QStringLiteral("BT_Kolventa"))->setEnabled(m_schütze && m_schütze->anzahl() > 0);
}

void TMainFRM::SchützeBeforeClose()
{
    // Put back the day-1 groups (the score-card window may have moved them for day 2).
    Cursor& s = *m_schütze;
    // The guard keeps the cursor's reactions quiet for as long as it lives, so saving each row
    // below does not run SchützeAfterPost().
    ReaktionenAussetzen still(s);
    // The filter is turned off, so every archer is walked, not only the ones shown.
    s.setzeGefiltert(false);
    const int p1 = int(m_turnier ? m_turnier->zahl(QStringLiteral("ZieleP1")) : 0);
    // All the rows are written back in one transaction.
    Transaktion tx(*m_db);
    for (s.erster(); !s.eof(); s.nächster()) {
        s.bearbeiten();
        const QVariant g = s.wert(QStringLiteral("GruppeTag1"));
        const int n = g.toInt();
        // With ZieleP1 14: day-1 group 15 gives course 2, group 3 gives course 1, and an empty or
        // 0 group keeps the course. Gruppe is reset to GruppeTag1 in every case.
        if (n > p1)
            s.setze(QStringLiteral("Parcours"), 2);
        else if (n > 0)
            s.setze(QStringLiteral("Parcours"), 1);
        s.setze(QStringLiteral("Gruppe"), g);
        s.speichern();
    }
    tx.bestätigen();
}

void TMainFRM::schließeTurnierDatenbank()
{
    // The Schütze cursor closes first, because its vorSchließen hook, SchützeBeforeClose(), still
    // needs m_turnier and m_db.
    if (m_schütze)
        m_schütze->schließen();
    if (m_turnier)
        m_turnier->schließen();
    delete m_schütze;
    delete m_turnier;
    m_schütze = nullptr;
    m_turnier = nullptr;
    // The database goes last, after the cursors built on it.
    m_db.reset();
}

void TMainFRM::setzeKnöpfeOffen()
{
    knopf(QStringLiteral("BT_TurnierOpen"))->setEnabled(false);
    knopf(QStringLiteral("BT_TurnierClose"))->setEnabled(true);
    knopf(QStringLiteral("BT_Anmeldung"))->setEnabled(true);
    knopf(QStringLiteral("BT_SchiessKarten"))->setEnabled(true);
    // The result buttons need at least one archer.
    const bool archer = m_schütze && m_schütze->anzahl() > 0;
    knopf(QStringLiteral("BT_Kolventa"))->setEnabled(archer);
    knopf(QStringLiteral("BT_Ergebnisse"))->setEnabled(archer);
    knopf(QStringLiteral("BT_Auswertung"))->setEnabled(archer);
}

void TMainFRM::setzeKnöpfeGeschlossen()
{
    knopf(QStringLiteral("BT_TurnierNeu"))->setText(QStringLiteral("Neues Turnier"));
    knopf(QStringLiteral("BT_TurnierOpen"))->setEnabled(true);
    for (const char* n : {"BT_TurnierClose", "BT_Anmeldung", "BT_Kolventa", "BT_SchiessKarten", "BT_Ergebnisse", "BT_Auswertung"})
        knopf(QString::fromLatin1(n))->setEnabled(false);
}

void TMainFRM::BT_TurnierOpenClick()
{
    zustand.LetztesFenster = -1;
    // Everything is closed before the dialog, so cancelling it leaves no tournament open.
    BT_TurnierCloseClick();
    zustand.DatenImportOK = false;
    const QString pfad = Dialoge::dateiÖffnen(this, QStringLiteral("Turnier öffnen"), QString(),
                                               QStringLiteral("3D-Vendrel Dateien (*.tm4 *.tm3 *.TM4 *.TM3)"));
    if (pfad.isEmpty())
        return;
    m_station->setzeTimer(false);
    QString fehler;
    if (!öffneTurnierDatei(pfad, &fehler)) {
        Dialoge::fehler(this, QStringLiteral("Datenformat wird nicht unterstützt"));
        setzeKnöpfeGeschlossen();
        return;
    }
    // The stored name always ends in ".tm4", even for a ".TM3" file: "/x/Cup.TM3" becomes
    // "/x/Cup.tm4".
    zustand.TurnierDatei = QFileInfo(pfad).path() + QLatin1Char('/') + QFileInfo(pfad).completeBaseName() + QStringLiteral(".tm4");
    SchließeAlleModulfenster();
    knopf(QStringLiteral("BT_TurnierNeu"))->setText(QStringLiteral("Turniereinstellungen"));
    setzeKnöpfeOffen();
    setWindowTitle(QStringLiteral("3D-Vendel - ") + m_turnier->text(QStringLiteral("Name")));
}

bool TMainFRM::OpenParamTurnier()
{
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2)
        return false;
    const QString pfad = args.at(1);
    // Only the first argument is used, and its suffix test is case-sensitive, so ".TM4" is
    // refused.
    if (!QFileInfo(pfad).isFile() || !pfad.endsWith(QLatin1String(".tm4")))
        return false;
    // If the same file is already open, it is not opened again.
    if (turnierOffen() && zustand.TurnierDatei == pfad)
        return true;
    if (!öffneTurnierDatei(pfad))
        return false;
    zustand.ZieleGesamt = int(m_turnier->zahl(QStringLiteral("ZieleGes")));
    setzeKnöpfeOffen();
    BerechneSchießKarte(zustand.ZieleGesamt);
    setzeStatus(QString());
    setWindowTitle(QStringLiteral("3D-Vendel - ") + m_turnier->text(QStringLiteral("Name")));
    m_station->setzeTimer(true);
    return true;
}

void TMainFRM::BT_TurnierCloseClick()
{
    zustand.LetztesFenster = -1;
    m_station->setzeTimer(false);
    SchließeAlleModulfenster();
    setzeKnöpfeGeschlossen();
    schließeTurnierDatenbank();
    setzeNetzwerkStatus(QStringLiteral("Netzwerk: Nicht verbunden"));
    m_fortschritt->setValue(0);
    m_topPanel->clear();
    m_lqvx->clear();
}

void TMainFRM::BT_TurnierNeuClick()
{
    SchließeAlleModulfenster();
    // The button text tells the two modes apart: it reads "Turniereinstellungen" only while a
    // tournament is open.
    const bool offen = knopf(QStringLiteral("BT_TurnierNeu"))->text() == QLatin1String("Turniereinstellungen");
    const int art = offen ? Modulfenster::Einstellungen : Modulfenster::NeuesTurnier;
    if (QWidget* w = modul(art))
        w->raise();
    else if (QWidget* neu = Modulfenster::erzeuge(art, *this)) {
        m_station->setzeTimer(false);
        zeigeModul(art, neu);
    }
    knopf(QStringLiteral("BT_TurnierNeu"))->setEnabled(false);
    knopf(QStringLiteral("BT_TurnierOpen"))->setEnabled(false);
    knopf(QStringLiteral("BT_Kolventa"))->setEnabled(m_schütze && m_schütze->anzahl() > 0);
    zustand.LetztesFenster = -1;
}

void TMainFRM::closeEvent(QCloseEvent* e)
{
    m_station->setzeTimer(false);
    SchließeAlleModulfenster();
    if (m_pool) {
        m_pool->schließen();
        // The pool cursor is closed before its database is compacted; the progress goes to the
        // bar.
        m_poolDb->kompaktieren([this](int p) { m_fortschritt->setValue(p); });
    }
    if (m_db) {
        Datenbank* db = m_db.get();
        // Closing the Schütze cursor runs its hook, which writes the day-1 groups back before
        // compaction.
        if (m_schütze)
            m_schütze->schließen();
        db->kompaktieren([this](int p) { m_fortschritt->setValue(p); });
    }
    // The cursors and the tournament database are released only after compaction.
    schließeTurnierDatenbank();
    e->accept();
}
