// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/tgruppenfrm.h"

#include "core/cursor.h"
#include "core/datenbank.h"
#include "desk/mainfrm.h"
#include "groups/auslosungfrm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// The two caption backgrounds zeigeKopf chooses between: aqua when tafelkopf reports
// Tafelgrund::Aqua, sky blue in every other case.
const QColor himmelblau(166, 202, 240);
const QColor aqua(0, 255, 255);

// Maps a caption text colour to RGB. Schwarz leaves the switch and reaches the black return, as
// would any value the switch does not list.
QColor farbe(Tafelschrift s)
{
    switch (s) {
    case Tafelschrift::Gelb:
        return QColor(255, 255, 0);
    case Tafelschrift::Rot:
        return QColor(255, 0, 0);
    case Tafelschrift::Schwarz:
        break;
    }
    return QColor(0, 0, 0);
}
} // namespace

// Every list, the unassigned one and each board, allows multi-selection and dragging in both
// directions, with copy as the default action. ablage runs on a drop and zielnummer on typed group
// numbers; both are checked before each call, so an empty callback is allowed.
GruppenListe::GruppenListe(const QString& name, Ablage ablage, Zielnummer zielnummer, QWidget* parent)
    : QListWidget(parent), m_ablage(std::move(ablage)), m_zielnummer(std::move(zielnummer))
{
    setObjectName(name);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

// A drag from another application has no source widget and is refused, and so is a drag back onto
// the same list, so dropping a selection where it already stands does nothing.
bool GruppenListe::nimmtAn(QObject* quelle) const
{
    return quelle && quelle != this;
}

// The text payload is only carried along. The drop handler is given just the target and the source
// widget, and it reads the selection from the source list itself.
void GruppenListe::startDrag(Qt::DropActions)
{
    const QList<QListWidgetItem*> auswahl = selectedItems();
    if (auswahl.isEmpty())
        return;
    QStringList namen;
    for (const QListWidgetItem* item : auswahl)
        namen << item->text();
    auto* daten = new QMimeData;
    daten->setText(namen.join(QLatin1Char('\n')));
    auto* drag = new QDrag(this);
    drag->setMimeData(daten);
    // A copy: the lists are rebuilt from the table on the drop, nothing is taken out here.
    drag->exec(Qt::CopyAction);
}

// Uses the same test as a move, so a foreign or same-list drag is refused as soon as it enters.
void GruppenListe::dragEnterEvent(QDragEnterEvent* e)
{
    dragMoveEvent(e);
}

void GruppenListe::dragMoveEvent(QDragMoveEvent* e)
{
    if (nimmtAn(e->source())) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->ignore();
    }
}

// Accepts unconditionally, because filtering already happened in dragMoveEvent and happens again
// in ListeDragDrop.
void GruppenListe::dropEvent(QDropEvent* e)
{
    QObject* quelle = e->source();
    e->setDropAction(Qt::CopyAction);
    e->accept();
    if (m_ablage)
        m_ablage(this, quelle);
}

// Typed digits build a group number of at most three characters: "1", "2", Enter calls
// zielnummer(this, "12", true). Backspace, Escape and Enter only act on this buffer while it holds
// something; otherwise they, and a fourth digit, go to the list's own key handling. Each accepted
// edit reports the partial buffer with fertig false, so a hint can be shown.
void GruppenListe::keyPressEvent(QKeyEvent* e)
{
    const QString text = e->text();
    // Ctrl and Alt combinations are excluded so shortcuts and button mnemonics still reach their
    // targets. Shift is not excluded.
    const bool ziffer = text.size() == 1 && text.at(0).isDigit() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (ziffer && m_eingabe.size() < 3) {
        m_eingabe += text;
    } else if ((e->key() == Qt::Key_Backspace) && !m_eingabe.isEmpty()) {
        m_eingabe.chop(1);
    } else if (e->key() == Qt::Key_Escape && !m_eingabe.isEmpty()) {
        m_eingabe.clear();
    } else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !m_eingabe.isEmpty()) {
        // The buffer is cleared before the callback, so a focus change during the move finds it
        // empty and focusOutEvent sends no second report.
        const QString eingabe = m_eingabe;
        m_eingabe.clear();
        if (m_zielnummer)
            m_zielnummer(this, eingabe, true);
        e->accept();
        return;
    } else {
        QListWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    if (m_zielnummer)
        m_zielnummer(this, m_eingabe, false);
}

// Leaving the list drops a half-typed number and reports the empty text, which clears the hint.
void GruppenListe::focusOutEvent(QFocusEvent* e)
{
    if (!m_eingabe.isEmpty()) {
        m_eingabe.clear();
        if (m_zielnummer)
            m_zielnummer(this, m_eingabe, false);
    }
    QListWidget::focusOutEvent(e);
}

// Dark caption text is drawn normally. Light text gets an outline: the text path is stroked with a
// 2 px dark grey pen and then filled. Yellow gives qGray (255*11+255*16+0*5)/32 = 215, so it is
// outlined; red gives 87 and black gives 0, so both are painted plainly.
void TafelLabel::paintEvent(QPaintEvent* e)
{
    const QColor schrift = palette().color(QPalette::WindowText);
    if (qGray(schrift.rgb()) < 160) {
        QLabel::paintEvent(e);
        return;
    }
    QFrame::paintEvent(e); // background from the style sheet
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    const QRect r = contentsRect();
    // Centred horizontally by advance width. The baseline puts the middle of ascent minus descent
    // at the rect centre: height 24, ascent 14 and descent 4 give y = top + 17.
    const int x = r.left() + (r.width() - fm.horizontalAdvance(text())) / 2;
    const int y = r.top() + (r.height() + fm.ascent() - fm.descent()) / 2;
    QPainterPath pfad;
    pfad.addText(x, y, font(), text());
    p.setPen(QPen(QColor(60, 60, 60), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(pfad);
    p.fillPath(pfad, schrift);
}

// The whole layout is built here, while loading the data waits for the first show.
TGruppenFRM::TGruppenFRM(TMainFRM& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    setObjectName(QStringLiteral("TGruppenFRM"));
    setWindowTitle(QStringLiteral("Kolventa"));
    FormCreate();
}

// Also reached after a closeEvent; the m_geschlossen guard makes FormClose act only once.
TGruppenFRM::~TGruppenFRM()
{
    FormClose();
}

// Header numbers and names are read only when a tournament cursor exists. The archers get a cursor
// of their own on table "Schütze", owned by this window and opened in FormShow. Boards are created
// for targets 1 to ZieleGes and named G<n> and L<n>. The drop handler turns the list's object name
// into the target group.
void TGruppenFRM::FormCreate()
{
    if (Cursor* t = m_main.Turnier()) {
        m_kopf.ZieleGes = int(t->zahl(QStringLiteral("ZieleGes")));
        m_kopf.ZieleP1 = int(t->zahl(QStringLiteral("ZieleP1")));
        m_kopf.Parcours = int(t->zahl(QStringLiteral("Parcours")));
        m_kopf.NameP1 = t->text(QStringLiteral("NameP1"));
        m_kopf.NameP2 = t->text(QStringLiteral("NameP2"));
    }
    if (m_main.DBTurnier())
        m_schützen = new Cursor(*m_main.DBTurnier(), QStringLiteral("Schütze"), this);

    auto* haupt = new QHBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    auto* links = new QVBoxLayout;
    m_label1 = new QLabel(QStringLiteral("Ohne Gruppe"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont f = m_label1->font();
    f.setPointSize(11);
    f.setBold(true);
    m_label1->setFont(f);
    // The same two callbacks are given to the unassigned list and to every board, so every drop
    // and every typed number is handled by ListeDragDrop and zielEingabe.
    const auto ablage = [this](GruppenListe* ziel, QObject* quelle) { ListeDragDrop(ziel, quelle); };
    const auto zielnummer = [this](GruppenListe* quelle, const QString& eingabe, bool fertig) { zielEingabe(quelle, eingabe, fertig); };
    m_liste = new GruppenListe(QStringLiteral("Liste"), ablage, zielnummer, this);
    QFont lf = m_liste->font();
    lf.setPointSize(11);
    m_liste->setFont(lf);
    m_liste->setFixedWidth(200);
    m_label1->setBuddy(m_liste);
    m_liste->setAccessibleName(QStringLiteral("Ohne Gruppe"));
    links->addWidget(m_label1);
    links->addWidget(m_liste, 1);
    auto* sortierLabel = new QLabel(QStringLiteral("S&ortierung:"), this);
    m_sortierung = new QComboBox(this);
    m_sortierung->setObjectName(QStringLiteral("CB_Sortierung"));
    m_sortierung->addItems({QStringLiteral("Eingabe"), QStringLiteral("Name"), QStringLiteral("Verein"), QStringLiteral("Klasse")});
    sortierLabel->setBuddy(m_sortierung);
    auto* sortierZeile = new QHBoxLayout;
    sortierZeile->addWidget(sortierLabel);
    sortierZeile->addWidget(m_sortierung, 1);
    links->addLayout(sortierZeile);
    m_auslosen = new QPushButton(QStringLiteral("Gruppen &auslosen..."), this);
    m_auslosen->setObjectName(QStringLiteral("BT_Auslosen"));
    m_rückgängig = new QPushButton(QStringLiteral("&Rückgängig"), this);
    m_rückgängig->setObjectName(QStringLiteral("BT_Rueckgaengig"));
    m_wiederholen = new QPushButton(QStringLiteral("&Wiederholen"), this);
    m_wiederholen->setObjectName(QStringLiteral("BT_Wiederholen"));
    links->addWidget(m_auslosen);
    auto* verlaufZeile = new QHBoxLayout;
    verlaufZeile->addWidget(m_rückgängig);
    verlaufZeile->addWidget(m_wiederholen);
    links->addLayout(verlaufZeile);
    haupt->addLayout(links);
    // A new sort choice reloads all lists. Only the unassigned list is sorted by it.
    connect(m_sortierung, &QComboBox::currentIndexChanged, this, &TGruppenFRM::UpdateGruppen);
    connect(m_auslosen, &QPushButton::clicked, this, &TGruppenFRM::BT_AuslosenClick);
    connect(m_rückgängig, &QPushButton::clicked, this, &TGruppenFRM::BT_RueckgaengigClick);
    connect(m_wiederholen, &QPushButton::clicked, this, &TGruppenFRM::BT_WiederholenClick);
    // Fixed keys, the same on every desktop; the buttons keep their Alt letters.
    auto* strgZ = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Z")), this, this, &TGruppenFRM::BT_RueckgaengigClick);
    auto* strgUmschaltZ = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")), this, this, &TGruppenFRM::BT_WiederholenClick);
    // These shortcuts act only while focus is inside this window, so they do not fire in other
    // windows of the program.
    strgZ->setContext(Qt::WidgetWithChildrenShortcut);
    strgUmschaltZ->setContext(Qt::WidgetWithChildrenShortcut);
    // Sets the undo and redo buttons for the still empty history.
    zeigeVerlauf();

    m_scrollBox = new QScrollArea(this);
    m_scrollBox->setAccessibleName(QStringLiteral("Gruppen"));
    m_scrollBox->setObjectName(QStringLiteral("ScrollBox1"));
    m_scrollBox->setFocusPolicy(Qt::StrongFocus);
    // The content size is set by FormResize from the board layout, so the scroll bars show when
    // the boards need more room than the viewport.
    m_scrollBox->setWidgetResizable(false);
    m_inhalt = new QWidget;
    m_inhalt->setObjectName(QStringLiteral("ScrollInhalt"));
    m_scrollBox->setWidget(m_inhalt);
    // Stays hidden until FormShow has filled the lists.
    m_scrollBox->hide();
    haupt->addWidget(m_scrollBox, 1);
    // The filter is on the scroll box, its viewport, the content widget and each board, board
    // viewport and caption. This lets eventFilter see Enter, Wheel and Resize wherever the pointer
    // is.
    m_scrollBox->installEventFilter(this);
    beobachte(m_scrollBox->viewport());
    beobachte(m_inhalt);

    QFont boxSchrift = m_liste->font();
    boxSchrift.setPointSize(11);
    QFont kopfSchrift = boxSchrift;
    kopfSchrift.setBold(true);
    for (int n = 1; n <= m_kopf.ZieleGes; ++n) {
        auto* box = new GruppenListe(QStringLiteral("G") + QString::number(n), ablage, zielnummer, m_inhalt);
        box->setFont(boxSchrift);
        box->setFixedSize(Tafel::Breite, Tafel::Höhe);
        auto* label = new TafelLabel(m_inhalt);
        label->setObjectName(QStringLiteral("L") + QString::number(n));
        label->setFixedSize(Tafel::Breite, Tafel::KopfHöhe);
        label->setFont(kopfSchrift);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setBuddy(box);
        beobachte(box);
        beobachte(box->viewport());
        beobachte(label);
        m_boxen << box;
        m_labels << label;
        // A count of -1 gives the caption before any counts are known, and zeigeKopf then always
        // sets it bold.
        zeigeKopf(n, -1);
    }
    FormResize();
    m_main.setzeTitel(QStringLiteral("Kolventa"));
}

void TGruppenFRM::beobachte(QWidget* w)
{
    w->installEventFilter(this);
}

// n counts from 1 and indexes m_labels and m_boxen at n - 1. Text, boldness and colours come from
// tafelkopf; the caption is bold when anzahl is negative or k.fett is set.
void TGruppenFRM::zeigeKopf(int n, int anzahl)
{
    const Tafelkopf k = tafelkopf(n, anzahl, m_kopf);
    QLabel* label = m_labels[n - 1];
    label->setText(k.text);
    QFont f = label->font();
    f.setBold(anzahl < 0 || k.fett);
    label->setFont(f);
    const QColor grund = k.grund == Tafelgrund::Aqua ? aqua : himmelblau;
    const QColor schrift = farbe(k.schrift);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, grund);
    p.setColor(QPalette::WindowText, schrift);
    label->setPalette(p);
    // The widget's own sheet wins over the skin, so the colours stay as they are meant.
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; }").arg(grund.name(), schrift.name()));
    label->setAccessibleName(k.text);
    m_boxen[n - 1]->setAccessibleName(k.text); // the board is found by its caption, "Gelb Scheibe 3"
}

// FormShow runs only on the first show, so hiding and showing again neither reloads the lists nor
// touches the station timer.
void TGruppenFRM::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_gezeigt) {
        m_gezeigt = true;
        FormShow();
    }
}

// Opens the cursor, fills the lists and shows the boards. It then lays them out again, because the
// scroll box is only now visible at its final width, and finally switches on the station timer.
void TGruppenFRM::FormShow()
{
    if (m_schützen && !m_schützen->istOffen())
        m_schützen->öffnen();
    UpdateGruppen();
    m_scrollBox->show();
    FormResize();
    m_main.station().setzeTimer(true);
}

// Rebuilds every list from the table and does nothing without an open cursor. A board with no
// entry in stand.gruppen gets an empty list from value(). Tooltips are looked up by the shown
// name, so two archers with the same name share one text. The heading shows the unassigned count
// against the total.
void TGruppenFRM::UpdateGruppen()
{
    if (!m_schützen || !m_schützen->istOffen())
        return;
    const GruppenStand stand = leseGruppen(*m_schützen, m_kopf.ZieleGes);
    const auto fülle = [&](QListWidget* liste, const QStringList& namen) {
        liste->clear();
        liste->addItems(namen);
        for (int i = 0; i < liste->count(); ++i)
            liste->item(i)->setToolTip(angabenText(stand.angaben.value(liste->item(i)->text())));
    };
    fülle(m_liste, sortiereListe(stand.ohneGruppe, Listenordnung(m_sortierung->currentIndex()), stand.angaben));
    for (int n = 1; n <= m_boxen.size(); ++n) {
        const QStringList& namen = stand.gruppen.value(n - 1);
        fülle(m_boxen[n - 1], namen);
        zeigeKopf(n, int(namen.size()));
    }
    m_label1->setText(ohneGruppeText(int(stand.ohneGruppe.size()), stand.schützenGesamt));
}

// True only for two different, non-null objects.
bool TGruppenFRM::ListeDragOver(QWidget* ziel, QObject* quelle) const
{
    return ziel && quelle && ziel != quelle;
}

// Moves the selected names of the source list into the group named by the target, all in one
// transaction. Each call that returns a record adds it for the station, and all changes go into
// one undo step. A source that is not a list widget, or no selection, ends here without any
// change.
void TGruppenFRM::ListeDragDrop(QWidget* ziel, QObject* quelle)
{
    auto* von = qobject_cast<QListWidget*>(quelle);
    if (!ziel || !von || von == ziel || !m_schützen || !m_schützen->istOffen())
        return;
    QStringList namen;
    for (int i = 0; i < von->count(); ++i) // list order, not the order of clicking
        if (von->item(i)->isSelected())
            namen << von->item(i)->text();
    if (namen.isEmpty())
        return;
    // The target's object name ("Liste" or G<n>) becomes the group text. For the step name, toInt
    // turns a text that is not a number into 0.
    const QString gruppe = zielGruppenText(ziel->objectName());
    QVector<TNetzwerkRecord> records;
    Gruppenschritt schritt;
    {
        Transaktion tx(m_schützen->datenbank());
        for (const QString& name : std::as_const(namen))
            if (const auto record = verschiebeSchützen(*m_schützen, name, gruppe, m_kopf.ZieleP1, &schritt))
                records << *record;
        // Committed before anything is sent, so the station is only told of changes that are
        // stored in the table.
        tx.bestätigen();
    }
    schritt.name = verschiebeSchritt(gruppe.toInt(), namen);
    // A step is added even when none of the calls returned a record, and it becomes the next undo
    // step.
    m_verlauf.neu(std::move(schritt));
    sende(records);
    UpdateGruppen();
    zeigeVerlauf();
}

// The link is checked again before each record, so if it goes down partway the rest is not sent.
void TGruppenFRM::sende(const QVector<TNetzwerkRecord>& records)
{
    // Handed over once each, as a drop does; a link that is down gets everything on the
    // next connection.
    for (const TNetzwerkRecord& r : records)
        if (m_main.station().verbunden())
            m_main.station().sende(r);
}

// While typing, the status line shows the hint, or nothing when the buffer is empty. On Enter the
// text is never empty, and "007" becomes group 7.
void TGruppenFRM::zielEingabe(GruppenListe* quelle, const QString& eingabe, bool fertig)
{
    if (!fertig) {
        m_main.setzeStatus(eingabe.isEmpty() ? QString() : QStringLiteral("Nach Gruppe ") + eingabe + QStringLiteral(" mit Eingabetaste"));
        return;
    }
    m_main.setzeStatus(QString());
    NachGruppe(quelle, eingabe.toInt());
}

// Group 0 means the unassigned list. Other numbers go through box(); when it returns nothing, for
// example for 15 with 12 targets, only a message is shown. The remembered row is clamped after the
// rebuild: taking row 4 out of five rows leaves four, and row 3 becomes current.
void TGruppenFRM::NachGruppe(QListWidget* quelle, int gruppe)
{
    QListWidget* ziel = gruppe == 0 ? m_liste : box(gruppe);
    if (!ziel) {
        m_main.setzeStatus(QStringLiteral("Die Gruppe ") + QString::number(gruppe) + QStringLiteral(" gibt es nicht."));
        return;
    }
    const int zeile = quelle ? quelle->currentRow() : -1;
    ListeDragDrop(ziel, quelle);
    // Keyboard work goes on in the same list, at the row where the moved name stood.
    if (quelle && quelle->count() > 0) {
        quelle->setCurrentRow(std::clamp(zeile, 0, quelle->count() - 1));
        quelle->setFocus();
    }
}

// Dauer comes from the header, or 1 when no tournament cursor exists. The dialog deletes itself
// when closed, and its result is applied only on accepted.
void TGruppenFRM::BT_AuslosenClick()
{
    if (!m_schützen || !m_schützen->istOffen())
        return;
    const int dauer = m_main.Turnier() ? int(m_main.Turnier()->zahl(QStringLiteral("Dauer"))) : 1;
    auto* dialog = new TAuslosungFRM(leseLoszeilen(*m_schützen), m_kopf, dauer, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { übernehmeAuslosung(dialog->zuteilung()); });
    dialog->resize(1000, 640);
    dialog->open();
}

// schreibeGruppen writes the new groups and fills schritt.vorher with the earlier states. nachher
// is built in the same order, matched by id, so undo and redo restore corresponding entries. The
// status line counts the records that were sent.
void TGruppenFRM::übernehmeAuslosung(const QVector<Gruppenstand>& neu)
{
    if (!m_schützen || !m_schützen->istOffen() || neu.isEmpty())
        return;
    Gruppenschritt schritt;
    const QVector<TNetzwerkRecord> records = schreibeGruppen(*m_schützen, neu, &schritt.vorher);
    QHash<int, const Gruppenstand*> nachID;
    for (const Gruppenstand& g : neu)
        nachID.insert(g.id, &g);
    // The pointers point into neu, which is not changed while they are in use.
    for (const Gruppenstand& v : std::as_const(schritt.vorher))
        schritt.nachher << *nachID.value(v.id);
    schritt.name = auslosungsSchritt(int(records.size()));
    m_verlauf.neu(std::move(schritt));
    sende(records);
    UpdateGruppen();
    zeigeVerlauf();
    m_main.setzeStatus(QString::number(records.size()) + QStringLiteral(" Schützen neu eingeteilt"));
}

// The name is copied before rückgängig because that call changes the history that s points into.
// The returned records go to the station like those of a drop.
void TGruppenFRM::BT_RueckgaengigClick()
{
    const Gruppenschritt* s = m_verlauf.rückgängigSchritt();
    if (!m_schützen || !m_schützen->istOffen() || !s)
        return;
    const QString name = s->name;
    sende(m_verlauf.rückgängig(*m_schützen));
    UpdateGruppen();
    zeigeVerlauf();
    m_main.setzeStatus(QStringLiteral("Rückgängig: ") + name);
}

void TGruppenFRM::BT_WiederholenClick()
{
    const Gruppenschritt* s = m_verlauf.wiederholenSchritt();
    if (!m_schützen || !m_schützen->istOffen() || !s)
        return;
    const QString name = s->name;
    sende(m_verlauf.wiederholen(*m_schützen));
    UpdateGruppen();
    zeigeVerlauf();
    m_main.setzeStatus(QStringLiteral("Wiederholt: ") + name);
}

// Each button is enabled only when a step exists in its direction. The tooltip names the step, and
// the accessible description adds the shortcut.
void TGruppenFRM::zeigeVerlauf()
{
    const Gruppenschritt* zurück = m_verlauf.rückgängigSchritt();
    const Gruppenschritt* vor = m_verlauf.wiederholenSchritt();
    m_rückgängig->setEnabled(zurück);
    m_wiederholen->setEnabled(vor);
    m_rückgängig->setToolTip(zurück ? QStringLiteral("Rückgängig: ") + zurück->name : QStringLiteral("Nichts rückgängig zu machen"));
    m_wiederholen->setToolTip(vor ? QStringLiteral("Wiederholen: ") + vor->name : QStringLiteral("Nichts zu wiederholen"));
    m_rückgängig->setAccessibleDescription(m_rückgängig->toolTip() + QStringLiteral(" (Strg+Z)"));
    m_wiederholen->setAccessibleDescription(m_wiederholen->toolTip() + QStringLiteral(" (Strg+Umschalt+Z)"));
}

// Boards are placed with Tafel::position for the scroll box width, and each caption sits KopfHöhe
// above its board. The content widget is sized to the farthest right and bottom edges plus 4 px.
void TGruppenFRM::FormResize()
{
    if (!m_scrollBox)
        return;
    const int w = m_scrollBox->width();
    int rechts = 0;
    int unten = 0;
    for (int i = 0; i < m_boxen.size(); ++i) {
        const QPoint p = Tafel::position(i, w);
        m_boxen[i]->move(p);
        m_labels[i]->move(p.x(), p.y() - Tafel::KopfHöhe);
        rechts = std::max(rechts, p.x() + Tafel::Breite);
        unten = std::max(unten, p.y() + Tafel::Höhe);
    }
    m_inhalt->resize(rechts + 4, unten + 4);
}

// Entering any watched widget moves focus to the scroll box. Each wheel event scrolls exactly one
// Tafel::Raster, whatever its size, with a negative delta moving down. Returning true keeps the
// lists from scrolling themselves. Only a resize of the scroll box lays the boards out again.
bool TGruppenFRM::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::Enter:
        m_scrollBox->setFocus();
        break;
    case QEvent::Wheel: {
        const auto* rad = static_cast<QWheelEvent*>(e);
        QScrollBar* bar = m_scrollBox->verticalScrollBar();
        // Some devices report only a pixel delta, so it is used when the angle delta is zero.
        const int delta = rad->angleDelta().y() != 0 ? rad->angleDelta().y() : rad->pixelDelta().y();
        if (delta == 0)
            break;
        bar->setValue(bar->value() + (delta < 0 ? Tafel::Raster : -Tafel::Raster));
        return true;
    }
    case QEvent::Resize:
        if (o == m_scrollBox)
            FormResize();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void TGruppenFRM::closeEvent(QCloseEvent* e)
{
    FormClose();
    QWidget::closeEvent(e);
}

// Runs once. It hides the boards, clears the title and status line this window set, and closes its
// archer cursor. The station timer switched on in FormShow is not touched here.
void TGruppenFRM::FormClose()
{
    if (m_geschlossen)
        return;
    m_geschlossen = true;
    if (m_scrollBox)
        m_scrollBox->hide();
    m_main.setzeTitel(QString());
    m_main.setzeStatus(QString());
    if (m_schützen)
        m_schützen->schließen();
}
