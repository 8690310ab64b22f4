// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/schiesskartenfrm.h"

#include "cards/druckenfrm.h"
#include "cards/druckziel.h"
#include "cards/kartenbelegung.h"
#include "cards/kartentexte.h"
#include "cards/uebersichtfrm.h"
#include "core/cursor.h"
#include "core/listenfeld.h"
#include "desk/mainfrm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

using namespace Kartenlayout;

// Looks up each of the three forms as a direct child of the main window by object name and creates
// any that are missing, with the main window as parent, so every score-card window opened on the
// same main window reuses the same forms. The QPointer fields turn null if a form is deleted,
// which the destructor and closeEvent check before touching them.
Kartenformulare Kartenformulare::von(TMainFRM& main)
{
    Kartenformulare f;
    f.KReportFRM = main.findChild<TKReportFRM*>(QStringLiteral("KReportFRM"), Qt::FindDirectChildrenOnly);
    if (!f.KReportFRM)
        f.KReportFRM = new TKReportFRM(main, &main);
    // The overview form is found as a plain QObject and then cast. An object of that name but of
    // another type yields null, and a new form is created.
    f.ÜbersichtFRM = dynamic_cast<TÜbersichtFRM*>(main.findChild<QObject*>(QStringLiteral("ÜbersichtFRM"), Qt::FindDirectChildrenOnly));
    if (!f.ÜbersichtFRM)
        f.ÜbersichtFRM = new TÜbersichtFRM(main, &main);
    f.DruckenFRM = main.findChild<TDruckenFRM*>(QStringLiteral("DruckenFRM"), Qt::FindDirectChildrenOnly);
    if (!f.DruckenFRM)
        f.DruckenFRM = new TDruckenFRM(main.zustand, &main);
    return f;
}

// Order matters: the controls are built, reactions stay off while loading, the archer table is
// opened, the printer list is filled, the tournament values are read, the target list and then the
// cells are built, the forms are connected, and finally "Neu hinzugefügte" is selected.
TSchießkartenFRM::TSchießkartenFRM(TMainFRM& main, QWidget* parent) : QWidget(parent), m_main(main), m_formulare(Kartenformulare::von(main))
{
    setObjectName(QStringLiteral("SchiessKartenFRM"));
    setWindowTitle(QStringLiteral("Schießkarten"));
    setWindowOpacity(240.0 / 255.0);
    baueOberfläche();

    // 1.-2.
    verbindeSeitenwahl(false);
    // m_schütze is still null here, so turning scrolling off only clears the flag; the else branch
    // skips the cursor.
    verbindeBlättern(false);
    m_main.setzeTitel(QStringLiteral("Schießkarten"));
    Cursor& t = *m_main.Turnier();
    // Runs before any cells are created or laid out.
    m_main.BerechneSchießKarte(int(t.zahl(QStringLiteral("ZieleGes"))));

    // 3. The window's own table.
    m_schütze = std::make_unique<Cursor>(*m_main.DBTurnier(), QStringLiteral("Schütze"));
    m_schütze->setObjectName(QStringLiteral("Schütze"));
    // The ByGruppe index orders the archers for the group-based selections.
    m_schütze->setzeIndex(QStringLiteral("ByGruppe"));
    m_schütze->öffnen();
    // May clear the QVX flags in the tournament record and in the main window's state before they
    // are read below.
    SchützeAfterOpen();

    // 4. Printers.
    Drucker->addItems(Druckerliste::namen());
    // Uses the printer stored in the report, or the platform default when none is stored.
    const QString gewählt = report().drucker.isEmpty() ? Druckerliste::vorgabe() : report().drucker;
    // findText gives -1 for a name not in the list; std::max clamps it to the first entry.
    Drucker->setCurrentIndex(std::max(0, Drucker->findText(gewählt)));
    // Writes back what the combo actually shows, so the report always names a listed printer.
    report().drucker = Drucker->currentText();

    // 5. Tournament values.
    Dauer = int(t.zahl(QStringLiteral("Dauer")));
    ZieleGes = int(t.zahl(QStringLiteral("ZieleGes")));
    Parcours = int(t.zahl(QStringLiteral("Parcours")));
    ZieleP1 = int(t.zahl(QStringLiteral("ZieleP1")));
    ZieleP2 = int(t.zahl(QStringLiteral("ZieleP2")));
    // One-day QVX is switched on only when the main window's label reads "QVX" and the tournament
    // lasts one day; nothing here switches it off.
    if (m_main.LQVX()->text() == QLatin1String("QVX") && Dauer == 1)
        m_main.zustand.QVXEinTag = true;

    // 6.
    CreateZieleListe();
    // A one-day QVX tournament has only day 1, so both the combo and the working day are forced to
    // it.
    if (m_main.zustand.QVXEinTag) {
        Tag->setCurrentIndex(0);
        m_main.zustand.TurnierTag = 1;
    } else {
        Tag->setCurrentIndex(m_main.zustand.TurnierTag == 2 ? 1 : 0);
    }
    // 7.
    CreateQRLabels();
    // 8.
    report().verbinde(*m_main.DBTurnier());
    übersicht().verbinde(*m_main.DBTurnier());
    // 9.
    const bool zweiTage = Dauer == 2;
    TagLabel->setEnabled(zweiTage);
    Tag->setEnabled(zweiTage);
    if (zweiTage)
        TagChange();
    // 10.
    UpdateRBText();
    // setChecked does not emit clicked, so the handler is called directly.
    RB4->setChecked(true);
    RB4Click();
}

// The cells are destroyed first. Report and overview are detached only if they still exist, and
// the shared print dialog is hidden, not deleted.
TSchießkartenFRM::~TSchießkartenFRM()
{
    DestroyQRLabels();
    if (m_formulare.KReportFRM)
        report().trenne();
    if (m_formulare.ÜbersichtFRM)
        übersicht().trenne();
    if (m_formulare.DruckenFRM)
        druckDialog().hide();
}

// Builds the fixed-width left panel of choices and the print preview filling the rest, then
// connects every control to its handler.
void TSchießkartenFRM::baueOberfläche()
{
    auto* haupt = new QHBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    sPanel1 = new QFrame(this);
    sPanel1->setObjectName(QStringLiteral("sPanel1"));
    sPanel1->setFixedWidth(270);
    auto* spalte = new QVBoxLayout(sPanel1);

    // Names the control, adds an optional tooltip, and returns a buddy label named after it plus
    // "Label". The label's mnemonic focuses the control, and a screen reader reads the label text
    // as the control's name.
    auto beschrifte = [this](QWidget* w, const QString& name, const QString& text, const QString& hinweis = QString()) {
        w->setObjectName(name);
        if (!hinweis.isEmpty())
            w->setToolTip(hinweis);
        auto* l = new QLabel(text, sPanel1);
        l->setObjectName(name + QStringLiteral("Label"));
        l->setBuddy(w);
        w->setAccessibleName(text);
        return l;
    };

    Drucken = new QPushButton(QStringLiteral("Drucken"), sPanel1);
    Drucken->setObjectName(QStringLiteral("Drucken"));
    Drucken->setToolTip(QStringLiteral("Auswahl Drucken"));
    Drucken->setMinimumHeight(36);
    spalte->addWidget(Drucken);

    auto* zeile = new QHBoxLayout;
    Exemplare = new QSpinBox(sPanel1);
    Exemplare->setRange(1, 99);
    Exemplare->setValue(1);
    zeile->addWidget(beschrifte(Exemplare, QStringLiteral("Exemplare"), QStringLiteral("Exemplare:"),
                                QStringLiteral("Anzahl der zu druckenden Kopien")));
    zeile->addWidget(Exemplare);
    spalte->addLayout(zeile);

    NoName = new QCheckBox(QStringLiteral("Ohne Namen:"), sPanel1);
    NoName->setObjectName(QStringLiteral("NoName"));
    NoName->setToolTip(QStringLiteral("Schießkarte ohne Namen drucken"));
    // Right-to-left puts the box after its text, in line with the labelled controls.
    NoName->setLayoutDirection(Qt::RightToLeft);
    spalte->addWidget(NoName);

    Drucker = new QComboBox(sPanel1);
    spalte->addWidget(beschrifte(Drucker, QStringLiteral("Drucker"), QStringLiteral("Drucker:")));
    spalte->addWidget(Drucker);

    auto* auswahl = new QGroupBox(sPanel1);
    auswahl->setObjectName(QStringLiteral("Auswahl"));
    auto* radios = new QVBoxLayout(auswahl);
    auto radio = [auswahl](const QString& name, const QString& text) {
        auto* r = new QRadioButton(text, auswahl);
        r->setObjectName(name);
        return r;
    };
    RB5 = radio(QStringLiteral("RB5"), QStringLiteral("Alle"));
    RB1 = radio(QStringLiteral("RB1"), QStringLiteral("Alle Gruppen"));
    RB2 = radio(QStringLiteral("RB2"), QStringLiteral("Aktuelle Seite"));
    RB3 = radio(QStringLiteral("RB3"), QStringLiteral("Gruppe:             "));
    RB4 = radio(QStringLiteral("RB4"), QStringLiteral("Neu hinzugefügte"));
    // Only the start state; the constructor then switches to RB4.
    RB1->setChecked(true);
    Gruppen = new QComboBox(auswahl);
    Gruppen->setObjectName(QStringLiteral("Gruppen"));
    Gruppen->setAccessibleName(QStringLiteral("Gruppe:"));
    radios->addWidget(RB5);
    radios->addWidget(RB1);
    radios->addWidget(RB2);
    auto* gruppenZeile = new QHBoxLayout;
    gruppenZeile->setSpacing(2);
    Gruppen->setFixedWidth(58);
    // Stretch 1 lets the "Gruppe:" button take the free width, so the fixed 58-pixel group list
    // sits at the right edge.
    gruppenZeile->addWidget(RB3, 1);
    gruppenZeile->addWidget(Gruppen);
    radios->addLayout(gruppenZeile);
    radios->addWidget(RB4);
    spalte->addWidget(auswahl);

    Tag = new QComboBox(sPanel1);
    Tag->addItems({QStringLiteral("ersten Tag"), QStringLiteral("zweiten Tag")});
    TagLabel = beschrifte(Tag, QStringLiteral("Tag"), QStringLiteral("Schießkarten für"));
    spalte->addWidget(TagLabel);
    spalte->addWidget(Tag);

    PrintÜbersicht = new QPushButton(QStringLiteral("Gruppenübersicht drucken"), sPanel1);
    PrintÜbersicht->setObjectName(QStringLiteral("PrintÜbersicht"));
    PrintÜbersicht->setToolTip(QStringLiteral("Auswahl Drucken"));
    spalte->addWidget(PrintÜbersicht);
    PrintZugangskarten = new QPushButton(QStringLiteral("Zugangskarten"), sPanel1);
    PrintZugangskarten->setObjectName(QStringLiteral("PrintZugangskarten"));
    PrintZugangskarten->setToolTip(QStringLiteral("Karten mit dem Telefon-Link jeder Gruppe drucken"));
    spalte->addWidget(PrintZugangskarten);
    NeueZugaenge = new QPushButton(QStringLiteral("Neue Zugänge erzeugen"), sPanel1);
    NeueZugaenge->setObjectName(QStringLiteral("NeueZugaenge"));
    NeueZugaenge->setToolTip(QStringLiteral("Alle Telefon-Links ersetzen; die alten gelten nicht mehr"));
    spalte->addWidget(NeueZugaenge);
    Startliste = new QPushButton(QStringLiteral("Startliste exportieren..."), sPanel1);
    Startliste->setObjectName(QStringLiteral("BT_Startliste"));
    spalte->addWidget(Startliste);

    VorschauSeite = new QSpinBox(sPanel1);
    // A single page until a real page count is known.
    VorschauSeite->setRange(1, 1);
    spalte->addWidget(beschrifte(VorschauSeite, QStringLiteral("VorschauSeite"), QStringLiteral("Vorschau Seite:"),
                                 QStringLiteral("Angezeigte Seite in der Vorschau")));
    spalte->addWidget(VorschauSeite);
    spalte->addStretch();
    haupt->addWidget(sPanel1);

    // The preview renders through this high-resolution, full-page printer using the report's page
    // layout. zeigeKarteInVorschau resets that layout before every update.
    m_vorschauDrucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_vorschauDrucker->setFullPage(true);
    m_vorschauDrucker->setPageLayout(TKReportFRM::seitenLayout());
    Preview = new QPrintPreviewWidget(m_vorschauDrucker.get(), this);
    Preview->setObjectName(QStringLiteral("Preview"));
    Preview->setZoomMode(QPrintPreviewWidget::FitInView);
    // The preview's inner view takes the focus: a screen reader announces it as the preview.
    Preview->setAccessibleName(QStringLiteral("Vorschau"));
    for (QWidget* w : Preview->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->setAccessibleName(QStringLiteral("Vorschau"));
    haupt->addWidget(Preview, 1);
    // updatePreview emits paintRequested, which redraws either the card or the overview, depending
    // on m_vorschauÜbersicht.
    connect(Preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { zeichneVorschau(p); });

    connect(Drucken, &QPushButton::clicked, this, [this] { DruckenClick(); });
    // The state change, whoever ticked it (the window's own ticks hold the signal back).
    connect(NoName, &QCheckBox::toggled, this, [this] { NoNameClick(); });
    // activated fires only on a user choice, so the constructor's setCurrentIndex does not
    // re-enter DruckerChange.
    connect(Drucker, &QComboBox::activated, this, [this] { DruckerChange(); });
    connect(RB1, &QRadioButton::clicked, this, [this] { RB1Click(); });
    connect(RB2, &QRadioButton::clicked, this, [this] { RB2Click(); });
    connect(RB3, &QRadioButton::clicked, this, [this] { RB3Click(); });
    connect(RB4, &QRadioButton::clicked, this, [this] { RB4Click(); });
    connect(RB5, &QRadioButton::clicked, this, [this] { RB5Click(); });
    connect(Gruppen, &QComboBox::activated, this, [this] { GruppenChange(); });
    connect(Tag, &QComboBox::activated, this, [this] { TagChange(); });
    // The working day switched elsewhere (status bar): the window shows that day.
    connect(&m_main, &TMainFRM::arbeitstagGeaendert, this, [this](int tag) {
        // Follows the status bar only in two-day tournaments outside one-day QVX, and only when
        // the day differs. Day 2 maps to combo index 1.
        if (Dauer == 2 && !m_main.zustand.QVXEinTag && gewählterTag() != tag) {
            Tag->setCurrentIndex(tag - 1);
            TagChange();
        }
    });
    connect(PrintÜbersicht, &QPushButton::clicked, this, [this] { PrintÜbersichtClick(); });
    connect(PrintZugangskarten, &QPushButton::clicked, this, [this] { PrintZugangskartenClick(); });
    connect(NeueZugaenge, &QPushButton::clicked, this, [this] { NeueZugängeClick(); });
    connect(Startliste, &QPushButton::clicked, this, [this] { StartlisteClick(); });
    // valueChanged also fires on setRange or setValue from code; the flag lets a page change
    // through only while page selection is switched on.
    connect(VorschauSeite, &QSpinBox::valueChanged, this, [this] {
        if (m_seitenwahlAktiv)
            VorschauSeiteChange();
    });
    VorschauSeite->installEventFilter(this);
    Gruppen->installEventFilter(this);
}

// Gets focus and mouse presses on the page spin box and the group list before they do, then always
// passes the event on.
bool TSchießkartenFRM::eventFilter(QObject* o, QEvent* e)
{
    // Focusing or clicking the page spin box runs VorschauSeiteClick before the box reacts.
    if (o == VorschauSeite && (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress))
        VorschauSeiteClick();
    // Entering the group list selects "Gruppe:" as well.
    if (o == Gruppen && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::FocusIn) && Gruppen->isEnabled() &&
        !RB3->isChecked()) {
        RB3->setChecked(true);
        RB3Click();
    }
    return QWidget::eventFilter(o, e);
}

// Refreshes the archer cursor and sets the QVX flags from the tournament record.
void TSchießkartenFRM::SchützeAfterOpen()
{
    Cursor& t = *m_main.Turnier();
    m_schütze->aktualisieren();
    // QVX mode with a one-day tournament means two rounds of the same course on one day.
    if (m_main.zustand.QVXModus && t.zahl(QStringLiteral("Dauer")) == 1)
        m_main.zustand.QVXEinTag = true;
    // Two courses over two days rule out QVX, so the stored flag is cleared in the record and both
    // state flags go off.
    if (t.zahl(QStringLiteral("Parcours")) == 2 && t.zahl(QStringLiteral("Dauer")) == 2) {
        if (t.wahr(QStringLiteral("QVX"))) {
            t.bearbeiten();
            t.setze(QStringLiteral("QVX"), false);
            t.speichern();
        }
        m_main.zustand.QVXModus = false;
        m_main.zustand.QVXEinTag = false;
    }
}

void TSchießkartenFRM::verbindeSeitenwahl(bool an)
{
    m_seitenwahlAktiv = an;
}

// Turning on hooks the cursor's after-scroll reaction, so each move in the archer table updates
// the preview. Turning off removes the hook if the cursor exists.
void TSchießkartenFRM::verbindeBlättern(bool an)
{
    m_blätternAktiv = an;
    if (an)
        m_schütze->reaktionen.nachBlättern = [this](Cursor&) { SchützeAfterScroll(); };
    else if (m_schütze)
        m_schütze->reaktionen.nachBlättern = nullptr;
}

// Index 0 is empty, indexes 1..ZieleP1 hold course 1, and then comes either course 1 again
// (one-day QVX, second round) or course 2, followed by a trailing empty entry. Example: ZieleP1 3,
// Parcours 2, ZieleP2 2 gives "", a1, a2, a3, b1, b2, "". value() returns an empty string when the
// stored list is shorter.
void TSchießkartenFRM::CreateZieleListe()
{
    Cursor& t = *m_main.Turnier();
    const QStringList ziele1 = textZuListe(t.text(QStringLiteral("Ziele1")));
    const QStringList ziele2 = textZuListe(t.text(QStringLiteral("Ziele2")));
    // The leading empty entry makes the list index equal the target number.
    m_zielListe = {QString()};
    for (int i = 0; i < ZieleP1; ++i)
        m_zielListe << ziele1.value(i);
    if (m_main.zustand.QVXEinTag)
        for (int i = 0; i < ZieleP1; ++i)
            m_zielListe << ziele1.value(i);
    else if (Parcours == 2)
        for (int i = 0; i < ZieleP2; ++i)
            m_zielListe << ziele2.value(i);
    m_zielListe << QString();
}

// Creates the four cells of one row, named with the row number. m_zellen owns them; the report's
// QRZiele only keeps pointers to them.
void TSchießkartenFRM::CreateZielZeile(int Nummer, KartenZelle*& Nr, KartenZelle*& Ziel, KartenZelle*& Pkt, KartenZelle*& PktG)
{
    auto neu = [this](const QString& name) {
        m_zellen.push_back(std::make_unique<KartenZelle>());
        m_zellen.back()->name = name;
        report().QRZiele.append(m_zellen.back().get());
        return m_zellen.back().get();
    };
    const QString n = QString::number(Nummer);
    Nr = neu(QStringLiteral("Nr") + n);
    Ziel = neu(QStringLiteral("Ziel") + n);
    Pkt = neu(QStringLiteral("Pkt") + n);
    PktG = neu(QStringLiteral("PktG") + n);
}

void TSchießkartenFRM::SetOptionen(KartenZelle* Nr, KartenZelle* Ziel, KartenZelle* Pkt, KartenZelle* PktG, bool Visible)
{
    for (KartenZelle* z : {Nr, Ziel, Pkt, PktG}) {
        z->sichtbar = Visible;
        z->ausrichtung = Qt::AlignHCenter | Qt::AlignVCenter;
    }
    // Every cell is centred except the target name, which is left-aligned.
    Ziel->ausrichtung = Qt::AlignLeft | Qt::AlignVCenter;
}

// Sets only size and font size, from the left-column geometry at row 1. The position comes later
// from MoveZeile.
void TSchießkartenFRM::SetSize(KartenZelle* Nr, KartenZelle* Ziel, KartenZelle* Pkt, KartenZelle* PktG, double Höhe)
{
    KartenZelle* zellen[4] = {Nr, Ziel, Pkt, PktG};
    for (int i = 0; i < 4; ++i) {
        const ZeilenZelle z = zielZelle(LinksX[i], LinksBreite[i], 1, Höhe);
        zellen[i]->mm.setSize(QSizeF(z.breite, z.höhe));
        zellen[i]->punkte = z.schriftPunkte;
    }
}

// Fills the number and target name and empties both point cells, so a card is printed blank for
// scoring.
void TSchießkartenFRM::SetText(int Zeile, int ZielNr, const QString& Text)
{
    m_nr[Zeile]->text = QString::number(ZielNr);
    m_ziel[Zeile]->text = Text;
    m_pkt[Zeile]->text.clear();
    m_pktG[Zeile]->text.clear();
}

// Puts one row at a card row and column. Column 1 takes the right-column geometry and any other
// value the left one. Only columns 0 and 1 set x; other values keep the cell's current x. Row
// indexes outside the arrays are ignored.
void TSchießkartenFRM::MoveZeile(int ZeilenNr, int Zeile, int Spalte, double Höhe)
{
    if (ZeilenNr < 0 || ZeilenNr >= m_nr.size())
        return;
    KartenZelle* zellen[4] = {m_nr[ZeilenNr], m_ziel[ZeilenNr], m_pkt[ZeilenNr], m_pktG[ZeilenNr]};
    for (int i = 0; i < 4; ++i) {
        const double links = Spalte == 1 ? RechtsX[i] : LinksX[i];
        const double breite = Spalte == 1 ? RechtsBreite[i] : LinksBreite[i];
        const ZeilenZelle z = zielZelle(links, breite, Zeile, Höhe);
        const double x = Spalte == 0 || Spalte == 1 ? z.links : zellen[i]->mm.left();
        zellen[i]->mm = QRectF(x, z.oben, z.breite, z.höhe);
        zellen[i]->punkte = z.schriftPunkte;
        zellen[i]->sichtbar = true;
    }
}

// Moves every cell to the parked position from the right-column geometry, leaving sichtbar
// unchanged. Rows the layout does not place stay there.
void TSchießkartenFRM::parkeAlle()
{
    for (int t = 0; t < m_nr.size(); ++t) {
        KartenZelle* zellen[4] = {m_nr[t], m_ziel[t], m_pkt[t], m_pktG[t]};
        for (int i = 0; i < 4; ++i) {
            const ZeilenZelle z = geparkteZelle(RechtsX[i], RechtsBreite[i]);
            zellen[i]->mm = QRectF(z.links, z.oben, z.breite, z.höhe);
        }
    }
}

// Builds rows 0..letzte. letzte is ZieleGes, or twice that in one-day QVX, where rows above
// ZieleGes are the second round.
void TSchießkartenFRM::CreateQRLabels()
{
    m_main.setzeStatus(QStringLiteral("Erstelle Vorschau..."));
    QProgressBar* fortschritt = m_main.Fortschritt();
    fortschritt->setValue(0);
    const bool zweiRunden = m_main.zustand.QVXEinTag;
    const int letzte = zweiRunden ? 2 * ZieleGes : ZieleGes;
    // std::max keeps the maximum at least 1 when ZieleGes is 0. The value is clamped below to stay
    // within it.
    fortschritt->setMaximum(std::max(1, (zweiRunden ? 5 : 2) * ZieleGes));
    m_nr.resize(letzte + 1);
    m_ziel.resize(letzte + 1);
    m_pkt.resize(letzte + 1);
    m_pktG.resize(letzte + 1);
    for (int t = 0; t <= letzte; ++t) {
        CreateZielZeile(t, m_nr[t], m_ziel[t], m_pkt[t], m_pktG[t]);
        SetOptionen(m_nr[t], m_ziel[t], m_pkt[t], m_pktG[t], true);
        // A second-round row shows its number within the round: ZieleGes 20, row 23 prints 3.
        const int nummer = t > ZieleGes ? t - ZieleGes : t;
        SetText(t, nummer, m_zielListe.value(t));
        fortschritt->setValue(std::min(fortschritt->maximum(), t));
    }
    // In one-day QVX both rounds use card 1's height. Otherwise course 1 uses card 1 and, with two
    // courses, targets ZieleP1+1..ZieleGes use card 2.
    if (zweiRunden) {
        for (int t = 0; t <= 2 * ZieleP1 && t <= letzte; ++t)
            SetSize(m_nr[t], m_ziel[t], m_pkt[t], m_pktG[t], double(m_main.Karte1.Höhe));
    } else {
        for (int t = 0; t <= ZieleP1 && t <= letzte; ++t)
            SetSize(m_nr[t], m_ziel[t], m_pkt[t], m_pktG[t], double(m_main.Karte1.Höhe));
        if (Parcours == 2)
            for (int t = ZieleP1 + 1; t <= ZieleGes; ++t)
                SetSize(m_nr[t], m_ziel[t], m_pkt[t], m_pktG[t], double(m_main.Karte2.Höhe));
    }
    parkeAlle();
    // legeKarteAus does nothing until this flag is set.
    LabelsFertig = true;
    m_main.setzeStatus(QString());
    fortschritt->setValue(0);
}

// QRZiele is emptied first because it points into m_zellen, whose clear() deletes the cells.
void TSchießkartenFRM::DestroyQRLabels()
{
    if (m_formulare.KReportFRM)
        report().QRZiele.clear();
    m_nr.clear();
    m_ziel.clear();
    m_pkt.clear();
    m_pktG.clear();
    m_zellen.clear();
    LabelsFertig = false;
}

// Falls back to group 1 for an empty table or a group number of 0 or below.
int TSchießkartenFRM::aktuelleGruppe() const
{
    if (m_schütze->istLeer())
        return 1;
    const int g = int(m_schütze->zahl(QStringLiteral("Gruppe")));
    return g <= 0 ? 1 : g;
}

// Index 1 means day 2; any other index, including -1, means day 1.
int TSchießkartenFRM::gewählterTag() const
{
    return Tag->currentIndex() == 1 ? 2 : 1;
}

// Parks every cell, then places only the rows that kartenBelegung returns for the group, so rows
// from an earlier card do not stay on the page.
void TSchießkartenFRM::legeKarteAus(int gruppe)
{
    if (!LabelsFertig)
        return;
    parkeAlle();
    const bool zweiRunden = m_main.zustand.QVXEinTag;
    // Two rounds are always played on day 1.
    if (zweiRunden) {
        m_main.zustand.TurnierTag = 1;
        Tag->setCurrentIndex(0);
    }
    Kartenart art;
    art.zweiRunden = zweiRunden;
    art.zieleP1 = ZieleP1;
    art.leereAuswahl = m_schütze->istLeer();
    const double höhe = double(m_main.Karte1.Höhe);
    for (const ZeilenPlatz& p : kartenBelegung(m_main.zielMatrix, m_main.Karte1, gruppe, art))
        MoveZeile(p.ziel, p.zeile, p.spalte, höhe);
}

void TSchießkartenFRM::UpdateZieleListe(int Gruppe)
{
    RefreshPreview(Gruppe);
    report().GruppeText = m_schütze->text(QStringLiteral("Gruppe"));
}

// Group 0 or below is shown as group 1. The report takes over the current record first.
void TSchießkartenFRM::RefreshPreview(int Gruppe)
{
    if (Gruppe <= 0)
        Gruppe = 1;
    report().übernimm(*m_schütze);
    // When both name and group match the previous record, the card is unchanged and is not laid
    // out again.
    if (GleicherName && GleicheGruppe)
        return;
    if (!GleicherName) {
        // Name and barcode are written to both card halves. An empty table leaves them blank.
        const bool leer = m_schütze->istLeer();
        const QString name = leer ? QString()
                                  : Kartentexte::kartenName(m_schütze->text(QStringLiteral("Name")),
                                                            m_schütze->text(QStringLiteral("Bogen")), m_main.zustand.QVXModus);
        report().NameLinks = name;
        report().NameRechts = name;
        const QString barcode = leer ? QString() : Kartentexte::barcodeText(m_schütze->zahl(QStringLiteral("ID")));
        report().BarCodeL = barcode;
        report().BarCodeR = barcode;
    }
    // Runs whenever name or group changed.
    legeKarteAus(Gruppe);
    zeigeKarteInVorschau();
}

void TSchießkartenFRM::zeigeKarteInVorschau()
{
    // Skipped while printing or while hidden. The preview returns to the card from the overview.
    if (m_imDruck || !isVisible())
        return;
    m_vorschauÜbersicht = false;
    m_vorschauDrucker->setPageLayout(TKReportFRM::seitenLayout());
    Preview->updatePreview();
    Preview->fitInView();
}

void TSchießkartenFRM::zeichneVorschau(QPrinter* drucker)
{
    QPainter p(drucker);
    if (m_vorschauÜbersicht) {
        // Draws every overview page, starting a new page before each one after the first.
        for (int s = 0; s < übersicht().seiten(); ++s) {
            if (s > 0)
                drucker->newPage();
            übersicht().zeichneSeite(p, s);
        }
    } else {
        report().zeichne(p);
    }
}

void TSchießkartenFRM::SchützeAfterScroll()
{
    const int gruppe = int(m_schütze->zahl(QStringLiteral("Gruppe")));
    // The name is joined with the ID through a unit separator, so two archers with the same name
    // still count as different.
    const QString name = m_schütze->text(QStringLiteral("Name")).trimmed() + QLatin1Char('\x1f') + m_schütze->text(QStringLiteral("ID"));
    // VorherGruppe starts at -1 and VorherName empty, so the first scroll always counts as a
    // change.
    GleicheGruppe = gruppe == VorherGruppe;
    GleicherName = name == VorherName;
    VorherGruppe = gruppe;
    VorherName = name;
    RefreshPreview(gruppe);
}

// Runs the setup only while the window is not active: enables scrolling, passes through RB5 to RB1
// when RB5 is enabled, and sets the day from the working day.
void TSchießkartenFRM::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (FensterAktiv)
        return;
    UpdateRBText();
    verbindeSeitenwahl(false);
    verbindeBlättern(true);
    if (RB5->isEnabled()) {
        RB5->setChecked(true);
        RB5Click();
        RB1->setChecked(true);
        RB1Click();
    }
    Tag->setCurrentIndex(m_main.zustand.TurnierTag == 2 ? 1 : 0);
    TagChange();
    // The queued call activates the window even if no WindowActivate event comes; the flag
    // prevents a second run.
    QTimer::singleShot(0, this, [this] {
        if (!FensterAktiv)
            FormActivate();
    });
}

bool TSchießkartenFRM::event(QEvent* e)
{
    // Activates only once per open window; closeEvent resets the flag.
    if (e->type() == QEvent::WindowActivate && !FensterAktiv && isVisible())
        FormActivate();
    return QWidget::event(e);
}

// When any archer already has a group above 0, "Ohne Namen" is turned off both in the box and in
// the state. The filter is then applied.
void TSchießkartenFRM::FormActivate()
{
    Cursor prüfung(*m_main.DBTurnier(), QStringLiteral("Schütze"));
    prüfung.setzeFilter(QStringLiteral("Gruppe>0"));
    prüfung.setzeGefiltert(true);
    prüfung.öffnen();
    if (!prüfung.istLeer()) {
        // The blocker keeps toggled from running NoNameClick for this change.
        const QSignalBlocker still(NoName);
        NoName->setChecked(false);
        m_main.zustand.OhneNamen = false;
    }
    FensterAktiv = true;
    UpdateFilter(true);
    verbindeSeitenwahl(false);
}

void TSchießkartenFRM::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Any resize switches page selection off again.
    verbindeSeitenwahl(false);
}

// With the reactions suspended, the cursor is unfiltered and walked record by record while the
// progress bar advances. Then the forms are detached, the hooks are dropped, the cursor is closed
// and the cells are destroyed. The close is always accepted.
void TSchießkartenFRM::closeEvent(QCloseEvent* e)
{
    if (m_schütze && m_schütze->istOffen()) {
        ReaktionenAussetzen still(*m_schütze);
        m_schütze->setzeIndex(QString());
        m_schütze->setzeGefiltert(false);
        QProgressBar* fortschritt = m_main.Fortschritt();
        fortschritt->setMaximum(std::max(1, m_schütze->anzahl()));
        // Stops at the end or on an empty table.
        for (m_schütze->erster(); !m_schütze->eof() && !m_schütze->istLeer(); m_schütze->nächster())
            fortschritt->setValue(m_schütze->nummer());
    }
    verbindeSeitenwahl(false);
    FensterAktiv = false;
    if (m_formulare.KReportFRM)
        report().trenne();
    if (m_formulare.ÜbersichtFRM)
        übersicht().trenne();
    if (m_schütze) {
        m_schütze->reaktionen = {};
        m_schütze->schließen();
    }
    DestroyQRLabels();
    m_main.Fortschritt()->setValue(0);
    m_main.setzeTitel(QString());
    e->accept();
}
