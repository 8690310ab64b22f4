// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/mainfrm.h"

#include "core/internet.h"
#include "core/pfade.h"
#include "desk/bilder.h"
#include "desk/led.h"
#include "desk/modulfenster.h"
#include "desk/splashfrm.h"
#include "desk/statusfeld.h"
#include "desk/turniertagfrm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

static void initBilder()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, hence this free function outside the
    // anonymous one.
    Q_INIT_RESOURCE(bilder);
}

namespace {
// tag is the module number handed to oeffneModulKnopf(); 0 marks buttons with their own handlers.
// aktiv is the enabled state before any tournament is open.
struct Knopf
{
    const char* name;
    const char* text;
    int tag;
    bool aktiv;
};
// The table order is the column's top-to-bottom order.
const Knopf knöpfe[] = {
    {"BT_TurnierNeu", "Turnier Neu", 1, true},
    {"BT_TurnierOpen", "Turnier öffnen", 0, true},
    {"BT_TurnierClose", "Turnier schließen", 0, false},
    {"BT_Anmeldung", "Anmeldung", 2, false},
    {"BT_Kolventa", "Kolventa", 3, false},
    {"BT_SchiessKarten", "Schießkarten", 4, false},
    {"BT_Ergebnisse", "Ergebnisse", 5, false},
    {"BT_Auswertung", "Auswertung", 6, false},
    {"BT_Close", "Beenden", 0, true},
};
// Buttons after which the column leaves a gap (file buttons, modules, end).
bool lückeDanach(const char* name)
{
    return qstrcmp(name, "BT_TurnierClose") == 0 || qstrcmp(name, "BT_Auswertung") == 0;
}
} // namespace

// mid(1) drops the program path, so the first entry is the tournament OpenParamTurnier opens.
TMainFRM::TMainFRM(QWidget* parent)
    : QMainWindow(parent), m_argumente(QCoreApplication::arguments().mid(1)), m_wächter(std::make_unique<QObject>())
{
    initBilder();
    setObjectName(QStringLiteral("TMainFRM"));
    setWindowTitle(QStringLiteral("3D-Vendrel"));
    setWindowIcon(Bilder::symbol(QStringLiteral(":/bilder/vendrel.png")));
    setMinimumSize(1023, 767);
    resize(1023, 767);
    splash(QStringLiteral("Lese Einstellungen"), 60);
    // The settings folder (with its parents: a fresh home may not even have ~/.config).
    QDir().mkpath(Pfade::einstellungsOrdner());
    // The folder must exist before the ini file is opened in it.
    m_ini = std::make_unique<IniDatei>(Pfade::iniDatei());
    baueOberfläche();
    baueMenüs();
    // Building the day chooser waits for the first picture, unless something asks for it earlier.
    nachErstemBild(this, [this] { TurnierTagFRM(); });
    setzeStatus(QStringLiteral("Lade History..."));
    splash(QStringLiteral("Lese Einstellungen"), 75);
    ladePool();
    // Cleared unconditionally so a failed pool load leaves no stale "Lade History..." text.
    setzeStatus(QString()); // loading has ended, whatever its outcome
    LokaleIP = Internet::lokaleIP();
    splash(QStringLiteral("Programmstart..."), 90);
    // The pause only keeps the splash readable; without a splash there is nothing to wait for.
    if (TSplashFRM::aktiv()) {
        // Events go on meanwhile; the wait itself costs no processor time.
        QEventLoop warten;
        QTimer::singleShot(Startpause, Qt::PreciseTimer, &warten, &QEventLoop::quit);
        warten.exec();
    }
}

TMainFRM::~TMainFRM()
{
    // Dropping the guard first disconnects every sub-window destroyed handler from zeigeModul, so
    // frames deleted during teardown cannot call FormActivate() on a half-destroyed window.
    m_wächter.reset(); // module frames that go later must not call back
    // When m_geschlossen is set, module windows and the tournament were already shut down, and
    // doing it twice is skipped.
    if (!m_geschlossen) {
        SchließeAlleModulfenster();
        try {
            schließeTurnierDatenbank();
        } catch (const DatenbankFehler& e) {
            // Nobody is left to tell; the groups stay as they were in the file.
            qWarning("Turnier beim Beenden nicht sauber geschlossen: %s", e.what());
        }
    }
    // The pool cursor goes before the pool database it reads from.
    delete m_pool;
    m_pool = nullptr;
    m_poolDb.reset();
}

QString TMainFRM::EinstellungsOrdner() const
{
    return Pfade::einstellungsOrdner();
}

void TMainFRM::splash(const QString& text, int prozent)
{
    if (TSplashFRM* s = TSplashFRM::aktiv()) {
        s->schritt(text, prozent);
        // The constructor blocks the event loop, so without this the splash would not repaint
        // between steps.
        QCoreApplication::processEvents();
    }
}

void TMainFRM::baueOberfläche()
{
    auto* zentral = new QWidget(this);
    zentral->setObjectName(QStringLiteral("Hauptbereich"));
    auto* haupt = new QHBoxLayout(zentral);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    haupt->addWidget(baueKnopfleiste());

    auto* rechts = new QVBoxLayout;
    rechts->setSpacing(0);
    auto* top = new QFrame(zentral);
    top->setObjectName(QStringLiteral("TopPanelRahmen"));
    top->setFixedHeight(29);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(8, 0, 8, 0);
    m_topPanel = new QLabel(top);
    m_topPanel->setObjectName(QStringLiteral("TopPanel"));
    m_topPanel->setAlignment(Qt::AlignCenter);
    QFont f = m_topPanel->font();
    f.setPixelSize(16);
    m_topPanel->setFont(f);
    m_lqvx = new QLabel(top);
    m_lqvx->setObjectName(QStringLiteral("LQVX"));
    m_lqvx->setToolTip(QStringLiteral("QVX = FALSE"));
    m_lqvx->setMinimumWidth(40);
    m_lqvx->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lqvx->setFont(f);
    // 40 px matches LQVX's minimum width, so the title is centred over the whole bar, not just the
    // space left of LQVX.
    topLayout->addSpacing(40); // balances LQVX so the title stays centred
    topLayout->addWidget(m_topPanel, 1);
    topLayout->addWidget(m_lqvx);
    rechts->addWidget(top);
    m_mdi = new QMdiArea(zentral);
    m_mdi->setObjectName(QStringLiteral("Bild"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter keeps sub-windows sized to the viewport and paints the background picture; see
    // eventFilter().
    m_mdi->viewport()->installEventFilter(this);
    rechts->addWidget(m_mdi, 1);
    haupt->addLayout(rechts, 1);
    setCentralWidget(zentral);
    baueStatusleiste();
}

QWidget* TMainFRM::baueKnopfleiste()
{
    // Created without a parent; addWidget() in baueOberfläche() reparents it into the central
    // widget.
    m_panel1 = new QFrame;
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->setFixedWidth(225);
    auto* spalte = new QVBoxLayout(m_panel1);
    spalte->setContentsMargins(12, 16, 12, 12);
    spalte->setSpacing(8);
    for (const Knopf& k : knöpfe) {
        auto* b = new QPushButton(QString::fromUtf8(k.text), m_panel1);
        b->setObjectName(QString::fromLatin1(k.name));
        b->setProperty("tag", k.tag);
        b->setEnabled(k.aktiv);
        b->setMinimumHeight(40);
        b->setAutoDefault(false);
        // The stretch before the last button pushes "Beenden" to the bottom of the column.
        if (qstrcmp(k.name, "BT_Close") == 0)
            spalte->addStretch();
        spalte->addWidget(b);
        if (lückeDanach(k.name))
            spalte->addSpacing(18);
        const QString name = b->objectName();
        // The four file and exit buttons have fixed handlers; every other button opens the module
        // given by its tag.
        if (name == QLatin1String("BT_TurnierNeu"))
            connect(b, &QPushButton::clicked, this, [this] { BT_TurnierNeuClick(); });
        else if (name == QLatin1String("BT_TurnierOpen"))
            connect(b, &QPushButton::clicked, this, [this] { BT_TurnierOpenClick(); });
        else if (name == QLatin1String("BT_TurnierClose"))
            connect(b, &QPushButton::clicked, this, [this] { BT_TurnierCloseClick(); });
        else if (name == QLatin1String("BT_Close"))
            connect(b, &QPushButton::clicked, this, [this] {
                // -1 lies outside 2..6, so OpenLastWindow() will not reopen a module after an
                // explicit exit.
                zustand.LetztesFenster = -1;
                close();
            });
        else
            connect(b, &QPushButton::clicked, this, [this, tag = k.tag] { oeffneModulKnopf(tag); });
    }
    spalte->addSpacing(10);
    auto* netz = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("Netzwerkstatus:"), m_panel1);
    label1->setObjectName(QStringLiteral("Label1"));
    m_led = new TLed(m_panel1);
    label1->setBuddy(m_led);
    netz->addWidget(label1);
    netz->addWidget(m_led);
    netz->addStretch();
    spalte->addLayout(netz);
    return m_panel1;
}

void TMainFRM::baueStatusleiste()
{
    QStatusBar* leiste = statusBar();
    leiste->setObjectName(QStringLiteral("StatusBar"));
    leiste->setSizeGripEnabled(false);
    // Panel 0 is as wide as the button column above it (225 px).
    m_status0 = new QLabel(this);
    m_status0->setObjectName(QStringLiteral("StatusPanel0"));
    m_status0->setFixedWidth(225);
    m_status1 = new Statusfeld(this);
    m_status1->setObjectName(QStringLiteral("StatusPanel1"));
    m_status1->setFixedWidth(250);
    // Panel 2 holds the progress bar: 2 px inside at left and top, 10 px narrower and
    // 4 px lower than the panel.
    auto* panel2 = new QWidget(this);
    panel2->setObjectName(QStringLiteral("StatusPanel2"));
    panel2->setFixedWidth(50);
    auto* l = new QHBoxLayout(panel2);
    // With the fixed width of 50 px these margins leave the bar 40 px wide and 4 px shorter than
    // the panel.
    l->setContentsMargins(2, 2, 8, 2);
    m_fortschritt = new QProgressBar(panel2);
    m_fortschritt->setObjectName(QStringLiteral("Fortschritt"));
    m_fortschritt->setTextVisible(false);
    m_fortschritt->setStyleSheet(QStringLiteral("QProgressBar { border: 1px solid #7a7a7a; background: #f4f4f4; }"
                                                "QProgressBar::chunk { background: #22b14c; }"));
    l->addWidget(m_fortschritt);
    leiste->addWidget(m_status0);
    leiste->addWidget(m_status1);
    leiste->addWidget(panel2);
}

void TMainFRM::baueArbeitstag()
{
    // The working day of a two-day tournament, switchable from here. Built when the first
    // such tournament opens: most runs never need it.
    QStatusBar* leiste = statusBar();
    m_arbeitstagPanel = new QWidget(this);
    m_arbeitstagPanel->setObjectName(QStringLiteral("ArbeitstagPanel"));
    auto* tagLayout = new QHBoxLayout(m_arbeitstagPanel);
    tagLayout->setContentsMargins(4, 0, 4, 0);
    auto* tagLabel = new QLabel(QStringLiteral("Arbeitstag:"), m_arbeitstagPanel);
    m_arbeitstag = new QComboBox(m_arbeitstagPanel);
    m_arbeitstag->setObjectName(QStringLiteral("CB_Arbeitstag"));
    m_arbeitstag->addItems({QStringLiteral("Tag 1"), QStringLiteral("Tag 2")});
    m_arbeitstag->setAccessibleName(QStringLiteral("Arbeitstag"));
    m_arbeitstag->setToolTip(QStringLiteral("Der Tag, für den Punkte eingegeben werden"));
    m_arbeitstag->setFocusPolicy(Qt::StrongFocus);
    tagLabel->setBuddy(m_arbeitstag);
    tagLayout->addWidget(tagLabel);
    tagLayout->addWidget(m_arbeitstag);
    // activated fires only on user choice, not on setCurrentIndex() in zeigeArbeitstag(), so there
    // is no loop; index 0 becomes day 1 and index 1 day 2.
    connect(m_arbeitstag, &QComboBox::activated, this, [this](int i) { setzeArbeitstag(i + 1); });
    leiste->addPermanentWidget(m_arbeitstagPanel);
}

// True only with an open tournament whose header says Dauer = 2.
bool TMainFRM::zweiTage() const
{
    return turnierOffen() && m_turnier && m_turnier->istOffen() && m_turnier->zahl(QStringLiteral("Dauer")) == 2;
}

void TMainFRM::setzeArbeitstag(int tag)
{
    // Only 2 in a two-day tournament stays 2; every other value, e.g. 2 in a one-day tournament or
    // 0, becomes 1.
    tag = tag == 2 && zweiTage() ? 2 : 1;
    // Compared before storing, so the signal fires only on a real switch.
    const bool neu = tag != arbeitstag();
    zustand.TurnierTag = tag;
    zeigeArbeitstag();
    if (neu)
        Q_EMIT arbeitstagGeaendert(tag);
}

void TMainFRM::zeigeArbeitstag()
{
    const bool zwei = zweiTage();
    // An open one-day tournament forces day 1; with nothing open the stored day is kept.
    if (!zwei && turnierOffen())
        zustand.TurnierTag = 1;
    // While no two-day tournament has been seen the panel is never built and nothing is shown.
    if (!m_arbeitstagPanel) {
        if (!zwei)
            return;
        baueArbeitstag();
    }
    m_arbeitstagPanel->setVisible(zwei);
    // The combo index is the day minus one.
    m_arbeitstag->setCurrentIndex(arbeitstag() - 1);
}

TTurnierTagFRM* TMainFRM::TurnierTagFRM()
{
    if (!m_turnierTag)
        m_turnierTag = new TTurnierTagFRM(this);
    return m_turnierTag;
}

void TMainFRM::setzeStationsLink(StationsLink* link)
{
    // A null link selects the built-in NichtVerbunden object, so station() can always return a
    // reference.
    m_station = link ? link : &m_keineStation;
}

QPushButton* TMainFRM::knopf(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

QAction* TMainFRM::aktion(const QString& objectName) const
{
    // A remembered action whose QPointer went null falls back to a search among the children.
    const auto it = m_aktionen.find(objectName);
    if (it != m_aktionen.end() && it->second)
        return it->second.data();
    return findChild<QAction*>(objectName);
}

void TMainFRM::EnableButtons()
{
    // Registration and score cards open with any tournament; the other three modules need at least
    // one archer.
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
    // Only module tags 2 to 6 are reopened; -1 or 0 do nothing.
    if (zustand.LetztesFenster >= 2 && zustand.LetztesFenster <= 6)
        oeffneModulKnopf(zustand.LetztesFenster);
}

bool TMainFRM::InternetVerbunden() const
{
    return Internet::verbunden();
}

void TMainFRM::SchließeAlleModulfenster()
{
    if (!m_mdi)
        return;
    // The previous value is restored at the end, so nested calls do not end the suppression early.
    const bool vorher = m_schließeAlle;
    m_schließeAlle = true;
    const auto fenster = m_mdi->subWindowList();
    // Windows close newest first, with events processed after each close.
    for (auto it = fenster.rbegin(); it != fenster.rend(); ++it) {
        (*it)->close();
        QCoreApplication::processEvents();
    }
    // Windows free themselves later (deleteLater): wait until every one is gone.
    for (int i = 0; i < 1000 && !m_mdi->subWindowList().isEmpty(); ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    m_schließeAlle = vorher;
}

void TMainFRM::setzeStatus(const QString& text)
{
    m_status1->setzeText(text);
}

void TMainFRM::setzeStatusPfad(const QString& vorspann, const QString& pfad)
{
    m_status1->setzePfad(vorspann, pfad);
}

void TMainFRM::setzeNetzwerkStatus(const QString& text)
{
    m_status0->setText(text);
}

QString TMainFRM::status() const
{
    return m_status1->ganzerText();
}

QString TMainFRM::netzwerkStatus() const
{
    return m_status0->text();
}

void TMainFRM::setzeTitel(const QString& text)
{
    m_topPanel->setText(text);
}

QString TMainFRM::titel() const
{
    return m_topPanel->text();
}

void TMainFRM::zeigeModul(int art, QWidget* fenster)
{
    // A frameless child that always fills the area: one module at a time, and the main
    // window's caption stays the program's own (a maximised MDI child would add its title).
    fenster->setAttribute(Qt::WA_DeleteOnClose);
    // The sub-window deletes itself on close like its content, so closing either frees both.
    QMdiSubWindow* sub = m_mdi->addSubWindow(fenster, Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Fills the viewport now; eventFilter() keeps it filled on later resizes.
    sub->setGeometry(m_mdi->viewport()->rect());
    // The QPointer turns null when the window is destroyed, which makes modul() return nullptr.
    m_module[art] = fenster;
    zeigeArbeitstag(); // the settings may have changed the number of days
    // A module window that closes by itself takes its frame along.
    connect(fenster, &QObject::destroyed, sub, [sub] { QTimer::singleShot(0, sub, [sub] { sub->close(); }); });
    // Its closing hands the input back to the main window: that counts as an activation.
    connect(sub, &QObject::destroyed, m_wächter.get(), [this] {
        if (!m_schließeAlle && !m_geschlossen)
            QTimer::singleShot(0, this, [this] {
                // Checked again when the timer fires, since the window may have closed or lost
                // activation meanwhile.
                if (isActiveWindow() && !m_geschlossen)
                    FormActivate();
            });
    });
    sub->show();
}

QWidget* TMainFRM::modul(int art) const
{
    const auto it = m_module.find(art);
    return it == m_module.end() ? nullptr : it->second.data();
}

void TMainFRM::oeffneModulKnopf(int tag)
{
    // Indexed by tag; 0 and 1 have no module button.
    static const char* namen[] = {nullptr, nullptr, "BT_Anmeldung", "BT_Kolventa", "BT_SchiessKarten", "BT_Ergebnisse", "BT_Auswertung"};
    if (tag < 2 || tag > 6)
        return;
    QPushButton* b = knopf(QString::fromLatin1(namen[tag]));
    zeichneHintergrund();
    zustand.LetztesFenster = tag;
    // The column stays disabled while processEvents() runs below, so a second click cannot start
    // another module meanwhile.
    m_panel1->setEnabled(false);
    if (tag == Modulfenster::Schießkarten) {
        b->setEnabled(false);
        // Lets the disabled button repaint before the windows are closed.
        QCoreApplication::processEvents();
    }
    SchließeAlleModulfenster();
    if (QWidget* w = modul(tag)) {
        w->raise();
    } else if (QWidget* neu = Modulfenster::erzeuge(tag, *this)) {
        zeigeModul(tag, neu);
    }
    EnableButtons();
    // After EnableButtons() re-enables the modules, the button of the module now shown is disabled
    // again.
    b->setEnabled(false);
    m_panel1->setEnabled(true);
}

void TMainFRM::zeichneHintergrund()
{
    // m_mdi is null until baueOberfläche() has run.
    if (m_mdi)
        m_mdi->viewport()->update();
}

void TMainFRM::malHintergrund(QPaintEvent* e)
{
    QWidget* fläche = m_mdi->viewport();
    const QSize größe = fläche->size();
    QPainter p(fläche);
    // The exposed rectangle is filled first so the margins around a scaled picture are cleared.
    p.fillRect(e->rect(), palette().color(QPalette::Window));
    if (größe.isEmpty())
        return;
    // Centred, scaled proportionally, blended with 75 of 255. The picture is read at the size
    // it is drawn, once per size of the area: nothing else of it is kept.
    QImageReader leser(QStringLiteral(":/bilder/hintergrund.png"));
    Bilder::alsPng(leser);
    // Example: a 1000×500 picture in an 800×600 area becomes 800×400, drawn at (0, 100).
    const QSize ziel = leser.size().scaled(größe, Qt::KeepAspectRatio);
    if (ziel.isEmpty())
        return;
    // The picture is decoded again only when the target size changes.
    if (m_hintergrund.size() != ziel) {
        leser.setScaledSize(ziel);
        m_hintergrund = QPixmap::fromImage(leser.read());
    }
    p.setOpacity(75.0 / 255.0);
    p.drawPixmap((größe.width() - ziel.width()) / 2, (größe.height() - ziel.height()) / 2, m_hintergrund);
}

bool TMainFRM::eventFilter(QObject* objekt, QEvent* e)
{
    if (m_mdi && objekt == m_mdi->viewport()) {
        if (e->type() == QEvent::Resize) {
            for (QMdiSubWindow* sub : m_mdi->subWindowList())
                sub->setGeometry(m_mdi->viewport()->rect());
        } else if (e->type() == QEvent::Paint) {
            malHintergrund(static_cast<QPaintEvent*>(e));
            // Returning true keeps the viewport from painting over the picture.
            return true;
        }
    }
    // The first picture on screen: what the start left for later runs right after it.
    if (m_wartetAufBild && objekt == windowHandle() && e->type() == QEvent::Expose && windowHandle()->isExposed()) {
        m_wartetAufBild = false;
        windowHandle()->removeEventFilter(this);
        // Queued so the deferred work runs after this expose event has been handled.
        QTimer::singleShot(0, this, [this] { nachErsterAnzeige(); });
    }
    return QMainWindow::eventFilter(objekt, e);
}
