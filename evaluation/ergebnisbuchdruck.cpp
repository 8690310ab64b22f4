// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ergebnisbuchdruck.h"

#include "evaluation/ergebnisbuch.h"
#include "evaluation/listenmaler.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

using namespace Listenmaler;

namespace {
constexpr double kBreite = Listenmaß::bandBreite;
const int kLinks = Qt::AlignLeft | Qt::AlignVCenter;
const int kRechts = Qt::AlignRight | Qt::AlignVCenter;
const int kMitte = Qt::AlignHCenter | Qt::AlignVCenter;

// Draws a rule across the full band width at oben mm; save and restore keep the thicker pen from
// reaching the text drawn next.
void linie(QPainter& p, const Maß& m, double oben, double breitePx)
{
    p.save();
    p.setPen(QPen(Qt::black, m.px(breitePx)));
    p.drawLine(QPointF(0, m.mm(oben)), QPointF(m.mm(kBreite), m.mm(oben)));
    p.restore();
}

void fußzeile(QPainter& p, const Maß& m, int seite, int von)
{
    p.setFont(schrift(9));
    // The 5 mm box sits at the bottom of the usable height, inside the fußHöhe strip that contents
    // and list pages leave free.
    text(p, m.rechteck(0, Listenmaß::nutzHöhe - 5.0, kBreite, 5.0), kMitte, seitenText(seite, von));
}

void titelseite(QPainter& p, const Maß& m, const Ergebnisbuch& b)
{
    p.setFont(schrift(28, true));
    text(p, m.rechteck(0, 40, kBreite, 14), kMitte, QStringLiteral("Ergebnisse"));
    p.setFont(schrift(22, true));
    text(p, m.rechteck(0, 58, kBreite, 12), kMitte, b.kopf.turnier);
    p.setFont(schrift(14));
    text(p, m.rechteck(0, 72, kBreite, 8), kMitte, b.kopf.veranstalter);
    p.setFont(schrift(14, true));
    text(p, m.rechteck(0, 81, kBreite, 8), kMitte, b.kopf.tage);
    p.setFont(schrift(12));
    text(p, m.rechteck(0, 91, kBreite, 7), kMitte, b.kopf.stand);

    // Class table: heading at 110 mm, column heads at 120, rule at 127, rows from 128 in 6.5 mm
    // steps.
    double oben = 110;
    p.setFont(schrift(14, true));
    text(p, m.rechteck(30, oben, 130, 8), kLinks, QStringLiteral("Schützen je Klasse"));
    oben += 10;
    p.setFont(schrift(11, true));
    text(p, m.rechteck(30, oben, 70, 7), kLinks, QStringLiteral("Schützenklasse"));
    text(p, m.rechteck(100, oben, 30, 7), kRechts, QStringLiteral("Schützen"));
    text(p, m.rechteck(130, oben, 30, 7), kRechts, QStringLiteral("mit Punkten"));
    oben += 7;
    p.save();
    p.setPen(QPen(Qt::black, m.px(1)));
    p.drawLine(QPointF(m.mm(30), m.mm(oben)), QPointF(m.mm(160), m.mm(oben)));
    p.restore();
    oben += 1;
    int schützen = 0, mitPunkten = 0;
    p.setFont(schrift(11));
    // Long class lists stop above the page number.
    const double ende = Listenmaß::nutzHöhe - Buchmaß::fußHöhe - 14;
    for (const Klassenzahl& k : b.klassen) {
        schützen += k.schützen;
        mitPunkten += k.mitPunkten;
        // Totals keep adding after the page is full. ende is 277 − 8 − 14 = 255 mm, and rows start
        // at 128 + 6.5·k, so only k up to 19 is drawn (20 classes). Later classes count in Gesamt
        // without a row of their own.
        if (oben > ende)
            continue;
        text(p, m.rechteck(30, oben, 70, 6.5), kLinks, k.klasse.isEmpty() ? QStringLiteral("(ohne Klasse)") : k.klasse);
        text(p, m.rechteck(100, oben, 30, 6.5), kRechts, QString::number(k.schützen));
        text(p, m.rechteck(130, oben, 30, 6.5), kRechts, QString::number(k.mitPunkten));
        oben += 6.5;
    }
    p.save();
    p.setPen(QPen(Qt::black, m.px(1)));
    // The closing rule and the Gesamt row follow the last drawn row and end at most at 266 mm,
    // above the footer box at 272 mm.
    p.drawLine(QPointF(m.mm(30), m.mm(oben + 0.5)), QPointF(m.mm(160), m.mm(oben + 0.5)));
    p.restore();
    oben += 1;
    p.setFont(schrift(11, true));
    text(p, m.rechteck(30, oben, 70, 7), kLinks, QStringLiteral("Gesamt"));
    text(p, m.rechteck(100, oben, 30, 7), kRechts, QString::number(schützen));
    text(p, m.rechteck(130, oben, 30, 7), kRechts, QString::number(mitPunkten));
}

void inhaltsseite(QPainter& p, const Maß& m, const Ergebnisbuch& b, int erster)
{
    p.setFont(schrift(20, true));
    text(p, m.rechteck(0, 2, kBreite, 10), kLinks, QStringLiteral("Inhalt"));
    p.setFont(schrift(10, true));
    // Column heads sit at 16 mm with a rule at 22.5 mm, just above the first entry at inhaltKopf
    // (24 mm).
    const double kopf = Buchmaß::inhaltKopf - 8;
    text(p, m.rechteck(0, kopf, 75, 6), kLinks, QStringLiteral("Schützenklasse"));
    text(p, m.rechteck(75, kopf, 70, 6), kLinks, QStringLiteral("Bogenklasse"));
    text(p, m.rechteck(140, kopf, 25, 6), kRechts, QStringLiteral("Schützen"));
    text(p, m.rechteck(165, kopf, 25, 6), kRechts, QStringLiteral("Seite"));
    linie(p, m, Buchmaß::inhaltKopf - 1.5, 2);

    // Takes at most inhaltJeSeite entries from erster, clamped to the list count on the last
    // contents page. This is the same count planeErgebnisbuch used to choose erster.
    const int letzter = std::min<int>(int(b.listen.size()), erster + Buchmaß::inhaltJeSeite());
    double oben = Buchmaß::inhaltKopf;
    p.setFont(schrift(12));
    for (int i = erster; i < letzter; ++i) {
        const Ergebnisbuch::Liste& l = b.listen[i];
        text(p, m.rechteck(0, oben, 75, Buchmaß::inhaltZeile), kLinks, l.klasse);
        text(p, m.rechteck(75, oben, 65, Buchmaß::inhaltZeile), kLinks, l.bogen);
        // The Schützen column is the number of lines in that list, one per archer.
        text(p, m.rechteck(140, oben, 25, Buchmaß::inhaltZeile), kRechts, QString::number(l.zeilen.size()));
        text(p, m.rechteck(165, oben, 25, Buchmaß::inhaltZeile), kRechts, QString::number(l.ersteSeite));
        oben += Buchmaß::inhaltZeile;
    }
    // With no lists, planeErgebnisbuch still makes one contents page, which shows this text in
    // place of entries.
    if (b.listen.isEmpty())
        text(p, m.rechteck(0, oben, kBreite, Buchmaß::inhaltZeile), kLinks, QStringLiteral("Noch keine Ergebnisse."));
}
} // namespace

void maleBuchseite(QPainter& p, double dpi, const Ergebnisbuch& b, int seite)
{
    const Maß m{dpi};
    // seite is 0-based in b.seiten. For a contents page s.liste is its first entry; for a list
    // page it is the list index, and s.teil is the part within that list.
    const Ergebnisbuch::Seite& s = b.seiten[seite];
    switch (s.art) {
    case Ergebnisbuch::Seite::Art::Titel:
        titelseite(p, m, b);
        break;
    case Ergebnisbuch::Seite::Art::Inhalt:
        inhaltsseite(p, m, b, s.liste);
        break;
    case Ergebnisbuch::Seite::Art::Liste: {
        const Ergebnisbuch::Liste& l = b.listen[s.liste];
        // Passes only this part's line indexes. s.teil == 0 marks the list's first page, where
        // teileSeiten reserved room for the title band.
        Listenmaler::seite(p, dpi, l.kopf, l.zeilen, l.seiten[s.teil], s.teil == 0);
        break;
    }
    }
    // Every page, the title page included, gets its 1-based number out of the book's total.
    fußzeile(p, m, seite + 1, b.seitenzahl());
}

Buchdruck druckeErgebnisbuch(QPagedPaintDevice& gerät, const Ergebnisbuch& b, const std::function<bool(int, int)>& weiter)
{
    // The layout is set before begin, so the painter starts on an A4 page with the margins the
    // millimetre geometry assumes.
    gerät.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(Listenmaß::rand, Listenmaß::rand, Listenmaß::rand, Listenmaß::rand),
                                    QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(&gerät))
        return Buchdruck::Fehler;
    // The device's vertical logical dpi, read once, scales the drawing of every page.
    const double dpi = gerät.logicalDpiY();
    for (int s = 0; s < b.seitenzahl(); ++s) {
        // weiter gets the 1-based page about to be drawn. On false, a printer job is aborted
        // rather than finished, the painter is ended and Abgebrochen is returned.
        if (weiter && !weiter(s + 1, b.seitenzahl())) {
            if (auto* drucker = dynamic_cast<QPrinter*>(&gerät))
                drucker->abort();
            p.end();
            return Buchdruck::Abgebrochen;
        }
        // begin already opened the first page, so a new page is started only between pages.
        if (s > 0)
            gerät.newPage();
        maleBuchseite(p, dpi, b, s);
    }
    // end can still fail after every page was drawn, and that is reported as Fehler.
    return p.end() ? Buchdruck::Fertig : Buchdruck::Fehler;
}
