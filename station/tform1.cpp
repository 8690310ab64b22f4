// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/tform1.h"

#include "station/brettregeln.h"
#include "station/skins.h"
#include "station/tgruppenbrett.h"
#include "station/tgruppenliste.h"
#include "station/tshape.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
// The title used whenever no tournament header is present; KopfErhalten replaces it.
const QString Titel = QStringLiteral("Kolventa");
const QString OhneVerbindung = QStringLiteral("Keine Verbindung zum Server");
// Shared by the left column and the first status field, so the two line up.
constexpr int PanelBreite = 213;
} // namespace

// The widgets are built first because the board needs ScrollBox1, G and Fortschritt. The signals
// are connected before the table is created and the server started, so no early signal is lost.
// When the skin is set, m_brett exists but has no boards yet.
TForm1::TForm1(const QString& tempDatei, const StationsKonfiguration& konfiguration, QWidget* parent)
    : QMainWindow(parent), m_tempDatei(tempDatei), m_lokaleIP(konfiguration.lokaleIP)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Titel);
    baueFenster();
    baueMenü();
    baueStatusleiste();

    m_server = std::make_unique<StationsServer>(m_tabelle, konfiguration);
    m_brett = new TGruppenBrett(m_tabelle, *m_server, ScrollBox1, G, Fortschritt, this);
    connect(m_server.get(), &StationsServer::verbunden, this, &TForm1::ServerClientConnect);
    connect(m_server.get(), &StationsServer::managerNeu, m_brett, &TGruppenBrett::Clear);
    connect(m_server.get(), &StationsServer::keineVerbindung, this, &TForm1::ServerClientDisconnect);
    connect(m_server.get(), &StationsServer::managerFehler, this, &TForm1::ServerClientError);
    connect(m_server.get(), &StationsServer::kopfErhalten, this, &TForm1::KopfErhalten);
    connect(m_server.get(), &StationsServer::tabelleGeaendert, m_brett, &TGruppenBrett::aktualisierungPlanen);
    connect(m_server.get(), &StationsServer::lampe, this, &TForm1::setzeLampe);

    wähleSkin(QStringLiteral("MyWood"));
    // Ready only when anlegen succeeds and the file really exists; only then is the server
    // started.
    m_bereit = m_tabelle.anlegen(m_tempDatei) && QFile::exists(m_tempDatei);
    if (m_bereit)
        m_server->starten();
}

TForm1::~TForm1()
{
    // When closeEvent already ran, the server and the table are already shut down. m_brett is a
    // QObject child of this window and would otherwise only die in ~QObject, which runs after the
    // member m_server has been destroyed.
    if (!m_geschlossen) {
        m_server->anhalten();
        m_tabelle.entfernen();
    }
    // The boards go before the server they talk to.
    delete m_brett;
    m_brett = nullptr;
}

// The left column has a fixed width and holds the 24-pixel strip Panel2 above G, which takes all
// remaining height. The scroll area to its right takes the rest of the width. The waiting notice
// lives in the scroll area's content widget and is placed by hand.
void TForm1::baueFenster()
{
    auto* zentral = new QWidget(this);
    auto* reihe = new QHBoxLayout(zentral);
    reihe->setContentsMargins(0, 0, 0, 0);
    reihe->setSpacing(0);

    Panel1 = new QFrame(zentral);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(PanelBreite);
    auto* spalte = new QVBoxLayout(Panel1);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(24);
    G = new TGruppenListe(Panel1);
    G->setObjectName(QStringLiteral("G"));
    G->setAccessibleName(QStringLiteral("Schützen ohne Gruppe"));
    QFont f = G->font();
    f.setPointSize(12);
    G->setFont(f);
    spalte->addWidget(Panel2);
    spalte->addWidget(G, 1);
    // Resize and show events of G reposition the waiting notice, because its position depends on
    // G's width.
    G->installEventFilter(this);

    ScrollBox1 = new QScrollArea(zentral);
    ScrollBox1->setAccessibleName(QStringLiteral("Gruppen"));
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    // The content size is set by TGruppenBrett::ordneAn, so scroll bars appear once the boards
    // outgrow the viewport.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    auto* inhalt = new QWidget;
    inhalt->setObjectName(QStringLiteral("Inhalt"));
    ScrollBox1->setWidget(inhalt);

    // Shape3 is created first, so it lies beneath Shape2. positioniereWarteHinweis places it 4
    // pixels right and down of Shape2, giving a grey border under the white box.
    Shape3 = new TShape(TShape::Form::Rechteck, inhalt);
    Shape3->setObjectName(QStringLiteral("Shape3"));
    Shape3->setzeStift(QColor(128, 128, 128), 5);
    Shape2 = new TShape(TShape::Form::Rechteck, inhalt);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    Shape2->setzeStift(QColor(0, 128, 128), 1);
    Shape2->setzeFüllung(QColor(255, 255, 255));
    for (TShape* s : {Shape2, Shape3})
        s->resize(320, 186);
    // Label2 is the third part of the waiting notice. adjustSize fits it to its text, because
    // there is no layout to do so.
    Label2 = new QLabel(QStringLiteral("Warte auf Serververbindung..."), inhalt);
    Label2->setObjectName(QStringLiteral("Label2"));
    QFont lf = Label2->font();
    lf.setPointSize(12);
    Label2->setFont(lf);
    Label2->adjustSize();

    reihe->addWidget(Panel1);
    reihe->addWidget(ScrollBox1, 1);
    setCentralWidget(zentral);
}

void TForm1::baueMenü()
{
    QMenuBar* leiste = menuBar();
    QMenu* programm = leiste->addMenu(QStringLiteral("Programm"));
    programm->setObjectName(QStringLiteral("Programm1"));
    QAction* beenden = programm->addAction(QStringLiteral("Beenden"));
    beenden->setObjectName(QStringLiteral("Beenden1"));
    connect(beenden, &QAction::triggered, this, &TForm1::Beenden1Click);

    QMenu* ansicht = leiste->addMenu(QStringLiteral("Ansicht"));
    ansicht->setObjectName(QStringLiteral("Ansicht1"));
    QAction* aktualisieren = ansicht->addAction(QStringLiteral("Aktualisieren"));
    aktualisieren->setObjectName(QStringLiteral("Aktualisieren1"));
    connect(aktualisieren, &QAction::triggered, this, &TForm1::Aktualisieren1Click);

    // The gap between the menus is a separator: a blank entry would be read out as an
    // unnamed item.
    QAction* leer = leiste->addSeparator();
    leer->setObjectName(QStringLiteral("N1"));

    QMenu* netzwerk = leiste->addMenu(QStringLiteral("Netzwerk"));
    netzwerk->setObjectName(QStringLiteral("Netzwerk1"));
    QAction* neu = netzwerk->addAction(QStringLiteral("Neu starten"));
    neu->setObjectName(QStringLiteral("Neustarten1"));
    connect(neu, &QAction::triggered, this, &TForm1::Neustarten1Click);

    QMenu* skin = leiste->addMenu(QStringLiteral("Skin"));
    skin->setObjectName(QStringLiteral("Skin1"));
    // "Wood" shows the wood theme the program starts with.
    const std::pair<const char*, const char*> einträge[] = {{"Neutral", "MyNeutral"}, {"Wood", "MyWood"}, {"Mac Metall", "Mac Metal"}};
    for (const auto& [text, thema] : einträge) {
        QAction* a = skin->addAction(QString::fromUtf8(text));
        a->setObjectName(QString::fromUtf8(text).remove(QLatin1Char(' ')) + QStringLiteral("1"));
        const QString name = QString::fromUtf8(thema);
        // The theme name is captured by value, because the loop variable is gone by the time the
        // action fires.
        connect(a, &QAction::triggered, this, [this, name] { wähleSkin(name); });
    }
}

// The status bar has three fields. The children of fields 1 and 2 have no layout;
// StatusBar1DrawPanel sets their geometry from the event filter.
void TForm1::baueStatusleiste()
{
    QStatusBar* leiste = statusBar();
    leiste->setObjectName(QStringLiteral("StatusBar1"));
    leiste->setSizeGripEnabled(false);

    Panel0Text = new QLabel(OhneVerbindung, leiste);
    Panel0Text->setObjectName(QStringLiteral("StatusPanel0"));
    Panel0Text->setFixedWidth(PanelBreite);
    leiste->addWidget(Panel0Text);

    Panel1Status = new QWidget(leiste);
    Panel1Status->setObjectName(QStringLiteral("StatusPanel1"));
    Panel1Status->setFixedWidth(130);
    Label1 = new QLabel(Panel1Status);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The panel is 130 pixels wide and the label 94: a small font keeps the text whole.
    QFont klein = Label1->font();
    klein.setPointSize(8);
    Label1->setFont(klein);
    Shape1 = new TShape(TShape::Form::Kreis, Panel1Status);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setzeStift(QColor(64, 64, 64), 1);
    Shape1->setzeFüllung(QColor(255, 0, 0));
    // With this filter, the field's resize and show events trigger StatusBar1DrawPanel(1).
    Panel1Status->installEventFilter(this);
    leiste->addWidget(Panel1Status);

    Panel2Status = new QWidget(leiste);
    Panel2Status->setObjectName(QStringLiteral("StatusPanel2"));
    Fortschritt = new QProgressBar(Panel2Status);
    Fortschritt->setObjectName(QStringLiteral("Fortschritt"));
    Fortschritt->setTextVisible(false);
    Fortschritt->setValue(0);
    Panel2Status->installEventFilter(this);
    leiste->addWidget(Panel2Status, 1);
}

// Example for a field 20 pixels high: Label1 is placed at (2, 0) with size 94x18, and the lamp is
// an 18x18 circle at x 98 (94 + 4). Field 2's bar fills the width less 4 pixels.
void TForm1::StatusBar1DrawPanel(int panel)
{
    if (panel == 1) {
        const int h = Panel1Status->height();
        Label1->setText(QStringLiteral("Netzwerkstatus: "));
        Label1->setGeometry(2, 0, 94, h - 2);
        Shape1->setGeometry(Label1->width() + 4, 2, h - 2, h - 2);
    } else if (panel == 2) {
        const int h = Panel2Status->height();
        Fortschritt->setGeometry(2, 0, Panel2Status->width() - 4, h - 2);
    }
}

// Only resize and show events are acted on. The event is always handed on to the base class, so
// the watched widgets still handle it.
bool TForm1::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (ereignis->type() == QEvent::Resize || ereignis->type() == QEvent::Show) {
        if (objekt == G)
            positioniereWarteHinweis();
        else if (objekt == Panel1Status)
            StatusBar1DrawPanel(1);
        else if (objekt == Panel2Status)
            StatusBar1DrawPanel(2);
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}

// Centres the notice in the area right of G, using the window size. Example: window 1000x700 with
// G 213 wide gives Shape2 at (213, 200), Shape3 at (217, 204) and Label2 at (273, 278) when Shape2
// is 186 high.
void TForm1::positioniereWarteHinweis()
{
    const int wf = width();
    const int hf = height();
    const int p = G->width();
    Shape2->move((wf - p) / 2 - 180, hf / 2 - 150);
    Shape3->move((wf - p) / 2 - 176, hf / 2 - 146);
    Label2->move(Shape2->x() + 60, Shape2->y() + Shape2->height() / 2 - 15);
}

// raise keeps the notice above boards that were created after it.
void TForm1::zeigeWarteHinweis(bool an)
{
    for (QWidget* w : {static_cast<QWidget*>(Shape3), static_cast<QWidget*>(Shape2), static_cast<QWidget*>(Label2)}) {
        w->setVisible(an);
        if (an)
            w->raise();
    }
}

// Checked against the content widget, so the result follows zeigeWarteHinweis even while the
// window itself is hidden.
bool TForm1::warteHinweisSichtbar() const
{
    return Label2->isVisibleTo(ScrollBox1->widget());
}

// Both the notice and the boards depend on the window size.
void TForm1::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    positioniereWarteHinweis();
    m_brett->ordneAn();
}

// The notice only appears when the server reports no connections. starten runs on every show event
// as well as in the constructor.
void TForm1::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (m_server->verbindungen() == 0)
        zeigeWarteHinweis(true);
    if (m_bereit)
        m_server->starten();
}

// m_geschlossen makes the shutdown run once and tells the destructor it has already happened.
void TForm1::closeEvent(QCloseEvent* e)
{
    if (!m_geschlossen) {
        m_geschlossen = true;
        m_tabelle.entfernen();
        m_server->anhalten();
        m_brett->Clear();
    }
    e->accept();
}

// The lamp's fill follows the state: red, yellow or green.
void TForm1::setzeLampe(Lampenfarbe farbe)
{
    switch (farbe) {
    case Lampenfarbe::Rot:
        Shape1->setzeFüllung(QColor(255, 0, 0));
        break;
    case Lampenfarbe::Gelb:
        Shape1->setzeFüllung(QColor(255, 255, 0));
        break;
    case Lampenfarbe::Gruen:
        Shape1->setzeFüllung(QColor(0, 255, 0));
        break;
    }
}

QColor TForm1::lampenfarbe() const
{
    return Shape1->füllung();
}

QString TForm1::statusText() const
{
    return Panel0Text->text();
}

// The status text carries the address the server reports.
void TForm1::ServerClientConnect(const QString& adresse)
{
    Panel0Text->setText(QStringLiteral("Verbunden mit ") + adresse);
    setzeLampe(Lampenfarbe::Gruen);
    zeigeWarteHinweis(false);
}

// Losing the connection drops the boards and the tournament title and brings the waiting notice
// back.
void TForm1::ServerClientDisconnect()
{
    Panel0Text->setText(OhneVerbindung);
    setzeLampe(Lampenfarbe::Rot);
    m_brett->Clear();
    setWindowTitle(Titel);
    zeigeWarteHinweis(true);
}

// Unlike a disconnect, the status text and the lamp are left as they are.
void TForm1::ServerClientError()
{
    setWindowTitle(Titel);
    m_brett->Clear();
    zeigeWarteHinweis(true);
}

// The boards are not built at once but planned, so a burst of records right after the header ends
// in a single rebuild.
void TForm1::KopfErhalten()
{
    setWindowTitle(Brettregeln::fenstertitel(m_server->turnierName(), m_server->anzahlParcours()));
    m_brett->erstellungPlanen();
}

void TForm1::Beenden1Click()
{
    close();
}

// The table is reopened unfiltered before the boards are redrawn from it.
void TForm1::Aktualisieren1Click()
{
    m_tabelle.neuÖffnen();
    m_brett->UpdateGruppen();
}

void TForm1::Neustarten1Click()
{
    m_server->neuStarten();
}

// An unknown name yields an empty sheet, and then nothing changes, m_skin included. The boards are
// recoloured because the new sheet changes the colours they take over.
void TForm1::wähleSkin(const QString& name)
{
    const QString blatt = Skins::styleSheet(name);
    if (blatt.isEmpty())
        return;
    m_skin = name;
    setStyleSheet(blatt);
    if (m_brett)
        m_brett->färbeAlle();
}
