// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/startlistendruck.h"

#include "cards/mmmaler.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

namespace {
// Millimetres on the page, measured from its top left corner.
constexpr double kRand = 10.0, kBreite = 190.0, kUnten = 287.0;
// Heights in mm: kTitel is the title block on page 1, kKopf the column heading, kZeile one row,
// and kFuß the space kept for the page number.
constexpr double kTitel = 30.0, kKopf = 7.0, kZeile = 6.0, kFuß = 8.0;
// Left edges of the columns, in mm from kRand.
constexpr double kGruppe = 0.0, kName = 42.0, kVerein = 92.0, kKlasse = 134.0, kBogen = 160.0;
const int kLinks = Qt::AlignLeft | Qt::AlignVCenter;

// A column reaches up to the next larger edge, less a 1.5 mm gap, and the last column ends at
// kBreite. Example: Verein at 92 gives 134 − 92 − 1.5 = 40.5 mm, and Bogen at 160 gives 190 − 160
// − 1.5 = 28.5 mm. An edge at or past kBreite gives 0.
double spaltenbreite(double links)
{
    for (double r : {kName, kVerein, kKlasse, kBogen, kBreite})
        if (r > links)
            return r - links - 1.5;
    return 0;
}

// A cell of the table: a text too long for its column ends in "…" instead of running
// into the next one.
void zelle(MmMaler& m, double links, double oben, const QString& text, const QFont& font)
{
    const double breite = spaltenbreite(links);
    const QFontMetricsF maß(font, m.painter().device());
    // elidedText measures in device pixels, so the width in mm is converted through m.px first.
    const QString passend = maß.elidedText(text, Qt::ElideRight, m.px(breite));
    m.text(QRectF(kRand + links + 1, oben, breite, kZeile), passend, font, kLinks);
}
} // namespace

Startlistendruck::Startlistendruck(QVector<Startlistenzeile> zeilen, QString turnier, QString veranstalter, int tag, QString stand)
    : m_zeilen(std::move(zeilen)), m_turnier(std::move(turnier)), m_veranstalter(std::move(veranstalter)), m_stand(std::move(stand)),
      m_tag(tag)
{
    // Page 0 exists even with no rows, which keeps the title page. Page 1 has 287 − 10 − 8 − 30 −
    // 7 = 232 mm, which holds 38 rows (4 mm are left over). Later pages have 262 mm, which holds
    // 43 rows.
    m_seiten.append(QVector<int>());
    double frei = kUnten - kRand - kFuß - kTitel - kKopf;
    for (int i = 0; i < m_zeilen.size(); ++i) {
        if (frei < kZeile) {
            m_seiten.append(QVector<int>());
            frei = kUnten - kRand - kFuß - kKopf;
        }
        m_seiten.last().append(i);
        frei -= kZeile;
    }
}

// Only page 0 draws the title box. Every page repeats the column headings and the thick line below
// them.
void Startlistendruck::maleSeite(QPainter& painter, int seite) const
{
    MmMaler m(painter);
    double oben = kRand;
    if (seite == 0) {
        m.rahmen(QRectF(kRand, oben, kBreite, kTitel - 3), MmMaler::Alle, DickeLinie);
        m.text(QRectF(kRand, oben + 2, kBreite, 9), QStringLiteral("Startliste ") + m_turnier, MmMaler::schrift(16, true),
               Qt::AlignHCenter | Qt::AlignVCenter);
        m.text(QRectF(kRand, oben + 11, kBreite, 6), m_veranstalter, MmMaler::schrift(10), Qt::AlignHCenter | Qt::AlignVCenter);
        m.text(QRectF(kRand + 3, oben + 18, 80, 6), QStringLiteral("Tag: %1").arg(m_tag), MmMaler::schrift(12, true), kLinks);
        // The count is the size of the whole list, not the number of rows on this page.
        m.text(QRectF(kRand + 60, oben + 18, kBreite - 63, 6), QStringLiteral("%1 Schützen    ").arg(m_zeilen.size()) + m_stand,
               MmMaler::schrift(9), Qt::AlignRight | Qt::AlignVCenter);
        oben += kTitel;
    }
    const QFont kopf = MmMaler::schrift(10, true);
    for (const auto& [links, text] : {std::pair{kGruppe, "Gruppe"}, std::pair{kName, "Name"}, std::pair{kVerein, "Verein"},
                                      std::pair{kKlasse, "Klasse"}, std::pair{kBogen, "Bogen"}})
        m.text(QRectF(kRand + links + 1, oben, spaltenbreite(links), kKopf), QString::fromUtf8(text), kopf, kLinks);
    oben += kKopf;
    m.linie(kRand, oben, kRand + kBreite, oben, DickeLinie);

    const QFont normal = MmMaler::schrift(11);
    const QFont fett = MmMaler::schrift(11, true);
    // value() yields an empty list for a page number out of range, so such a page gets only its
    // heading and footer.
    const QVector<int>& zeilen = m_seiten.value(seite);
    for (int n = 0; n < zeilen.size(); ++n) {
        const int i = zeilen[n];
        const Startlistenzeile& z = m_zeilen[i];
        // The group once per group, and again at the top of a page that continues it.
        const bool neueGruppe = i == 0 || m_zeilen[i - 1].gruppe != z.gruppe;
        // A thin line separates groups, but not at the top of a page, where the heading's thick
        // line already is.
        if (neueGruppe && n > 0)
            m.linie(kRand, oben, kRand + kBreite, oben, DünneLinie);
        if (neueGruppe || n == 0)
            zelle(m, kGruppe, oben, z.gruppenText, fett);
        zelle(m, kName, oben, z.name, normal);
        zelle(m, kVerein, oben, z.verein, normal);
        zelle(m, kKlasse, oben, z.klasse, normal);
        zelle(m, kBogen, oben, z.bogen, normal);
        oben += kZeile;
    }
    // The closing thick line is drawn only when the page has rows.
    if (!zeilen.isEmpty())
        m.linie(kRand, oben, kRand + kBreite, oben, DickeLinie);
    m.text(QRectF(kRand, kUnten - 5, kBreite, 5), QStringLiteral("Seite %1 von %2").arg(seite + 1).arg(m_seiten.size()),
           MmMaler::schrift(9), Qt::AlignHCenter | Qt::AlignVCenter);
}

bool Startlistendruck::drucke(QPagedPaintDevice& gerät) const
{
    // Zero margins make MmMaler's millimetres start at the paper's corner, which the constants
    // above assume.
    gerät.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter p;
    // If the device cannot be started, nothing is drawn and false is returned.
    if (!p.begin(&gerät))
        return false;
    for (int s = 0; s < m_seiten.size(); ++s) {
        // A new page is started before every page except the first.
        if (s > 0)
            gerät.newPage();
        maleSeite(p, s);
    }
    // The result of end() is passed on, so a failure while finishing the output is reported as
    // well.
    return p.end();
}
