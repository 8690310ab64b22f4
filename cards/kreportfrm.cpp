// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/kreportfrm.h"

#include "cards/barcode.h"
#include "cards/kartenbelegung.h"
#include "cards/kartentexte.h"
#include "cards/mmmaler.h"
#include "core/cursor.h"
#include "desk/mainfrm.h"

#include <QDate>
#include <QPageSize>
#include <QPainter>

#include <algorithm>

using namespace Kartenlayout;

// The main window is held by reference, so it must outlive the report; the tournament, the print
// state and the course names are all read through it.
TKReportFRM::TKReportFRM(TMainFRM& main, QObject* parent) : QObject(parent), m_main(main)
{
    setObjectName(QStringLiteral("KReportFRM"));
}

TKReportFRM::~TKReportFRM() = default;

// A5 landscape with zero margins in mm, so the device's page is the whole sheet and zeichne places
// everything from the sheet's corner using its own Rand values.
QPageLayout TKReportFRM::seitenLayout()
{
    return QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Each call builds a new cursor on the table Schütze and replaces any earlier one; übernimm and
// the print handlers read the archer through it.
void TKReportFRM::verbinde(Datenbank& db)
{
    m_schützen = std::make_unique<Cursor>(db, QStringLiteral("Schütze"));
    m_schützen->öffnen();
}

// Afterwards Schützen() is null, übernimm does nothing, and the name and group handlers treat the
// card as one without an archer.
void TKReportFRM::trenne()
{
    m_schützen.reset();
}

// Mirrors the window's table in stages: selection, then record number, then row id, so a refreshed
// or changed file still ends on the same archer.
void TKReportFRM::übernimm(const Cursor& quelle)
{
    if (!m_schützen)
        return;
    Cursor& s = *m_schützen;
    // The count is compared too: rows added or removed under the same index and filter leave the
    // other four equal but shift record numbers.
    const bool gleich = s.index() == quelle.index() && s.filter() == quelle.filter() && s.filterWerte() == quelle.filterWerte() &&
                        s.gefiltert() == quelle.gefiltert() && s.anzahl() == quelle.anzahl();
    if (!gleich) {
        s.setzeIndex(quelle.index());
        s.setzeFilter(quelle.filter(), quelle.filterWerte());
        s.setzeGefiltert(quelle.gefiltert()); // re-reads
    }
    if (quelle.istLeer())
        return;
    s.gehezu(quelle.nummer());
    if (s.rowid() != quelle.rowid()) { // the file changed under the report: read it again
        s.aktualisieren();
        s.gehezu(quelle.nummer());
        // Last resort: the row now has another record number, so it is searched for by its row id.
        if (s.rowid() != quelle.rowid())
            s.findeZeile(quelle.rowid());
    }
}

QString TKReportFRM::TurniernamePrint() const
{
    return m_main.Turnier() ? m_main.Turnier()->text(QStringLiteral("Name")) : QString();
}

// The weekday of the day of printing, not of any tournament date.
QString TKReportFRM::TagPrint() const
{
    return Kartentexte::wochentag(QDate::currentDate());
}

// Without a tournament record the Parcoursnamen defaults stay: one course and no targets on course
// 1. Without an archer the group is empty, and gruppenText then gives an empty line.
QString TKReportFRM::GruppePrint() const
{
    const bool hatSchütze = m_schützen && !m_schützen->istLeer();
    const QString gruppe = hatSchütze ? m_schützen->text(QStringLiteral("Gruppe")) : QString();
    Kartentexte::Parcoursnamen p;
    if (Cursor* t = m_main.Turnier()) {
        p.parcours = int(t->zahl(QStringLiteral("Parcours")));
        p.zieleP1 = int(t->zahl(QStringLiteral("ZieleP1")));
    }
    p.nameP1 = m_main.zustand.ParcoursName1;
    p.nameP2 = m_main.zustand.ParcoursName2;
    return Kartentexte::gruppenText(gruppe, p, m_main.zustand.OhneNamen);
}

QString TKReportFRM::NamePrint(const QString& text) const
{
    // A missing or empty cursor counts as no archer, so gedruckterName returns empty whatever text
    // the window prepared.
    return Kartentexte::gedruckterName(text, m_main.zustand.OhneNamen, m_schützen && !m_schützen->istLeer());
}

namespace {
// x and breite give the left edge and width of the four columns. Only the target column is
// left-aligned, with its caption padded by leading spaces, and no cell gets a top edge.
void zeichneÜberschriften(MmMaler& m, const double (&x)[4], const double (&breite)[4])
{
    static const char* const texte[] = {"Nr.", "  Ziel", "Punkte", "Ges."};
    const QFont fett = MmMaler::schrift(10, true);
    for (int i = 0; i < 4; ++i) {
        const QRectF r(x[i], ÜberschriftOben, breite[i], ÜberschriftHöhe);
        const int flags = (i == 1 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
        m.text(r, QString::fromLatin1(texte[i]), fett, flags | Qt::TextDontClip);
        m.rahmen(r, MmMaler::Unten | MmMaler::Links | MmMaler::Rechts, DünneLinie);
    }
}

// A total box with its caption right-aligned, and the empty box beside it.
void zeichneSummenfeld(MmMaler& m, const QRectF& feld, const QString& text, const QRectF& leer)
{
    m.text(feld, text, MmMaler::schrift(16), Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip);
    m.rahmen(feld, MmMaler::Alle, DickeLinie);
    // The empty box gets no left edge because it starts where the total box ends (72.2 = 5.0 +
    // 67.2 for Übertrag), and that box's full frame already draws the shared line.
    m.rahmen(leer, MmMaler::Oben | MmMaler::Unten | MmMaler::Rechts, DickeLinie);
}

// frei: mm from the label's left edge to the box text; lücke: free mm between the box's
// frame and the label.
void zeichneBarcode(MmMaler& m, const QString& text, double links, double frei, double lücke)
{
    // The text carries the start and stop asterisks, and only the data between them goes to
    // code39. A bare "**" leaves nothing, so no barcode is drawn; neither is one for data that
    // code39 rejects.
    QString daten = text;
    if (daten.startsWith(QLatin1Char('*')))
        daten.remove(0, 1);
    if (daten.endsWith(QLatin1Char('*')))
        daten.chop(1);
    if (daten.isEmpty())
        return;
    const Code39 code = code39(daten);
    if (!code.gültig())
        return;
    // As wide as the free part of the box allows, at most 0.3 mm per module.
    zeichneCode39(m, code, links, BarcodeOben, BarcodeHöhe, code39Modul(code, frei, lücke, 0.3), lücke);
}
} // namespace

void TKReportFRM::zeichne(QPainter& painter) const
{
    // Saving and restoring keeps the pens and fonts that MmMaler sets from leaking into the
    // caller's painter.
    painter.save();
    MmMaler m(painter);
    const double rechts = SeiteBreite - RandRechts;
    const double unten = SeiteHöhe - RandUnten;

    m.text(QRectF(0, 5.3, SeiteBreite, 4.5), TurniernamePrint(), MmMaler::schrift(8), Qt::AlignHCenter | Qt::AlignTop);

    // Page frame: left, right and bottom.
    m.linie(RandLinks, RandOben, RandLinks, unten, DünneLinie);
    m.linie(rechts, RandOben, rechts, unten, DünneLinie);
    m.linie(RandLinks, unten, rechts, unten, DünneLinie);

    // Title band with the names, the group and the weekday.
    const QRectF titelBand(RandLinks, RandOben, 200, TitelHöhe);
    m.rahmen(titelBand, MmMaler::Alle, DickeLinie);
    const QFont klein = MmMaler::schrift(8);
    m.text(QRectF(RandLinks + 1.3, RandOben + 0.8, 30, 3.5), QStringLiteral("Name"), klein, Qt::AlignLeft | Qt::AlignTop);
    m.text(QRectF(RandLinks + 101.3, RandOben + 0.8, 30, 3.5), QStringLiteral("Name"), klein, Qt::AlignLeft | Qt::AlignTop);
    const QString links = NamePrint(NameLinks);
    const QString rechtsName = NamePrint(NameRechts);
    const QFont namen = MmMaler::schrift(12);
    m.text(QRectF(RandLinks + 2.1, RandOben + 3.7, 93.4, 6.1), links, namen, Qt::AlignCenter);
    m.text(QRectF(RandLinks + 97.9, RandOben + 3.7, 93.9, 6.1), rechtsName, namen, Qt::AlignCenter);
    // Group and weekday are right-aligned to 196.9 mm from the frame's left line: the group sits
    // in a 60 mm box on the first line, and the weekday in a 30 mm box below it.
    const double rechtsBündig = RandLinks + 196.9;
    m.text(QRectF(rechtsBündig - 60, RandOben + 0.8, 60, 3.8), GruppePrint(), klein, Qt::AlignRight | Qt::AlignTop);
    m.text(QRectF(rechtsBündig - 30, RandOben + 5.6, 30, 3.8), TagPrint(), klein, Qt::AlignRight | Qt::AlignTop);

    zeichneÜberschriften(m, LinksX, LinksBreite);
    zeichneÜberschriften(m, RechtsX, RechtsBreite);

    // Target band: only the cells placed inside it are printed.
    const double bandHöhe = ZielbandHöhe + ÜberschriftHöhe;
    for (const KartenZelle* z : QRZiele) {
        // Cell positions are relative to the band. A cell that starts above the band, or ends
        // below header plus target height, is skipped; 0.01 mm of slack absorbs rounding in stored
        // positions.
        if (!z->sichtbar || z->mm.top() < 0 || z->mm.bottom() > bandHöhe + 0.01)
            continue;
        const QRectF r = z->mm.translated(RandLinks, BandOben);
        // Left-aligned text is moved 0.8 mm off the left frame line.
        const QRectF textRaum = z->ausrichtung & Qt::AlignLeft ? r.adjusted(0.8, 0, 0, 0) : r;
        m.text(textRaum, z->text, MmMaler::schrift(z->punkte), z->ausrichtung | Qt::TextDontClip);
        m.rahmen(r, MmMaler::Unten | MmMaler::Links | MmMaler::Rechts, DünneLinie);
    }

    m.linie(104.5, 10.5, 104.5, 142.5, DünneLinie);

    const QRectF übertrag(5.0, BoxOben, 67.2, BoxHöhe);
    const QRectF gesamt(107.4, BoxOben, 67.7, BoxHöhe);
    const QString textÜbertrag = QStringLiteral("Übertrag:  ");
    const QString textGesamt = QStringLiteral("Gesamtpunkte:  ");
    zeichneSummenfeld(m, übertrag, textÜbertrag, QRectF(72.2, BoxOben, 30.5, BoxHöhe));
    zeichneSummenfeld(m, gesamt, textGesamt, QRectF(174.9, BoxOben, 29.9, BoxHöhe));

    // Barcodes only on cards that carry a name.
    if (!links.isEmpty()) {
        const QFont groß = MmMaler::schrift(16);
        // Room for the barcode runs from its left edge to where the right-aligned caption starts,
        // less 1 mm. The last argument is the space between the box's thick frame and that left
        // edge.
        const double freiL = übertrag.right() - m.textBreite(textÜbertrag, groß) - BarcodeLinks[0] - 1;
        const double freiR = gesamt.right() - m.textBreite(textGesamt, groß) - BarcodeLinks[1] - 1;
        zeichneBarcode(m, BarCodeL, BarcodeLinks[0], freiL, BarcodeLinks[0] - übertrag.left() - DickeLinie);
        zeichneBarcode(m, BarCodeR, BarcodeLinks[1], freiR, BarcodeLinks[1] - gesamt.left() - DickeLinie);
    }
    painter.restore();
}
