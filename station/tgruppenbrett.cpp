// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/tgruppenbrett.h"

#include "station/stationsserver.h"
#include "station/stationstabelle.h"
#include "station/tgruppenliste.h"

#include <QCollator>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <unordered_map>

namespace {
// The item data role that holds the archer ID. fülle writes it and DrgDrop reads it.
constexpr int IdRolle = Qt::UserRole;
// Quiet time that aktualisierungPlanen waits for before a rebuild.
constexpr int Ruhepause = 20;         // ms
// Upper limit on how long that waiting may keep being extended.
constexpr int HöchsteWartezeit = 250; // ms
// Colour of locked boards; the rule in färbe repeats the same value.
const QColor Silber(192, 192, 192);

QColor farbe(const Brettregeln::Farbe& f)
{
    return QColor(f.rot, f.grün, f.blau);
}

QFont schrift12(const QFont& basis)
{
    QFont f = basis;
    f.setPointSize(12);
    return f;
}
} // namespace

// Names sort by German collation, ignoring case. One context menu serves all boards, and
// m_menüListe records which board opened it. The timer either builds the boards or only refreshes
// them, depending on m_neuErstellen.
TGruppenBrett::TGruppenBrett(Stationstabelle& tabelle, StationsServer& server, QScrollArea* scrollBox, TGruppenListe* g,
                             QProgressBar* fortschritt, QObject* parent)
    : QObject(parent), m_sortierung(QLocale(QLocale::German, QLocale::Germany)), m_tabelle(tabelle), m_server(server),
      m_scrollBox(scrollBox), m_inhalt(scrollBox->widget()), m_g(g), m_fortschritt(fortschritt)
{
    m_sortierung.setCaseSensitivity(Qt::CaseInsensitive);
    m_menü = new QMenu(scrollBox);
    m_menü->setObjectName(QStringLiteral("GruppeMenu"));
    QAction* sperren = m_menü->addAction(QStringLiteral("Gruppe sperren"));
    sperren->setObjectName(QStringLiteral("Gruppesperren1"));
    QAction* freigeben = m_menü->addAction(QStringLiteral("Gruppe freigeben"));
    freigeben->setObjectName(QStringLiteral("Gruppefreigeben1"));
    connect(sperren, &QAction::triggered, this, &TGruppenBrett::Gruppesperren1Click);
    connect(freigeben, &QAction::triggered, this, &TGruppenBrett::Gruppefreigeben1Click);

    verbinde(m_g);
    m_g->installEventFilter(this);
    m_scrollBox->viewport()->installEventFilter(this);
    m_scrollBox->installEventFilter(this);

    m_aktualisierung.setSingleShot(true);
    m_aktualisierung.setInterval(Ruhepause);
    connect(&m_aktualisierung, &QTimer::timeout, this, [this] {
        if (m_neuErstellen)
            GruppenCreate();
        else
            UpdateGruppen();
    });
}

TGruppenBrett::~TGruppenBrett() = default;

// Group n is kept in slot n-1. Example: group 1 is slot 0; 0 or anything above MaxBretter gives
// nullptr.
TGruppenListe* TGruppenBrett::box(int gruppe) const
{
    return gruppe >= 1 && gruppe <= Brettregeln::MaxBretter ? GruppenBoxen[gruppe - 1] : nullptr;
}

QLabel* TGruppenBrett::label(int gruppe) const
{
    return gruppe >= 1 && gruppe <= Brettregeln::MaxBretter ? GruppenLabels[gruppe - 1] : nullptr;
}

bool TGruppenBrett::istGesperrt(int gruppe) const
{
    return gruppe >= 1 && gruppe <= Brettregeln::MaxBretter && m_gesperrt[gruppe - 1];
}

// Counts the slots that are filled. GruppenCreate fills them from slot 0 onwards, which ordneAn
// relies on.
int TGruppenBrett::anzahlBretter() const
{
    return int(std::count_if(GruppenBoxen.begin(), GruppenBoxen.end(), [](auto* b) { return b != nullptr; }));
}

// Hooks the drag callbacks of a list to this board; used for G and for each group list.
void TGruppenBrett::verbinde(TGruppenListe* liste)
{
    liste->OnDragOver = [this](TGruppenListe* ziel, QObject* quelle) { return DrgOver(ziel, quelle); };
    liste->OnDragDrop = [this](TGruppenListe* ziel, QObject* quelle) { DrgDrop(ziel, quelle); };
    liste->OnZiehen = [this](bool läuft) { ziehen(läuft); };
}

// While a drag runs, creating and clearing boards is put off, since either would delete lists in
// use. When the drag ends, only the last action put off is run; exchange resets the mark before
// that.
void TGruppenBrett::ziehen(bool läuft)
{
    m_zieht = läuft;
    if (läuft)
        return;
    const Aufgeschoben was = std::exchange(m_aufgeschoben, Aufgeschoben::Nichts);
    if (was == Aufgeschoben::Erstellen)
        GruppenCreate();
    else if (was == Aufgeschoben::Leeren)
        Clear();
}

void TGruppenBrett::erstellungPlanen()
{
    m_neuErstellen = true;
    aktualisierungPlanen();
}

// The flag is cleared first, because the UpdateGruppen at the end would otherwise call
// GruppenCreate again without end. A call during a drag drops the plan and leaves the work to
// ziehen.
void TGruppenBrett::GruppenCreate()
{
    m_neuErstellen = false;
    if (m_zieht) {
        m_aufgeschoben = Aufgeschoben::Erstellen;
        return;
    }
    for (int slot = 0; slot < Brettregeln::MaxBretter; ++slot) {
        delete GruppenBoxen[slot];
        delete GruppenLabels[slot];
        GruppenBoxen[slot] = nullptr;
        GruppenLabels[slot] = nullptr;
        m_gesperrt[slot] = false;
    }
    // The menu's list may be among the boards just deleted.
    m_menüListe = nullptr;
    // The number of boards comes from the server's group count, mapped by Brettregeln.
    const int bretter = Brettregeln::bretterFür(m_server.anzahlGruppen());
    for (int n = 1; n <= bretter; ++n) {
        auto* box = new TGruppenListe(m_inhalt);
        box->setObjectName(QStringLiteral("G") + QString::number(n));
        box->setAccessibleName(QStringLiteral("Scheibe ") + QString::number(n));
        box->setFont(schrift12(box->font()));
        box->setFixedSize(Brettregeln::ListenBreite, Brettregeln::ListenHöhe);
        verbinde(box);
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        // The board is captured, so the shared menu knows which list it was opened on.
        connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& wo) { zeigeMenü(box, wo); });
        box->installEventFilter(this);
        box->setAutoFillBackground(true);

        auto* label = new QLabel(m_inhalt);
        label->setObjectName(QStringLiteral("GruppenLabel") + QString::number(n));
        label->setFixedSize(Brettregeln::ListenBreite, Brettregeln::LabelHöhe);
        label->setFont(schrift12(label->font()));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->installEventFilter(this);

        GruppenBoxen[n - 1] = box;
        GruppenLabels[n - 1] = label;
        // färbe reads its widgets from the arrays, so it runs only after both are stored.
        färbe(n - 1);
        box->show();
        label->show();
    }
    // The boards are placed first and then filled from the table.
    ordneAn();
    UpdateGruppen();
}

void TGruppenBrett::setzeLabelFarben(int slot, const QColor& hintergrund, const QColor& schrift)
{
    QLabel* label = GruppenLabels[slot];
    QPalette p = label->palette();
    p.setColor(QPalette::Window, hintergrund);
    p.setColor(QPalette::WindowText, schrift);
    label->setPalette(p);
}

// Keeps the label's text colour, which follows the list's count. A locked board gets silver for
// the list and the label; an open one gets the scroll area's base colour for the list and the rule
// colour for the label.
void TGruppenBrett::färbe(int slot)
{
    TGruppenListe* box = GruppenBoxen[slot];
    QLabel* label = GruppenLabels[slot];
    if (!box || !label)
        return;
    const QColor schrift = label->palette().color(QPalette::WindowText);
    QPalette p = box->palette();
    if (m_gesperrt[slot]) {
        p.setColor(QPalette::Base, Silber);
        setzeLabelFarben(slot, Silber, schrift);
    } else {
        p.setColor(QPalette::Base, m_scrollBox->palette().color(QPalette::Base));
        setzeLabelFarben(slot, farbe(Brettregeln::labelFarbe(slot + 1, m_server.anzahlParcours(), m_server.zieleP1())), schrift);
    }
    box->setPalette(p);
    // Under the window's skin style sheet the list's palette alone does not reach its painted
    // area; a locked list carries its colour in a rule of its own.
    const QString regel = m_gesperrt[slot] ? QStringLiteral("QListWidget { background-color: rgb(192, 192, 192); }") : QString();
    // The sheet is only set when it differs, since each new sheet restyles the list.
    if (box->styleSheet() != regel)
        box->setStyleSheet(regel);
}

// After a skin change, each label's text colour is worked out again from its list's count before
// färbe sets the backgrounds.
void TGruppenBrett::färbeAlle()
{
    for (int slot = 0; slot < Brettregeln::MaxBretter; ++slot)
        if (GruppenBoxen[slot] && GruppenLabels[slot]) {
            setzeLabelFarben(slot, GruppenLabels[slot]->palette().color(QPalette::Window),
                             farbe(Brettregeln::schriftfarbe(GruppenBoxen[slot]->count())));
            färbe(slot);
        }
}

// Brettregeln gives the number of boards per row for the scroll area's width and each board's
// position. The content grows to at least the viewport, or to the outer boards plus 4 pixels.
void TGruppenBrett::ordneAn()
{
    const int bretter = anzahlBretter();
    const int k = Brettregeln::bretterProZeile(m_scrollBox->width());
    int rechts = 0;
    int unten = 0;
    for (int i = 0; i < bretter; ++i) {
        TGruppenListe* box = GruppenBoxen[i];
        if (!box)
            break;
        const QPoint pos = Brettregeln::listenPosition(i, k, bretter);
        box->move(pos);
        GruppenLabels[i]->move(pos.x(), pos.y() - Brettregeln::LabelHöhe);
        rechts = std::max(rechts, pos.x() + Brettregeln::ListenBreite);
        unten = std::max(unten, pos.y() + Brettregeln::ListenHöhe);
    }
    const QSize sicht = m_scrollBox->viewport()->size();
    m_inhalt->resize(std::max(sicht.width(), rechts + 4), std::max(sicht.height(), unten + 4));
}

// Example: records every 10 ms restart the 20 ms timer each time, until 250 ms have passed since
// the first one. After that the timer is left running, so it fires at most 20 ms later.
// UpdateGruppen resets the clock.
void TGruppenBrett::aktualisierungPlanen()
{
    // While records keep coming the rebuild waits for a short pause, but never longer than
    // HöchsteWartezeit, so a long burst still shows progress.
    if (!m_geplantSeit.isValid())
        m_geplantSeit.start();
    if (!m_aktualisierung.isActive() || m_geplantSeit.elapsed() < HöchsteWartezeit)
        m_aktualisierung.start();
}

// A refresh that is called directly also cancels a planned one. m_aktualisierungen counts the
// rebuilds.
void TGruppenBrett::UpdateGruppen()
{
    // Boards planned after a header come first; their creation ends in this rebuild.
    if (m_neuErstellen) {
        GruppenCreate();
        return;
    }
    m_aktualisierung.stop();
    m_geplantSeit.invalidate();
    ++m_aktualisierungen;
    const QVector<StationsSchütze> alle = m_tabelle.alle();
    m_fortschritt->setValue(0);
    m_fortschritt->setMaximum(std::max<qsizetype>(1, alle.size()));

    const int gruppen = Brettregeln::bretterFür(m_server.anzahlGruppen());
    // Bucket 0 holds archers without a group and buckets 1 to gruppen hold the boards. Archers
    // whose group lies outside that range are shown nowhere.
    QVector<QVector<const StationsSchütze*>> jeGruppe(gruppen + 1);
    for (const StationsSchütze& s : alle)
        if (s.gruppe >= 0 && s.gruppe <= gruppen)
            jeGruppe[s.gruppe].append(&s);

    // One sort key per name and rebuild; comparing keys is far cheaper than comparing texts.
    std::unordered_map<const StationsSchütze*, QCollatorSortKey> schlüssel;
    // Keys are made only for archers on boards. G is not sorted and keeps the table's ID order.
    schlüssel.reserve(std::size_t(alle.size()));
    for (const StationsSchütze& s : alle)
        if (s.gruppe >= 1 && s.gruppe <= gruppen)
            schlüssel.emplace(&s, m_sortierung.sortKey(s.name));
    int fortschritt = 0;
    for (int n = 1; n <= gruppen; ++n) {
        TGruppenListe* box = GruppenBoxen[n - 1];
        QLabel* label = GruppenLabels[n - 1];
        // After Clear there are no boards: nothing is shown until the next header.
        if (!box || !label)
            return;
        auto& namen = jeGruppe[n];
        // A stable sort keeps the ID order for names that compare equal.
        std::stable_sort(namen.begin(), namen.end(), [&](auto* a, auto* b) { return schlüssel.at(a).compare(schlüssel.at(b)) < 0; });
        fülle(box, namen);
        fortschritt += int(namen.size());
        // The bar adds up across boards, up to the number of archers handed out.
        m_fortschritt->setValue(fortschritt);
        const int c = box->count();
        // A board's label is bold while its list has entries. The font is only set when this
        // changes.
        if (label->font().bold() != (c > 0)) {
            QFont f = label->font();
            f.setBold(c > 0);
            label->setFont(f);
        }
        const QString text = Brettregeln::beschriftung(n, c, m_server.anzahlParcours(), m_server.zieleP1());
        if (label->text() != text)
            label->setText(text);
        const QColor schrift = farbe(Brettregeln::schriftfarbe(c));
        if (label->palette().color(QPalette::WindowText) != schrift)
            setzeLabelFarben(n - 1, label->palette().color(QPalette::Window), schrift);
    }

    // Reached only when all boards exist. After Clear, G therefore stays empty as well.
    fülle(m_g, jeGruppe[0]);
}

// Rebuilt lists are filled with updates switched off, so they repaint once and not for each entry.
void TGruppenBrett::fülle(TGruppenListe* liste, const QVector<const StationsSchütze*>& schützen)
{
    // A list that already shows these archers is left alone: a rebuild after one change
    // touches only the lists that changed.
    bool gleich = liste->count() == schützen.size();
    for (int i = 0; gleich && i < schützen.size(); ++i) {
        const QListWidgetItem* e = liste->item(i);
        gleich = e->text() == schützen[i]->name && e->data(IdRolle).toInt() == schützen[i]->id;
    }
    if (gleich)
        return;
    liste->setUpdatesEnabled(false);
    liste->clear();
    for (const StationsSchütze* s : schützen) {
        auto* eintrag = new QListWidgetItem(s->name, liste);
        eintrag->setData(IdRolle, s->id);
    }
    liste->setUpdatesEnabled(true);
}

// Same deferral as GruppenCreate during a drag. Clearing also drops any planned build or refresh,
// and empties G.
void TGruppenBrett::Clear()
{
    m_neuErstellen = false;
    if (m_zieht) {
        m_aufgeschoben = Aufgeschoben::Leeren;
        return;
    }
    m_aktualisierung.stop();
    m_menüListe = nullptr;
    for (int slot = 0; slot < Brettregeln::MaxBretter; ++slot) {
        delete GruppenBoxen[slot];
        delete GruppenLabels[slot];
        GruppenBoxen[slot] = nullptr;
        GruppenLabels[slot] = nullptr;
        m_gesperrt[slot] = false;
    }
    m_g->clear();
    ordneAn();
}

// A drop is accepted on any list except the one the drag came from.
bool TGruppenBrett::DrgOver(TGruppenListe* ziel, QObject* quelle) const
{
    return ziel != quelle;
}

// Only the source list's current entry moves, and only while it is selected. The archer is looked
// up by stored ID first and by name only as a fallback. The table is changed here, the change is
// sent to the server and the boards are redrawn at once.
void TGruppenBrett::DrgDrop(TGruppenListe* ziel, QObject* quelle)
{
    auto* liste = qobject_cast<TGruppenListe*>(quelle);
    if (!ziel || !liste || liste == ziel || !liste->currentItem() || !liste->currentItem()->isSelected())
        return;
    const QListWidgetItem* eintrag = liste->currentItem();
    const QString name = eintrag->text();
    // The entry knows its archer; the name only decides for entries without one, so two
    // archers of the same name are never mixed up.
    std::optional<StationsSchütze> schütze;
    const QVariant id = eintrag->data(IdRolle);
    if (id.isValid())
        schütze = m_tabelle.mitId(id.toInt());
    if (!schütze)
        schütze = m_tabelle.mitName(name);
    const std::optional<int> gruppe = Brettregeln::zielgruppe(ziel->objectName());
    if (schütze && !schütze->name.trimmed().isEmpty() && gruppe) {
        const TNetzwerkRecord wechsel =
            Brettregeln::gruppenwechsel(schütze->id, schütze->name, *gruppe, m_server.anzahlParcours(), m_server.zieleP1());
        // Parcours is only overwritten when the target group is above 0; otherwise the archer
        // keeps the course stored.
        m_tabelle.setzeGruppe(schütze->id, wechsel.Gruppe, *gruppe > 0 ? std::optional<int>(wechsel.Parcours) : std::nullopt);
        m_server.sendeGruppenwechsel(wechsel);
    }
    UpdateGruppen();
}

// Records which board the menu belongs to before showing it at the click position.
void TGruppenBrett::zeigeMenü(TGruppenListe* liste, const QPoint& wo)
{
    m_menüListe = liste;
    m_menü->popup(liste->viewport()->mapToGlobal(wo));
}

// Acts only while the menu's list is still the board for its group. Locking clears OnDragOver and
// turns automatic dragging off, then recolours.
void TGruppenBrett::Gruppesperren1Click()
{
    TGruppenListe* liste = m_menüListe;
    const std::optional<int> n = liste ? Brettregeln::zielgruppe(liste->objectName()) : std::nullopt;
    if (!n || *n < 1 || box(*n) != liste)
        return;
    liste->OnDragOver = nullptr;
    liste->setzeAutomatischesZiehen(false);
    m_gesperrt[*n - 1] = true;
    färbe(*n - 1);
}

// Unlocking restores automatic dragging and the same OnDragOver callback that verbinde installs.
void TGruppenBrett::Gruppefreigeben1Click()
{
    TGruppenListe* liste = m_menüListe;
    const std::optional<int> n = liste ? Brettregeln::zielgruppe(liste->objectName()) : std::nullopt;
    if (!n || *n < 1 || box(*n) != liste)
        return;
    liste->setzeAutomatischesZiehen(true);
    liste->OnDragOver = [this](TGruppenListe* ziel, QObject* quelle) { return DrgOver(ziel, quelle); };
    m_gesperrt[*n - 1] = false;
    färbe(*n - 1);
}

// Entering a widget gives the focus to G or to the scroll area. The wheel over anything but G
// scrolls the boards by one fixed step per event, in the wheel's direction, and is consumed. A
// resize of the scroll area or its viewport rearranges the boards.
bool TGruppenBrett::eventFilter(QObject* objekt, QEvent* ereignis)
{
    switch (ereignis->type()) {
    case QEvent::Enter:
        if (objekt == m_g)
            m_g->setFocus();
        else
            m_scrollBox->setFocus();
        break;
    case QEvent::Wheel:
        if (objekt != m_g) {
            const auto* rad = static_cast<QWheelEvent*>(ereignis);
            const int dy = rad->angleDelta().y();
            if (dy != 0) {
                QScrollBar* leiste = m_scrollBox->verticalScrollBar();
                leiste->setValue(leiste->value() + (dy < 0 ? Brettregeln::Mausradschritt : -Brettregeln::Mausradschritt));
            }
            return true;
        }
        break;
    case QEvent::Resize:
        if (objekt == m_scrollBox || objekt == m_scrollBox->viewport())
            ordneAn();
        break;
    default:
        break;
    }
    return QObject::eventFilter(objekt, ereignis);
}
