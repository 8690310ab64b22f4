// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/uebersichtfrm.h"

#include "cards/kartentexte.h"
#include "cards/mmmaler.h"
#include "core/cursor.h"
#include "desk/mainfrm.h"
#include "web/netzadresse.h"
#include "web/zugang.h"

#include <QDate>
#include <QLocale>
#include <QPageSize>
#include <QPainter>

#include <algorithm>

namespace {
constexpr double Rand = 10.0;
constexpr double Breite = 190.0;
constexpr double TitelHöhe = 17.7;
constexpr double ZeilenHöhe = 5.6;
constexpr double SeitenHöhe = 297.0;
// 4 rows × 5.6 mm − 1 mm = 21.4 mm. With the 0.5 mm inset used when drawing, the code fits inside
// its group's four rows.
constexpr double QrSeite = TÜbersichtFRM::QrZeilen * ZeilenHöhe - 1.0;

// Page 1 holds (297 − 20 − 17.7) / 5.6 = 46.3, so 46 rows. Later pages hold 277 / 5.6 = 49.5, so
// 49 rows.
int zeilenProSeite(bool ersteSeite)
{
    const double frei = SeitenHöhe - 2 * Rand - (ersteSeite ? TitelHöhe : 0);
    return int(frei / ZeilenHöhe);
}
} // namespace

TÜbersichtFRM::TÜbersichtFRM(TMainFRM& main, QObject* parent) : QObject(parent), m_main(main)
{
    setObjectName(QStringLiteral("ÜbersichtFRM"));
}

TÜbersichtFRM::~TÜbersichtFRM() = default;

QPageLayout TÜbersichtFRM::seitenLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void TÜbersichtFRM::verbinde(Datenbank& db)
{
    // Each call replaces the cursor, so a new database gets a fresh one.
    m_schützen = std::make_unique<Cursor>(db, QStringLiteral("Schütze"));
    m_schützen->setzeIndex(QStringLiteral("ByParcoursGruppe"));
    m_schützen->setzeFilter(QStringLiteral("Gruppe>0"));
    m_schützen->öffnen();
    // After the table opens: unfiltered, first record, the next row is the first.
    m_schützen->setzeGefiltert(false);
    m_schützen->erster();
    ÜbersichtErsteZeile = true;
}

void TÜbersichtFRM::trenne()
{
    // Without a cursor, vorbereiten stops early, leaving no rows and a single page.
    m_schützen.reset();
}

// Refreshes the cursor and applies the filter for the chosen day. It visits the last record to
// keep its name, then returns to the first record, where the row loop starts.
void TÜbersichtFRM::ÜbersichtRepBeforePrint()
{
    Cursor& s = *m_schützen;
    s.aktualisieren();
    s.setzeIndex(QStringLiteral("ByParcoursGruppe"));
    s.setzeFilter(Kartentexte::übersichtFilter(Tag));
    s.setzeGefiltert(true);
    s.letzter();
    m_letzterName = s.text(QStringLiteral("Name")).trimmed();
    s.erster();
}

QString TÜbersichtFRM::zähleSchützen()
{
    Cursor& s = *m_schützen;
    const QString filter = s.filter();
    const QVariantList werte = s.filterWerte();
    const bool gefiltert = s.gefiltert();
    // The count uses a filter of its own: a nonzero group, and AnwTage equal to 12 or to the day.
    // Any day other than 2 counts as 1. The previous filter and filtered state are restored
    // afterwards, so the report's cursor is not disturbed.
    s.setzeFilter(QStringLiteral("(Gruppe<>0) and ((AnwTage=12) or (AnwTage=%1))").arg(Tag == 2 ? 2 : 1));
    s.setzeGefiltert(true);
    const int anzahl = s.anzahl();
    s.setzeFilter(filter, werte);
    s.setzeGefiltert(gefiltert);
    return QString::number(anzahl) + QStringLiteral(" Schützen");
}

void TÜbersichtFRM::vorbereiten()
{
    m_zeilen.clear();
    // The first page always starts at row 0, so even an empty report has one page.
    m_seitenAnfang = {0};
    if (!m_schützen)
        return;
    ÜbersichtRepBeforePrint();
    m_schAnz = zähleSchützen();
    Kartentexte::Parcoursnamen p;
    // When there is no tournament record, the defaults of Parcoursnamen are used.
    if (Cursor* t = m_main.Turnier()) {
        p.parcours = int(t->zahl(QStringLiteral("Parcours")));
        p.zieleP1 = int(t->zahl(QStringLiteral("ZieleP1")));
    }
    p.nameP1 = m_main.zustand.ParcoursName1;
    p.nameP2 = m_main.zustand.ParcoursName2;

    Cursor& s = *m_schützen;
    int vorherGruppe = -1;
    for (int i = 0; i < s.anzahl(); ++i) {
        const int gruppe = s.wertIn(i, QStringLiteral("Gruppe")).toInt();
        // The first row never counts as a change. It gets its group label only through
        // ÜbersichtErsteZeile, which is set to true again after the loop for the next run.
        const bool gewechselt = i > 0 && gruppe != vorherGruppe;
        vorherGruppe = gruppe;
        Zeile z;
        if (gewechselt || ÜbersichtErsteZeile) {
            z.gruppe = Kartentexte::übersichtGruppe(gruppe, p);
            z.fett = true;
            ÜbersichtErsteZeile = false;
        }
        z.linieOben = gewechselt;
        z.name = s.wertIn(i, QStringLiteral("Name")).toString();
        z.gruppenNummer = gruppe;
        // The last row closes the list.
        z.linieUnten = i == s.anzahl() - 1;
        m_zeilen.append(z);
    }
    ÜbersichtErsteZeile = true;
    // setzeLinks can insert blank rows, so the page split has to run afterwards.
    setzeLinks();
    int platz = zeilenProSeite(true);
    for (int i = 0; i < m_zeilen.size(); ++i) {
        // A group's code is not split over two pages.
        if (platz == 0 || (!m_zeilen[i].link.isEmpty() && platz < QrZeilen && platz < zeilenProSeite(false))) {
            m_seitenAnfang.append(i);
            platz = zeilenProSeite(false);
        }
        --platz;
    }
}

// Walks runs of consecutive rows that share a group number, which the index order produces. The
// first row of each group that has a token gets the link and its QR modules. The bottom line is
// moved to the final row of the new list.
void TÜbersichtFRM::setzeLinks()
{
    Datenbank& db = m_schützen->datenbank();
    if (m_zeilen.isEmpty() || !Zugang::vorhanden(db))
        return;
    const QString basis = Netzadresse::basis(m_main.ini());
    QVector<Zeile> mitLinks;
    for (int i = 0; i < m_zeilen.size();) {
        int ende = i + 1;
        while (ende < m_zeilen.size() && m_zeilen[ende].gruppenNummer == m_zeilen[i].gruppenNummer)
            ++ende;
        const QString token = Zugang::tokenVon(db, m_zeilen[i].gruppenNummer, Tag);
        for (int j = i; j < ende; ++j) {
            Zeile z = m_zeilen[j];
            z.linieUnten = false;
            if (j == i && !token.isEmpty()) {
                z.link = Netzadresse::erfassungsLink(basis, token);
                z.qr = qrModule(z.link);
            }
            mitLinks.append(z);
        }
        // Pads a group that has a code up to QrZeilen rows. Example: a group of 2 gets 2 blank
        // rows, and a group of 5 gets none.
        for (int leer = ende - i; !token.isEmpty() && leer < QrZeilen; ++leer) {
            Zeile z;
            z.gruppenNummer = m_zeilen[i].gruppenNummer;
            mitLinks.append(z);
        }
        i = ende;
    }
    // mitLinks cannot be empty here, because m_zeilen was not empty.
    mitLinks.last().linieUnten = true;
    m_zeilen = mitLinks;
}

QString TÜbersichtFRM::TagLabelPrint() const
{
    return QStringLiteral("Tag: ") + QString::number(Tag);
}

QString TÜbersichtFRM::StandPrint() const
{
    const QDate heute = QDate::currentDate();
    return Kartentexte::stand(heute, QLocale().toString(heute, QLocale::ShortFormat));
}

void TÜbersichtFRM::zeichneSeite(QPainter& painter, int seite) const
{
    painter.save();
    MmMaler m(painter);
    double y = Rand;
    if (seite == 0) {
        const QRectF band(Rand, Rand, Breite, TitelHöhe);
        m.rahmen(band, MmMaler::Alle, DickeLinie);
        m.text(band, Überschrift, MmMaler::schrift(16, true), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip);
        m.text(QRectF(Rand + 185.2 - 40, Rand + 0.8, 40, 5.5), TagLabelPrint(), MmMaler::schrift(12, true), Qt::AlignRight | Qt::AlignTop);
        m.text(QRectF(Rand + 185.5 - 50, Rand + 6.9, 50, 4), SchAnzPrint(), MmMaler::schrift(8), Qt::AlignRight | Qt::AlignTop);
        m.text(QRectF(Rand + 185.5 - 50, Rand + 11.9, 50, 4), StandPrint(), MmMaler::schrift(8), Qt::AlignRight | Qt::AlignTop);
        y += TitelHöhe;
    }
    // The range runs from this page's start to the next page's start, or to the end of the rows on
    // the last page.
    const int von = m_seitenAnfang.value(seite, 0);
    const int bis = seite + 1 < m_seitenAnfang.size() ? m_seitenAnfang[seite + 1] : int(m_zeilen.size());
    const QFont normal = MmMaler::schrift(12);
    const QFont fett = MmMaler::schrift(12, true);
    // This checks every row, not just this page, so the name column has the same width on all
    // pages: 109 mm, or 85.6 mm when codes are present.
    const bool mitCodes = std::any_of(m_zeilen.begin(), m_zeilen.end(), [](const Zeile& r) { return !r.link.isEmpty(); });
    const double nameBreite = Breite - 81 - (mitCodes ? QrSeite + 2 : 0);
    for (int i = von; i < bis; ++i) {
        const Zeile& z = m_zeilen[i];
        const QRectF band(Rand, y, Breite, ZeilenHöhe);
        int kanten = MmMaler::Links | MmMaler::Rechts;
        if (z.linieOben)
            kanten |= MmMaler::Oben;
        if (z.linieUnten)
            kanten |= MmMaler::Unten;
        m.rahmen(band, kanten, DünneLinie);
        m.text(QRectF(Rand + 2.65, y, 75, ZeilenHöhe), z.gruppe, z.fett ? fett : normal, Qt::AlignLeft | Qt::AlignVCenter);
        m.text(QRectF(Rand + 80.2, y, nameBreite, ZeilenHöhe), z.name, normal, Qt::AlignLeft | Qt::AlignVCenter);
        if (!z.link.isEmpty())
            zeichneQrCode(m, z.qr, Rand + Breite - QrSeite - 0.5, y + 0.5, QrSeite);
        y += ZeilenHöhe;
    }
    painter.restore();
}
