// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/listenmaler.h"

#include <QPainter>

namespace Listenmaler {

QFont schrift(double pt, bool fett)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pt);
    f.setBold(fett);
    return f;
}

void text(QPainter& p, const QRectF& r, int ausrichtung, const QString& t)
{
    p.save();
    // The clip is the field's width but three times its height, reaching one field height above
    // and below. Only text running past the left or right edge is cut, while TextDontClip stops
    // drawText from clipping to r itself.
    p.setClipRect(QRectF(r.left(), r.top() - r.height(), r.width(), 3 * r.height()));
    p.drawText(r, ausrichtung | Qt::TextSingleLine | Qt::TextDontClip, t);
    p.restore();
}

// Coordinates are in millimetres from the top left of the printable area. At 300 dpi the 2 px
// frame pen becomes 2 * 300 / 96 = 6.25 device units.
void titel(QPainter& p, double dpi, const Listenkopf& kopf)
{
    const Maß m{dpi};
    const double breite = Listenmaß::bandBreite;
    p.save();
    p.setPen(QPen(Qt::black, m.px(2)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m.rechteck(0, 0, breite, Listenmaß::titelHöhe));
    // A separator under the class line at 24.1 mm, running from 0.3 mm to 189.5 mm.
    p.drawLine(QPointF(m.mm(0.3), m.mm(24.1)), QPointF(m.mm(0.3 + 189.2), m.mm(24.1)));
    p.restore();

    p.setFont(schrift(20, true));
    text(p, m.rechteck(0, 2.1, breite, 8.0), Qt::AlignHCenter | Qt::AlignTop, kopf.überschrift);
    p.setFont(schrift(10));
    text(p, m.rechteck(0, 10.3, breite, 5.5), Qt::AlignHCenter | Qt::AlignTop, kopf.verein);
    p.setFont(schrift(14));
    text(p, m.rechteck(0, 16.4, breite, 7.0), Qt::AlignHCenter | Qt::AlignTop, kopf.klassen);

    p.setFont(schrift(10));
    const int links = Qt::AlignLeft | Qt::AlignTop;
    // The place and kill headings appear only when the list shows places. The name, club, day and
    // points headings are always drawn.
    if (kopf.platzUndKill)
        text(p, m.rechteck(4.2, 28.8, 12, 5), links, QStringLiteral("Platz"));
    text(p, m.rechteck(14.0, 28.8, 60, 5), links, QStringLiteral("Name"));
    text(p, m.rechteck(76.2, 28.8, 50, 5), links, QStringLiteral("Verein"));
    text(p, m.rechteck(132.6, 28.8, 14, 5), links, QStringLiteral("1. Tag"));
    text(p, m.rechteck(147.4, 28.8, 14, 5), links, QStringLiteral("2. Tag"));
    text(p, m.rechteck(161.9, 28.8, 17, 5), links, QStringLiteral("Punkte"));
    if (kopf.platzUndKill)
        text(p, m.rechteck(179.9, 28.8, 10, 5), links, QStringLiteral("Kill"));
}

void zeile(QPainter& p, double dpi, double oben, const Listenkopf& kopf, const Listenzeile& z)
{
    const Maß m{dpi};
    // Band height comes from the row's own pixel height, so rows of different size stack
    // correctly. Every text field uses the band's top and height and is centred vertically.
    const double höhe = pixelZuMm(z.bandPx);
    p.save();
    p.setPen(QPen(Qt::black, m.px(1)));
    p.drawRect(m.rechteck(0, oben, Listenmaß::bandBreite, höhe));
    p.restore();

    const QFont normal = schrift(z.schriftPt);
    // hervor is bold only when the row asks for it. Place, name and points use it; club, days and
    // kill use the normal font.
    const QFont hervor = schrift(z.schriftPt, z.fett);
    const int mitte = Qt::AlignCenter;
    const int links = Qt::AlignLeft | Qt::AlignVCenter;
    if (kopf.platzUndKill) {
        p.setFont(hervor);
        text(p, m.rechteck(4.2, oben, 8.2, höhe), mitte, z.platz);
    }
    p.setFont(hervor);
    text(p, m.rechteck(14.0, oben, 60.6, höhe), links, z.name);
    p.setFont(normal);
    text(p, m.rechteck(76.2, oben, 53.2, höhe), links, z.verein);
    // Day values are drawn only when the head says so, although titel draws the day headings in
    // every case.
    if (kopf.tage) {
        text(p, m.rechteck(132.6, oben, 11.9, höhe), mitte, z.tag1);
        text(p, m.rechteck(147.4, oben, 11.9, höhe), mitte, z.tag2);
    }
    p.setFont(hervor);
    text(p, m.rechteck(161.9, oben, 14.55, höhe), mitte, z.punkte);
    if (kopf.platzUndKill) {
        p.setFont(normal);
        text(p, m.rechteck(179.65, oben, 5.8, höhe), mitte, z.kill);
    }
}

// Bands start at 0 mm, or at titelHöhe when the title is drawn. Each selected row's band height is
// then added, so the next row starts below it. auswahl holds positions into zeilen, and an empty
// auswahl draws at most the title.
void seite(QPainter& p, double dpi, const Listenkopf& kopf, const QVector<Listenzeile>& zeilen, const QVector<int>& auswahl, bool mitTitel)
{
    double oben = 0.0;
    if (mitTitel) {
        titel(p, dpi, kopf);
        oben = Listenmaß::titelHöhe;
    }
    for (int i : auswahl) {
        zeile(p, dpi, oben, kopf, zeilen[i]);
        oben += pixelZuMm(zeilen[i].bandPx);
    }
}
} // namespace Listenmaler
