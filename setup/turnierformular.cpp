// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/turnierformular.h"

#include "desk/mainfrm.h"
#include "setup/eingabe.h"
#include "setup/radiogruppe.h"
#include "setup/updown.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {
// A target list: entries can be dragged within it and into the other course's list. The
// drop itself is done by the dialog; the drag source must not remove anything by itself,
// so the drop reports a copy.
class TZielListe : public QListWidget
{
public:
    // baueListengruppe sets this callback. While it is empty, every drop is ignored.
    std::function<void(QListWidget* quelle, const QPoint& pos)> beimAblegen;

    explicit TZielListe(QWidget* parent) : QListWidget(parent)
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
        setDropIndicatorShown(true);
        // Entries can be both dragged out of and dropped into the same list, so reordering within
        // one course uses the same path as moving between courses.
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
    }

protected:
    // Only drags that start in a TZielListe are accepted. Drags from other widgets or other
    // programs, whose source is null, give nullptr.
    static QListWidget* zielListe(QDropEvent* e) { return dynamic_cast<TZielListe*>(e->source()); }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (zielListe(e))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        // The base handler runs first for the drop indicator; its accept or ignore is then
        // overridden by the source check.
        QListWidget::dragMoveEvent(e);
        if (zielListe(e))
            e->accept();
        else
            e->ignore();
    }
    void dropEvent(QDropEvent* e) override
    {
        QListWidget* quelle = zielListe(e);
        if (!quelle || !beimAblegen) {
            e->ignore();
            return;
        }
        beimAblegen(quelle, e->position().toPoint());
        // The callback has already moved the entry. Reporting a copy keeps the source list's move
        // handling from deleting a second entry.
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
};

// A buddy widget also gets the label text as its accessible name, so a screen reader announces the
// same words.
QLabel* neuesLabel(const QString& name, const QString& text, QWidget* parent, QWidget* buddy = nullptr)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    if (buddy) {
        l->setBuddy(buddy);
        buddy->setAccessibleName(text);
    }
    return l;
}

QLineEdit* neuesEdit(const QString& name, int maxLänge, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // A maxLänge of 0 or less keeps the QLineEdit default limit.
    if (maxLänge > 0)
        e->setMaxLength(maxLänge);
    return e;
}
} // namespace

// The whole interface is built here, before the derived constructor runs its FormCreate.
TTurnierFormular::TTurnierFormular(TMainFRM& main, Art art, QWidget* parent) : QWidget(parent), m_main(main), m_art(art)
{
    baueOberfläche();
}

TTurnierFormular::~TTurnierFormular() = default;

// The object names depend on the dialog kind, for example TurnierName for a new tournament and
// NameTurnier for the settings.
void TTurnierFormular::baueOberfläche()
{
    const bool neu = m_art == Art::NeuesTurnier;

    // Name, organiser.
    m_turnierName = neuesEdit(neu ? QStringLiteral("TurnierName") : QStringLiteral("NameTurnier"), Eingabe::MaxTurnierName, this);
    m_turnierName->setPlaceholderText(QStringLiteral("Name des Turniers"));
    m_turnierName->setToolTip(Eingabe::namenHinweis());
    // The filter drops forbidden characters as they are typed, before they reach the field.
    m_turnierName->installEventFilter(this);
    Veranstalter = neuesEdit(QStringLiteral("Veranstalter"), Eingabe::MaxVeranstalter, this);
    Veranstalter->setPlaceholderText(QStringLiteral("Turnierveranstalter"));
    auto* kopf = new QGridLayout;
    kopf->addWidget(neuesLabel(QStringLiteral("Label1"), QStringLiteral("Turniername:"), this, m_turnierName), 0, 0);
    kopf->addWidget(m_turnierName, 0, 1);
    kopf->addWidget(neuesLabel(QStringLiteral("Label2"), QStringLiteral("Veranstalter:"), this, Veranstalter), 1, 0);
    kopf->addWidget(Veranstalter, 1, 1);
    kopf->setColumnStretch(1, 1);

    // Days and courses.
    Tage = new TRadioGruppe(QStringLiteral(" Turnierdauer "), {QStringLiteral("Einen Tag"), QStringLiteral("Zwei Tage")}, this);
    Tage->setObjectName(QStringLiteral("Tage"));
    // The handlers are connected only at the end of this method, so these first setItemIndex calls
    // emit geaendert with no slot attached.
    Tage->setItemIndex(0);
    Parcours = new TRadioGruppe(QStringLiteral(" Anzahl Parcours "), {QStringLiteral("1 Parcours"), QStringLiteral("2 Parcours")}, this);
    Parcours->setObjectName(QStringLiteral("Parcours"));
    Parcours->setItemIndex(0);

    // Targets per course and course names.
    ParcoursBox = new QGroupBox(QStringLiteral("Parcours "), this);
    ParcoursBox->setObjectName(QStringLiteral("ParcoursBox"));
    AnzZiele = neuesEdit(QStringLiteral("AnzZiele"), 0, ParcoursBox);
    AnzZiele->setFixedWidth(44);
    AnzZiele->setAlignment(Qt::AlignRight);
    // The up-down is bound to AnzZiele and limited to the range from Eingabe::MinZiele to
    // Eingabe::MaxZiele.
    AnzahlZiele = new TUpDown(AnzZiele, Eingabe::MinZiele, Eingabe::MaxZiele, ParcoursBox);
    AnzahlZiele->setObjectName(QStringLiteral("AnzahlZiele"));
    AnzahlZiele->setPosition(Eingabe::VorgabeZiele);
    LGes = neuesLabel(QStringLiteral("LGes"), QStringLiteral("Gesamt:"), ParcoursBox);
    NameP1 = neuesEdit(QStringLiteral("NameP1"), Eingabe::MaxParcoursName, ParcoursBox);
    NameP2 = neuesEdit(QStringLiteral("NameP2"), Eingabe::MaxParcoursName, ParcoursBox);
    if (neu) {
        NameP1->setText(QStringLiteral("Gelb"));
        NameP2->setText(QStringLiteral("Rot"));
    }
    m_lName1 =
        neuesLabel(neu ? QStringLiteral("LPName1") : QStringLiteral("LNameP1"), QStringLiteral("Name Parcours 1:"), ParcoursBox, NameP1);
    m_lName2 =
        neuesLabel(neu ? QStringLiteral("LPName2") : QStringLiteral("LNameP2"), QStringLiteral("Name Parcours 2:"), ParcoursBox, NameP2);
    auto* pGitter = new QGridLayout(ParcoursBox);
    auto* anzahl = new QHBoxLayout;
    anzahl->setSpacing(2);
    anzahl->addWidget(AnzZiele);
    anzahl->addWidget(AnzahlZiele);
    anzahl->addSpacing(16);
    anzahl->addWidget(LGes);
    // The minimum width fits "Gesamt: 100" plus 4 pixels, so a longer total does not shift the
    // row.
    LGes->setMinimumWidth(LGes->fontMetrics().horizontalAdvance(QStringLiteral("Gesamt: 100")) + 4);
    anzahl->addStretch();
    pGitter->addWidget(neuesLabel(QStringLiteral("Label4"), QStringLiteral("Anzahl Scheiben:"), ParcoursBox, AnzZiele), 0, 0);
    pGitter->addLayout(anzahl, 0, 1);
    pGitter->addWidget(m_lName1, 1, 0);
    pGitter->addWidget(NameP1, 1, 1);
    pGitter->addWidget(m_lName2, 2, 0);
    pGitter->addWidget(NameP2, 2, 1);

    // Buttons.
    BT_Speichern = new QPushButton(QStringLiteral("Speichern"), this);
    BT_Speichern->setObjectName(QStringLiteral("BT_Speichern"));
    BT_Abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BT_Abbrechen->setObjectName(QStringLiteral("BT_Abbrechen"));
    Vorgabe = new QCheckBox(QStringLiteral("Als Vorgabe speichern"), this);
    Vorgabe->setObjectName(QStringLiteral("Vorgabe"));
    for (QPushButton* b : {BT_Speichern, BT_Abbrechen}) {
        b->setMinimumSize(110, 32);
        // No button takes Enter just because it has focus; keyPressEvent and the edit filters
        // decide what Enter does.
        b->setAutoDefault(false);
    }
    auto* knöpfe = new QVBoxLayout;
    knöpfe->addWidget(BT_Speichern);
    knöpfe->addWidget(BT_Abbrechen);
    knöpfe->addWidget(Vorgabe);
    knöpfe->addStretch();

    // Name and organiser above the day and course choices; the buttons on the right.
    auto* oben = new QGridLayout;
    oben->addLayout(kopf, 0, 0, 1, 3);
    oben->addWidget(Tage, 1, 0);
    oben->addWidget(Parcours, 1, 1);
    oben->addWidget(ParcoursBox, 1, 2);
    // The button column spans both rows on the right.
    oben->addLayout(knöpfe, 0, 3, 2, 1);
    oben->setColumnStretch(2, 1);

    // The four list groups, placed by FormResize.
    m_gruppen = new QWidget(this);
    m_gruppen->setObjectName(QStringLiteral("Gruppen"));
    baueListengruppe(m_klassen, QStringLiteral("SchützenBox"), QStringLiteral("  Schützenklassen  "), QStringLiteral("KlassenName"),
                     QStringLiteral("PlusKlasse"), QStringLiteral("MinusKlasse"), QStringLiteral("LB_Klassen"), 0);
    baueListengruppe(m_bogen, QStringLiteral("BogenBox"), QStringLiteral("  Bogenklassen  "), QStringLiteral("BogenName"),
                     QStringLiteral("PlusBogen"), QStringLiteral("MinusBogen"), QStringLiteral("LB_Bogen"), 0);
    baueListengruppe(m_ziele1, neu ? QStringLiteral("ZieleBox1") : QStringLiteral("ZieleBox"),
                     Eingabe::zieleTitel(1, 0, QStringLiteral("0")), QStringLiteral("ZielName"), QStringLiteral("PlusZiel"),
                     QStringLiteral("MinusZiel"), neu ? QStringLiteral("LB_Ziele1") : QStringLiteral("LB_Ziele"), 1);
    baueListengruppe(m_ziele2, QStringLiteral("ZieleBox2"), Eingabe::zieleTitel(2, 0, QStringLiteral("0")), QStringLiteral("ZielName2"),
                     QStringLiteral("PlusZiel2"), QStringLiteral("MinusZiel2"), QStringLiteral("LB_Ziele2"), 2);
    // Only the class and bow edits get a length limit; the target edits were created without one.
    m_klassen.edit->setMaxLength(Eingabe::MaxKlassenName);
    m_bogen.edit->setMaxLength(Eingabe::MaxKlassenName);

    // Whoever focuses the dialog (the main window does on showing it) lands in the name.
    setFocusProxy(m_turnierName);

    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addWidget(m_gruppen, 1);
    // The filter catches resizes of m_gruppen, whose height FormResize uses for all four boxes.
    m_gruppen->installEventFilter(this);

    // Only the new-tournament dialog has a default button. In the settings dialog m_standardKnopf
    // stays null, so Enter in keyPressEvent clicks nothing.
    if (neu) {
        m_standardKnopf = BT_Speichern;
        BT_Speichern->setDefault(true);
    }
    // Every handler is connected after all widgets exist, so no handler runs on a half-built
    // dialog.
    connect(BT_Speichern, &QPushButton::clicked, this, [this] { BT_SpeichernClick(); });
    connect(BT_Abbrechen, &QPushButton::clicked, this, [this] { BT_AbbrechenClick(); });
    connect(Tage, &TRadioGruppe::geaendert, this, [this] { TageClick(); });
    connect(Parcours, &TRadioGruppe::geaendert, this, [this] { ParcoursClick(); });
    connect(AnzZiele, &QLineEdit::textChanged, this, [this] { AnzZieleChange(); });
}

// g is a member of this dialog, so the lambdas below that capture it by reference stay valid as
// long as the dialog does.
void TTurnierFormular::baueListengruppe(Listengruppe& g, const QString& box, const QString& titel, const QString& edit, const QString& plus,
                                        const QString& minus, const QString& liste, int parcours)
{
    g.parcours = parcours;
    g.box = new QGroupBox(titel, m_gruppen);
    g.box->setObjectName(box);
    g.edit = neuesEdit(edit, 0, g.box);
    // The target captions change with the counts; screen readers get a fixed name.
    const QString zugang = parcours > 0 ? QStringLiteral("Ziele Parcours %1").arg(parcours) : titel.trimmed();
    g.edit->setAccessibleName(zugang);
    g.plus = new QPushButton(QStringLiteral("+"), g.box);
    g.plus->setObjectName(plus);
    g.minus = new QPushButton(QStringLiteral("-"), g.box);
    g.minus->setObjectName(minus);
    for (QPushButton* b : {g.plus, g.minus}) {
        b->setFixedWidth(34);
        b->setAutoDefault(false);
    }
    // Only the target lists accept drops, and each one passes itself as the drop target.
    if (parcours > 0) {
        auto* z = new TZielListe(g.box);
        z->beimAblegen = [this, z](QListWidget* quelle, const QPoint& pos) { ZielListeDragDrop(quelle, z, pos); };
        g.liste = z;
    } else {
        g.liste = new QListWidget(g.box);
    }
    g.liste->setObjectName(liste);
    g.liste->setAccessibleName(zugang);
    auto* zeile = new QHBoxLayout;
    zeile->addWidget(g.edit, 1);
    zeile->addWidget(g.plus);
    zeile->addWidget(g.minus);
    auto* spalte = new QVBoxLayout(g.box);
    spalte->addLayout(zeile);
    spalte->addWidget(g.liste, 1);

    // The edit is filtered for Enter and focus changes, the list for the Delete key.
    g.edit->installEventFilter(this);
    g.liste->installEventFilter(this);
    connect(g.plus, &QPushButton::clicked, this, [this, &g] { plusClick(g); });
    connect(g.minus, &QPushButton::clicked, this, [this, &g] { minusClick(g); });
    connect(g.liste, &QListWidget::itemDoubleClicked, this, [this, &g] { doppelklick(g); });
}

int TTurnierFormular::anzahlZiele() const
{
    // The count comes from the up-down position, not from the text in AnzZiele.
    return AnzahlZiele->position();
}

bool TTurnierFormular::zweiParcours() const
{
    return Parcours->itemIndex() == 1;
}

QStringList TTurnierFormular::einträge(const Listengruppe& g) const
{
    QStringList liste;
    for (int i = 0; i < g.liste->count(); ++i)
        liste << g.liste->item(i)->text();
    return liste;
}

void TTurnierFormular::füllen(Listengruppe& g, const QStringList& liste)
{
    g.liste->clear();
    // Lists with parcours 0 (classes and bows) are sorted; the target lists keep the given order.
    g.liste->addItems(g.parcours == 0 ? Eingabe::sortiert(liste) : liste);
}

Turniervorgaben TTurnierFormular::vorgabenAusFeldern() const
{
    Turniervorgaben v;
    v.veranstalter = Veranstalter->text();
    v.klassen = einträge(m_klassen);
    v.bogen = einträge(m_bogen);
    v.anzZiele = anzahlZiele();
    // The day and course values are the index plus 1: "Zwei Tage" at index 1 gives 2, and an
    // unchecked group at -1 gives 0.
    v.dauer = Tage->itemIndex() + 1;
    v.parcours = Parcours->itemIndex() + 1;
    v.nameP1 = NameP1->text();
    v.nameP2 = NameP2->text();
    return v;
}

Turnierkopf TTurnierFormular::kopfAusFeldern() const
{
    Turnierkopf k;
    k.name = m_turnierName->text();
    k.veranstalter = Veranstalter->text();
    // Index 1 gives 2 days and anything else, including nothing checked, gives 1.
    k.dauer = Tage->itemIndex() == 1 ? 2 : 1;
    k.parcours = zweiParcours() ? 2 : 1;
    k.zieleProParcours = anzahlZiele();
    k.klassen = einträge(m_klassen);
    k.bogen = einträge(m_bogen);
    k.ziele1 = einträge(m_ziele1);
    k.ziele2 = einträge(m_ziele2);
    k.nameP1 = NameP1->text();
    k.nameP2 = NameP2->text();
    return k;
}

void TTurnierFormular::WriteIni()
{
    // The dialog kind decides which ini section order schreibeVorgaben uses.
    schreibeVorgaben(m_main.ini(), vorgabenAusFeldern(),
                     m_art == Art::NeuesTurnier ? Vorgabenfolge::NeuesTurnier : Vorgabenfolge::Einstellungen);
}

void TTurnierFormular::TageClick()
{
    // With two days the course choice is unlocked and ParcoursClick applies the current choice.
    // With one day setItemIndex(0) fires ParcoursClick through geaendert before the choice is
    // locked.
    if (Tage->itemIndex() == 1) {
        Parcours->setEnabled(true);
        ParcoursClick();
    } else {
        Parcours->setItemIndex(0);
        Parcours->setEnabled(false);
    }
    // The new-tournament dialog lays out again here as well; in both branches ParcoursClick has
    // already done so.
    if (m_art == Art::NeuesTurnier)
        FormResize();
}

void TTurnierFormular::ParcoursClick()
{
    const bool zwei = zweiParcours();
    for (QWidget* w : std::initializer_list<QWidget*>{m_lName1, m_lName2, NameP1, NameP2})
        w->setEnabled(zwei);
    if (zwei) {
        // In the settings dialog, switching to two courses with fewer than 2 targets, say 1,
        // resets the count to Eingabe::VorgabeZiele.
        if (m_art == Art::Einstellungen && anzahlZiele() < 2)
            AnzahlZiele->setPosition(Eingabe::VorgabeZiele);
        LGes->setText(QStringLiteral("Gesamt: ") + QString::number(2 * anzahlZiele()));
    }
    LGes->setVisible(zwei);
    FormResize();
}

void TTurnierFormular::AnzZieleChange()
{
    // The entry count is written as 0 here whatever the lists hold; adding or removing an
    // entry shows the real count again.
    const QString n = AnzZiele->text();
    m_ziele1.box->setTitle(Eingabe::zieleTitel(1, 0, n));
    m_ziele2.box->setTitle(Eingabe::zieleTitel(2, 0, n));
    // toInt gives 0 for empty or non-numeric text, so an empty field shows "Gesamt: 0".
    LGes->setText(QStringLiteral("Gesamt: ") + QString::number(2 * n.toInt()));
}

void TTurnierFormular::setzeZielTitel(const Listengruppe& g, const QString& titel)
{
    g.box->setTitle(titel);
}

void TTurnierFormular::FormResize()
{
    // A resize can arrive before baueOberfläche has made m_gruppen; nothing is placed then.
    if (!m_gruppen)
        return;
    const bool zwei = zweiParcours();
    const int W = width();
    // The width is the dialog's, divided among the visible boxes with 22 pixels between them. At
    // 1102 pixels, one course gives 1102/3-22 = 345 and two courses give 1102/4-22 = 253, with 60
    // as the minimum.
    const int breite = std::max(60, (zwei ? W / 4 : W / 3) - 22);
    const int höhe = m_gruppen->height();
    const int links = 11 - m_gruppen->x(); // the groups start 11 pixels from the dialog's left edge
    m_klassen.box->setGeometry(links, 0, breite, höhe);
    m_bogen.box->setGeometry(links + breite + 22, 0, breite, höhe);
    // The first target box starts right after the bow box, so all boxes follow one another at the
    // same 22-pixel gap.
    const int z1 = m_bogen.box->x() + m_bogen.box->width() + 22;
    m_ziele1.box->setGeometry(z1, 0, breite, höhe);
    if (zwei) {
        m_ziele2.box->setGeometry(z1 + breite + 22, 0, breite, höhe);
        m_ziele2.box->setVisible(true);
    } else {
        // Same place as course 1, behind it; not shown while there is one course.
        m_ziele2.box->setGeometry(z1, 0, breite, höhe);
        m_ziele2.box->stackUnder(m_ziele1.box);
        m_ziele2.box->setVisible(false);
    }
}

// The plus button has two modes, told apart by its text. "OK" is the edit mode set by doppelklick
// and replaces the current entry; "+" adds the typed text.
void TTurnierFormular::plusClick(Listengruppe& g)
{
    const QString text = g.edit->text().trimmed();
    if (g.plus->text() == QLatin1String("OK")) {
        QListWidgetItem* item = g.liste->currentItem();
        // An empty text in edit mode changes nothing, but the mode is still left below.
        if (item && !text.isEmpty()) {
            if (g.parcours == 0) {
                // A sorted list stays sorted: the changed entry moves to its place.
                delete g.liste->takeItem(g.liste->row(item));
                g.liste->insertItem(Eingabe::sortierterPlatz(einträge(g), text), text);
            } else {
                // Target lists keep their order, so the entry is renamed in place.
                item->setText(text);
            }
        }
    } else if (!text.isEmpty()) {
        if (g.parcours == 0)
            g.liste->insertItem(Eingabe::sortierterPlatz(einträge(g), text), text);
        else if (g.liste->count() < anzahlZiele())
            g.liste->addItem(text);
    }
    // Both buttons return to add mode and the edit is emptied, whichever branch ran.
    g.plus->setText(QStringLiteral("+"));
    g.minus->setText(QStringLiteral("-"));
    g.edit->clear();
    g.edit->setFocus();
    if (g.parcours > 0)
        nachPlus(g);
}

void TTurnierFormular::minusClick(Listengruppe& g)
{
    // "-" removes the current entry. "X", the edit mode set by doppelklick, only cancels the edit
    // and removes nothing.
    if (g.minus->text() == QLatin1String("-")) {
        QListWidgetItem* item = g.liste->currentItem();
        // The current entry counts only while it is selected, so a list with a current but
        // unselected entry keeps it.
        if (!item || !item->isSelected())
            return;
        delete g.liste->takeItem(g.liste->row(item));
    }
    g.plus->setText(QStringLiteral("+"));
    g.minus->setText(QStringLiteral("-"));
    g.edit->clear();
    if (g.parcours > 0)
        nachMinus(g);
}

void TTurnierFormular::doppelklick(Listengruppe& g)
{
    QListWidgetItem* item = g.liste->currentItem();
    if (!item)
        return;
    // A double click loads the entry into the edit and switches the buttons to "OK" and "X".
    g.edit->setText(item->text());
    g.plus->setText(QStringLiteral("OK"));
    g.minus->setText(QStringLiteral("X"));
    if (g.parcours > 0) {
        g.edit->selectAll();
        g.edit->setFocus();
    }
}

void TTurnierFormular::ZielListeDragDrop(QListWidget* quelle, QListWidget* ziel, const QPoint& pos)
{
    if (!quelle || !ziel)
        return;
    // The entry moved is the source's current, selected entry, not necessarily the one under the
    // pointer when the drag began.
    QListWidgetItem* item = quelle->currentItem();
    if (!item || !item->isSelected())
        return;
    const QString text = item->text();
    delete quelle->takeItem(quelle->row(item));
    ziel->doItemsLayout(); // the entry under the pointer is looked up after the removal
    QListWidgetItem* unter = ziel->itemAt(pos);
    // A drop onto an entry inserts before it; a drop onto empty space appends. The moved entry
    // becomes current.
    const int platz = unter ? ziel->row(unter) : ziel->count();
    ziel->insertItem(platz, text);
    ziel->setCurrentRow(platz);
}

bool TTurnierFormular::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_turnierName && e->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(e)->text();
        // Only key presses with a one-character text are checked against Eingabe::istVerboten.
        if (text.size() == 1 && Eingabe::istVerboten(text.at(0)))
            return true; // a forbidden character typed is dropped
    }
    if (o == m_gruppen && e->type() == QEvent::Resize) {
        FormResize();
        // Returning false lets m_gruppen handle its own resize as well.
        return false;
    }
    for (Listengruppe* g : {&m_klassen, &m_bogen, &m_ziele1, &m_ziele2}) {
        if (o == g->edit) {
            if (e->type() == QEvent::KeyPress) {
                const int taste = static_cast<QKeyEvent*>(e)->key();
                if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
                    // Enter in any list edit clicks that group's plus button, so it adds or
                    // confirms an entry.
                    g->plus->click(); // Enter adds an entry instead of saving
                    return true;
                }
            }
            if (m_art == Art::NeuesTurnier && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
                // In the new-tournament dialog Speichern is not the default while a list edit has
                // focus, and becomes the default again when the edit loses it.
                m_standardKnopf = e->type() == QEvent::FocusIn ? nullptr : BT_Speichern;
                BT_Speichern->setDefault(m_standardKnopf != nullptr);
            }
        }
        // Only in the settings dialog does releasing Delete in a target list remove its selected
        // current entry. The key is consumed even when nothing is removed, and the caption is not
        // updated.
        if (o == g->liste && g->parcours > 0 && m_art == Art::Einstellungen && e->type() == QEvent::KeyRelease &&
            static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
            if (QListWidgetItem* item = g->liste->currentItem(); item && item->isSelected())
                delete g->liste->takeItem(g->liste->row(item));
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TTurnierFormular::keyPressEvent(QKeyEvent* e)
{
    const int taste = e->key();
    // Enter saves only while the default button is enabled; in the new-tournament dialog that
    // requires a name.
    if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && m_standardKnopf && m_standardKnopf->isEnabled()) {
        m_standardKnopf->click();
        return;
    }
    // Escape cancels only in the new-tournament dialog; in the settings dialog it goes to QWidget.
    if (taste == Qt::Key_Escape && m_art == Art::NeuesTurnier) {
        BT_Abbrechen->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TTurnierFormular::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The base handler runs first, so FormResize sees the new width.
    FormResize();
}

void TTurnierFormular::schließeFenster()
{
    // The flag is set before closing, so beimSchließen can tell that the dialog closed itself
    // rather than being closed by the main window.
    m_selbstGeschlossen = true;
    // Inside an MDI subwindow it is the frame that is closed, not only the widget within it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TTurnierFormular::closeEvent(QCloseEvent* e)
{
    // m_geschlossen makes beimSchließen run only once, even if the close event arrives more than
    // once.
    if (!m_geschlossen) {
        m_geschlossen = true;
        beimSchließen();
    }
    // Closing is never refused.
    e->accept();
}
