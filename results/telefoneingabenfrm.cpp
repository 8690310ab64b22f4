// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/telefoneingabenfrm.h"

#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/offenesturnier.h"
#include "desk/dialoge.h"
#include "results/ergebnisregeln.h"
#include "results/telefonprotokoll.h"
#include "web/erfassung.h"
#include "web/telefoneingabe.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace {
using Eintrag = TTelefonEingabenFRM::Eintrag;

// Column titles of the submissions list, in the order of the Sp… column constants that
// aktualisiere() fills.
const QStringList Titel = {QStringLiteral("Zeit"),        QStringLiteral("Art"),   QStringLiteral("Gruppe"),
                           QStringLiteral("Tag"),         QStringLiteral("Name"),  QStringLiteral("Gesendet"),
                           QStringLiteral("Gespeichert"), QStringLiteral("Grund"), QStringLiteral("Adresse")};
// Titles of the counter-signature list, matching the ZSp… constants used in
// zeigeGegenzeichnungen().
const QStringList ZeichnungTitel = {QStringLiteral("Zeit"),         QStringLiteral("Gruppe"),
                                    QStringLiteral("Tag"),          QStringLiteral("Gegenzeichnung durch"),
                                    QStringLiteral("Adresse"),      QStringLiteral("Gespeicherte Schützen"),
                                    QStringLiteral("Nicht beendet")};
// Day, month and time to the second, without the year; the detail view shows the full date.
const QString Listenzeit = QStringLiteral("dd.MM. HH:mm:ss");

// The display word for each kind of entry; empty for a value outside the four kinds.
QString artText(Eintrag::Art a)
{
    switch (a) {
    case Eintrag::Art::Angenommen:
        return QStringLiteral("angenommen");
    case Eintrag::Art::Abgewiesen:
        return QStringLiteral("abgewiesen");
    case Eintrag::Art::Konflikt:
        return QStringLiteral("Konflikt");
    case Eintrag::Art::Übernommen:
        return QStringLiteral("übernommen");
    }
    return {};
}

QVector<int> werteAus(const QString& text)
{
    QVector<int> werte;
    // Splits a comma list and drops empty parts, so "3, 5,,8" gives 3, 5, 8. A part that is not a
    // number becomes 0.
    for (const QString& t : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        werte << t.trimmed().toInt();
    return werte;
}

// An archer's accepted entry of a group send carries the send's time, group and day.
using Zeichnungsschlüssel = std::pair<qint64, qint64>; // archer, seconds since the epoch

// Both logs as one list, newest first; accepted entries of group sends name their counter-signer.
QVector<Eintrag> lies(Datenbank& db, const QVector<Telefonprotokoll::Gegenzeichnung>& zeichnungen)
{
    // Every archer stored by a counter-signed send is keyed by archer and send time in whole
    // seconds, so the accepted entry with the same time finds its signer.
    QHash<Zeichnungsschlüssel, QString> zeichner;
    for (const Telefonprotokoll::Gegenzeichnung& g : zeichnungen)
        for (qint64 id : g.gespeichert)
            zeichner.insert({id, g.zeit.toSecsSinceEpoch()}, g.name);
    QVector<Eintrag> e;
    // For accepted submissions, sent and stored points are the same value, and the reason is
    // always "Gespeichert".
    for (const Telefoneingabe::Protokollzeile& z : Telefoneingabe::protokoll(db)) {
        Eintrag x;
        x.zeit = z.zeit;
        x.gruppe = z.gruppe;
        x.tag = z.tag;
        x.schützeId = z.schützeId;
        x.name = z.name;
        x.werte = werteAus(z.werte);
        x.gesendet = x.gespeichert = z.punkte;
        x.kill = z.kill;
        x.körper = z.körper;
        x.grund = QStringLiteral("Gespeichert");
        x.adresse = z.adresse;
        // value() yields an empty name when no counter-signature matches; zeigeDetail() then shows
        // no signer line.
        x.gegenzeichner = zeichner.value({x.schützeId, x.zeit.toSecsSinceEpoch()});
        e << x;
    }
    for (const Telefonprotokoll::Abweisung& a : Telefonprotokoll::abgewiesene(db)) {
        Eintrag x;
        // A takeover time wins over the conflict flag, so a conflict that was already taken over
        // is listed as Übernommen.
        x.art = a.übernommen.isValid() ? Eintrag::Art::Übernommen : a.konflikt ? Eintrag::Art::Konflikt : Eintrag::Art::Abgewiesen;
        // The rejection's number identifies the entry for übernehme() and for keeping the
        // selection.
        x.abweisung = a.nr;
        x.zeit = a.zeit;
        x.gruppe = a.gruppe;
        x.tag = a.tag;
        x.schützeId = a.schützeId;
        x.name = a.name;
        x.werte = a.werte;
        // Here sent and stored can differ: sent is summed from the values, and stored is taken
        // from the log entry.
        x.gesendet = a.summe();
        x.gespeichert = a.gespeichert;
        // For example, the reason gains " (übernommen 14:05)" once taken over.
        x.grund = a.übernommen.isValid()
                      ? a.grund + QStringLiteral(" (übernommen ") + a.übernommen.toString(QStringLiteral("HH:mm")) + QLatin1Char(')')
                      : a.grund;
        x.adresse = a.adresse;
        e << x;
    }
    // Newest first. The sort is stable, so for equal times accepted entries stay ahead of
    // rejections, each in their log order.
    std::stable_sort(e.begin(), e.end(), [](const Eintrag& a, const Eintrag& b) { return a.zeit > b.zeit; });
    return e;
}

QTableWidget* neueListe(int spalten, const QStringList& titel, const QString& name, const QString& zugänglich, QWidget* eltern)
{
    // Read-only, whole-row single selection, no row numbers, and the last column stretched to the
    // width.
    auto* l = new QTableWidget(0, spalten, eltern);
    l->setObjectName(name);
    l->setAccessibleName(zugänglich);
    l->setHorizontalHeaderLabels(titel);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->verticalHeader()->hide();
    l->horizontalHeader()->setStretchLastSection(true);
    return l;
}
} // namespace

TTelefonEingabenFRM::TTelefonEingabenFRM(Datenbank& db, QWidget* parent, OffenesTurnier* besitzer)
    : QDialog(parent), m_db(db), m_besitzer(besitzer)
{
    setObjectName(QStringLiteral("TTelefonEingabenFRM"));
    setWindowTitle(QStringLiteral("Eingaben vom Telefon"));
    {
        // Scoped so the cursor closes before the window is built. When the tournament table is
        // empty, the three settings keep their initial values.
        Cursor t(db, QStringLiteral("Turnier"));
        t.öffnen();
        if (!t.istLeer()) {
            // m_dauer goes to übernehme(); m_club and m_alt choose how zielNamen() reads the card
            // header.
            m_dauer = int(t.zahl(QStringLiteral("Dauer")));
            m_club = t.wahr(QStringLiteral("QVX"));
            m_alt = t.wahr(QStringLiteral("Import"));
        }
    }
    resize(1100, 620);
    auto* layout = new QVBoxLayout(this);
    m_seiten = new QTabWidget(this);
    m_seiten->setObjectName(QStringLiteral("Seiten"));
    m_seiten->setAccessibleName(QStringLiteral("Eingaben oder Gegenzeichnungen"));
    layout->addWidget(m_seiten, 1);

    auto* eingaben = new QWidget(m_seiten);
    auto* eingabenLayout = new QVBoxLayout(eingaben);
    m_anzahl = new QLabel(eingaben);
    m_anzahl->setObjectName(QStringLiteral("Anzahl"));
    eingabenLayout->addWidget(m_anzahl);

    auto* teiler = new QSplitter(Qt::Vertical, eingaben);
    m_liste = neueListe(AnzahlSpalten, Titel, QStringLiteral("Liste"), QStringLiteral("Eingaben vom Telefon"), teiler);
    m_anzahl->setBuddy(m_liste);
    m_detail = new QTextBrowser(teiler);
    m_detail->setObjectName(QStringLiteral("Detail"));
    m_detail->setAccessibleName(QStringLiteral("Werte je Ziel"));
    teiler->addWidget(m_liste);
    teiler->addWidget(m_detail);
    // The list gets three parts of the height and the per-target detail two.
    teiler->setStretchFactor(0, 3);
    teiler->setStretchFactor(1, 2);
    eingabenLayout->addWidget(teiler, 1);
    m_seiten->addTab(eingaben, QStringLiteral("&Eingaben"));

    auto* zeichnungen = new QWidget(m_seiten);
    auto* zeichnungenLayout = new QVBoxLayout(zeichnungen);
    m_zeichnungenAnzahl = new QLabel(zeichnungen);
    m_zeichnungenAnzahl->setObjectName(QStringLiteral("GegenzeichnungenAnzahl"));
    zeichnungenLayout->addWidget(m_zeichnungenAnzahl);
    m_zeichnungen =
        neueListe(ZAnzahlSpalten, ZeichnungTitel, QStringLiteral("Gegenzeichnungen"), QStringLiteral("Gegenzeichnungen"), zeichnungen);
    m_zeichnungenAnzahl->setBuddy(m_zeichnungen);
    zeichnungenLayout->addWidget(m_zeichnungen, 1);
    m_seiten->addTab(zeichnungen, QStringLiteral("&Gegenzeichnungen"));

    auto* knöpfe = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_übernehmen = knöpfe->addButton(QStringLiteral("Telefonwert &übernehmen"), QDialogButtonBox::ActionRole);
    m_übernehmen->setObjectName(QStringLiteral("BT_Uebernehmen"));
    m_übernehmen->setToolTip(QStringLiteral("Die Werte dieses Telefons statt der gespeicherten Punkte speichern"));
    // Enabled only while a conflict is chosen; zeigeDetail() switches it.
    m_übernehmen->setEnabled(false);
    connect(m_übernehmen, &QPushButton::clicked, this, &TTelefonEingabenFRM::UebernehmenClick);
    connect(knöpfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(knöpfe);
    // The selection drives both the detail pane and the takeover button.
    connect(m_liste, &QTableWidget::itemSelectionChanged, this, &TTelefonEingabenFRM::zeigeDetail);
    // Without an owner, the window refreshes only after its own takeover attempts.
    if (m_besitzer)
        connect(m_besitzer, &OffenesTurnier::geaendert, this, &TTelefonEingabenFRM::aktualisiere);
    // Fills both lists once; later refreshes come from the owner's signal or from a takeover.
    aktualisiere();
}

void TTelefonEingabenFRM::aktualisiere()
{
    // The chosen submission stays chosen when the list grows.
    const Eintrag* vorher = gewählt();
    // The key is copied before the list is replaced, because vorher points into m_einträge.
    // Rejection number and time together identify the entry.
    const std::pair<qint64, QDateTime> merke = vorher ? std::pair{vorher->abweisung, vorher->zeit} : std::pair{qint64(-1), QDateTime()};
    try {
        m_gegenzeichnungen = Telefonprotokoll::gegenzeichnungen(m_db);
        m_einträge = lies(m_db, m_gegenzeichnungen);
    } catch (const DatenbankFehler& f) {
        m_gegenzeichnungen.clear();
        m_einträge.clear();
        Dialoge::fehler(this, f.meldung());
    }
    // Blocks itemSelectionChanged while rows are rebuilt, so zeigeDetail() does not run on
    // half-filled rows.
    QSignalBlocker still(m_liste);
    m_liste->clearContents();
    m_liste->setRowCount(int(m_einträge.size()));
    int wahl = -1, konflikte = 0, abgewiesen = 0;
    for (int r = 0; r < m_einträge.size(); ++r) {
        const Eintrag& e = m_einträge[r];
        konflikte += e.art == Eintrag::Art::Konflikt;
        abgewiesen += e.art == Eintrag::Art::Abgewiesen;
        if (e.abweisung == merke.first && e.zeit == merke.second)
            wahl = r;
        // Rejections with nothing stored show an empty Gespeichert cell instead of 0; every other
        // entry shows its number.
        const bool gespeichert = e.art != Eintrag::Art::Abgewiesen || e.gespeichert > 0;
        const QStringList werte = {e.zeit.toString(Listenzeit),
                                   artText(e.art),
                                   QString::number(e.gruppe),
                                   QString::number(e.tag),
                                   e.name,
                                   e.werte.isEmpty() ? QString() : QString::number(e.gesendet),
                                   gespeichert ? QString::number(e.gespeichert) : QString(),
                                   e.grund,
                                   e.adresse};
        for (int s = 0; s < werte.size(); ++s) {
            auto* item = new QTableWidgetItem(werte[s]);
            // Name, reason and kind stay left-aligned; the numeric, time and address columns are
            // centred.
            if (s != SpName && s != SpGrund && s != SpArt)
                item->setTextAlignment(Qt::AlignCenter);
            // Conflicts are drawn in dark red across the whole row.
            if (e.art == Eintrag::Art::Konflikt)
                item->setForeground(QColor(0xb0, 0x00, 0x00));
            // Every cell carries the per-target values as its tooltip.
            item->setToolTip(Telefonprotokoll::werteText(e.werte));
            m_liste->setItem(r, s, item);
        }
    }
    m_liste->resizeColumnsToContents();
    if (m_einträge.isEmpty())
        m_anzahl->setText(QStringLiteral("Noch keine Eingaben vom Telefon."));
    else
        m_anzahl->setText(QStringLiteral("%1 Eingaben vom Telefon, davon %2 abgewiesen und %3 Konflikte (neueste oben):")
                              .arg(m_einträge.size())
                              .arg(abgewiesen)
                              .arg(konflikte));
    // When the remembered entry is gone or nothing was chosen, the newest row is chosen.
    if (wahl < 0 && !m_einträge.isEmpty())
        wahl = 0;
    if (wahl >= 0)
        m_liste->selectRow(wahl);
    // Called directly, because the selection signals are still blocked at this point.
    zeigeDetail();
    // The counter-signature tab is rebuilt from the same read.
    zeigeGegenzeichnungen();
}

void TTelefonEingabenFRM::zeigeGegenzeichnungen()
{
    const int vorher = m_zeichnungen->currentRow();
    // The selection is kept by the submission id stored in the time cell's UserRole, not by row
    // position.
    const QString merke = vorher >= 0 && m_zeichnungen->item(vorher, ZSpZeit)
                              ? m_zeichnungen->item(vorher, ZSpZeit)->data(Qt::UserRole).toString()
                              : QString();
    m_zeichnungen->clearContents();
    m_zeichnungen->setRowCount(int(m_gegenzeichnungen.size()));
    int wahl = -1;
    for (int r = 0; r < m_gegenzeichnungen.size(); ++r) {
        const Telefonprotokoll::Gegenzeichnung& g = m_gegenzeichnungen[r];
        if (g.einreichung == merke)
            wahl = r;
        const QStringList werte = {g.zeit.toString(Listenzeit), QString::number(g.gruppe), QString::number(g.tag), g.name, g.adresse,
                                   // as the phone was answered when the send stored nobody
                                   g.gespeichertNamen.isEmpty() ? QStringLiteral("kein Schütze")
                                                                : g.gespeichertNamen.join(QStringLiteral(", ")),
                                   g.nichtBeendetNamen.join(QStringLiteral(", "))};
        for (int s = 0; s < werte.size(); ++s) {
            auto* item = new QTableWidgetItem(werte[s]);
            if (s == ZSpZeit || s == ZSpGruppe || s == ZSpTag || s == ZSpAdresse)
                item->setTextAlignment(Qt::AlignCenter);
            // Name lists can be long, so the last two columns repeat their text as a tooltip.
            if (s >= ZSpGespeichert)
                item->setToolTip(werte[s]);
            m_zeichnungen->setItem(r, s, item);
        }
        // Stores the submission id so the next rebuild can find the same row.
        m_zeichnungen->item(r, ZSpZeit)->setData(Qt::UserRole, g.einreichung);
    }
    m_zeichnungen->resizeColumnsToContents();
    m_zeichnungenAnzahl->setText(
        m_gegenzeichnungen.isEmpty()
            ? QStringLiteral("Noch keine Gegenzeichnungen.")
            : QStringLiteral("Gegengezeichnete Sendungen der Gruppen: %1 (neueste oben)").arg(m_gegenzeichnungen.size()));
    // Without a match no row is selected; unlike the submissions list, there is no fallback to the
    // newest.
    if (wahl >= 0)
        m_zeichnungen->selectRow(wahl);
}

const Eintrag* TTelefonEingabenFRM::gewählt() const
{
    // m_liste is checked, so a call before the list exists yields null.
    const int r = m_liste ? m_liste->currentRow() : -1;
    // The pointer stays valid only until aktualisiere() replaces m_einträge.
    return r >= 0 && r < m_einträge.size() ? &m_einträge[r] : nullptr;
}

const Eintrag* TTelefonEingabenFRM::angenommen(qint64 id, int tag) const
{
    // m_einträge is ordered newest first, so this returns the newest accepted entry for that
    // archer and day.
    for (const Eintrag& e : m_einträge)
        if (e.art == Eintrag::Art::Angenommen && e.schützeId == id && e.tag == tag)
            return &e;
    return nullptr;
}

QStringList TTelefonEingabenFRM::zielNamen(int gruppe, int anzahl) const
{
    // The targets in the order of the group's card, as the phone sent them.
    QVector<Erfassung::Ziel> ziele;
    try {
        // A database error leaves ziele empty, and every target falls back to its position number.
        ziele = Erfassung::zieleDerGruppe(Erfassung::leseKopf(m_db, m_club, m_alt), gruppe);
    } catch (const DatenbankFehler&) {
    }
    QStringList namen;
    for (int i = 0; i < anzahl; ++i)
        namen << (i < ziele.size() ? QString::number(ziele[i].nummer) + (ziele[i].runde == 2 ? QStringLiteral("²") : QString())
                                   : QString::number(i + 1));
    return namen;
}

void TTelefonEingabenFRM::zeigeDetail()
{
    const Eintrag* e = gewählt();
    // Only conflicts can be taken over.
    m_übernehmen->setEnabled(e && e->art == Eintrag::Art::Konflikt);
    if (!e) {
        m_detail->clear();
        return;
    }
    // Name, address and reason are HTML-escaped; the numbers and the kind word are inserted as
    // they are.
    QString h = QStringLiteral("<p><b>") + e->name.toHtmlEscaped() +
                QStringLiteral("</b> — Gruppe %1, Tag %2, %3, %4</p><p>")
                    .arg(e->gruppe)
                    .arg(e->tag)
                    .arg(e->zeit.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")), e->adresse.toHtmlEscaped()) +
                artText(e->art) + QStringLiteral(": ") + e->grund.toHtmlEscaped() + QStringLiteral("</p>");
    if (!e->gegenzeichner.isEmpty())
        h += QStringLiteral("<p>Gegenzeichnung durch <b>") + e->gegenzeichner.toHtmlEscaped() + QStringLiteral("</b></p>");
    // Rows of 14 targets, so 28 or more values stay readable without scrolling sideways.
    const Eintrag* datei = e->art == Eintrag::Art::Angenommen ? nullptr : angenommen(e->schützeId, e->tag);
    const QStringList ziele = zielNamen(e->gruppe, int(e->werte.size()));
    // For example, 30 values give three tables: targets 0–13, 14–27 and 28–29.
    for (int anfang = 0; anfang < e->werte.size(); anfang += 14) {
        const int ende = std::min<int>(int(e->werte.size()), anfang + 14);
        h += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr><th align=\"left\">Ziel</th>");
        for (int i = anfang; i < ende; ++i)
            h += QStringLiteral("<th>") + ziele.value(i) + QStringLiteral("</th>");
        h += QStringLiteral("</tr><tr><td>Gesendet</td>");
        for (int i = anfang; i < ende; ++i)
            h += QStringLiteral("<td align=\"center\">%1</td>").arg(e->werte[i]);
        h += QStringLiteral("</tr>");
        // The stored row appears only when both value lists have the same length, so cells pair up
        // target by target.
        if (datei && datei->werte.size() == e->werte.size()) {
            h += QStringLiteral("<tr><td>Gespeichert</td>");
            for (int i = anfang; i < ende; ++i) {
                // Differing targets are bold dark red, the same colour as conflict rows.
                const bool anders = datei->werte[i] != e->werte[i];
                h += QStringLiteral("<td align=\"center\">") + (anders ? QStringLiteral("<b><font color=\"#b00000\">") : QString()) +
                     QString::number(datei->werte[i]) + (anders ? QStringLiteral("</font></b>") : QString()) + QStringLiteral("</td>");
            }
            h += QStringLiteral("</tr>");
        }
        h += QStringLiteral("</table><br>");
    }
    h += QStringLiteral("<p>Gesendet: %1 Punkte").arg(e->gesendet);
    // Accepted entries show their kill and body counts; other entries show stored points only when
    // they are above 0.
    if (e->art == Eintrag::Art::Angenommen)
        h += QStringLiteral(", Kill %1, Körper %2").arg(e->kill).arg(e->körper);
    else if (e->gespeichert > 0)
        h += QStringLiteral(" — gespeichert: %1 Punkte").arg(e->gespeichert);
    h += QStringLiteral("</p>");
    m_detail->setHtml(h);
}

void TTelefonEingabenFRM::UebernehmenClick()
{
    const Eintrag* e = gewählt();
    // Also returns for a click that arrives after the selection has moved to a non-conflict.
    if (!e || e->art != Eintrag::Art::Konflikt)
        return;
    // A copy, because aktualisiere(), whether run by this method or by the owner's signal,
    // replaces m_einträge and would leave e pointing at freed entries.
    const Eintrag x = *e;
    // The question names what the file holds now: the desk may have corrected it since.
    qint64 jetzt = x.gespeichert;
    {
        Cursor s(m_db, QStringLiteral("Schütze"));
        s.setzeFilter(QStringLiteral("\"ID\" = ?"), {x.schützeId});
        s.setzeGefiltert(true);
        s.öffnen();
        if (!s.istLeer())
            jetzt = s.zahl(x.tag == 2 ? QStringLiteral("Punkte2") : QStringLiteral("Punkte1"));
    }
    // Without confirmation nothing changes.
    if (!Dialoge::frage(this, Ergebnis::ersetzenFrage(x.tag, x.name, jetzt, x.gesendet), QStringLiteral("Telefonwert übernehmen")))
        return;
    bool erledigt = false;
    try {
        // m_dauer is the tournament's Dauer, read in the constructor.
        erledigt = Telefonprotokoll::übernehme(m_db, x.abweisung, m_dauer);
    } catch (const DatenbankFehler& f) {
        // After a database error the lists are not refreshed.
        Dialoge::fehler(this, f.meldung());
        return;
    }
    // false means the entry can no longer be taken over; the refresh then shows its current state.
    if (!erledigt) {
        Dialoge::warnung(this, QStringLiteral("Die Werte von %1 können nicht mehr übernommen werden.").arg(x.name));
        aktualisiere();
        return;
    }
    // Committed on the desk's connection: the owner announces it, and this list follows.
    if (!m_besitzer)
        aktualisiere();
}
