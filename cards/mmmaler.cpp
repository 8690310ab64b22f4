// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/mmmaler.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

// Both axes use the device's vertical logical dpi, and 96 is assumed without a device. At 300 dpi,
// 25.4 mm become 300 px.
MmMaler::MmMaler(QPainter& painter) : m_p(painter), m_dpi(painter.device() ? painter.device()->logicalDpiY() : 96) {}

QRectF MmMaler::px(const QRectF& mm) const
{
    return QRectF(px(mm.left()), px(mm.top()), px(mm.width()), px(mm.height()));
}

QFont MmMaler::schrift(double punkte, bool fett)
{
    // The sans-serif hint lets font matching pick a similar face where Arial is missing.
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(punkte);
    f.setBold(fett);
    return f;
}

void MmMaler::text(const QRectF& mm, const QString& text, const QFont& font, int flags)
{
    // Empty text returns before the painter's font and pen are changed.
    if (text.isEmpty())
        return;
    m_p.setFont(font);
    m_p.setPen(Qt::black);
    m_p.drawText(px(mm), flags, text);
}

double MmMaler::textBreite(const QString& text, const QFont& font) const
{
    QFontMetricsF fm(font, m_p.device());
    return fm.horizontalAdvance(text) * 25.4 / m_dpi;
}

void MmMaler::linie(double x1, double y1, double x2, double y2, double breiteMm)
{
    QPen stift(Qt::black);
    stift.setWidthF(px(breiteMm));
    stift.setCapStyle(Qt::SquareCap);
    m_p.setPen(stift);
    m_p.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void MmMaler::rahmen(const QRectF& mm, int kanten, double breiteMm)
{
    // Each edge moves inward by half the line width so the stroke lies inside the box, and square
    // caps then reach the corners. A 0.5 mm line on a box from 0 to 10 mm runs at 0.25 and 9.75
    // mm.
    const double h = breiteMm / 2;
    const double l = mm.left() + h, r = mm.right() - h, o = mm.top() + h, u = mm.bottom() - h;
    if (kanten & Oben)
        linie(l, o, r, o, breiteMm);
    if (kanten & Unten)
        linie(l, u, r, u, breiteMm);
    if (kanten & Links)
        linie(l, o, l, u, breiteMm);
    if (kanten & Rechts)
        linie(r, o, r, u, breiteMm);
}

void MmMaler::fülle(const QRectF& mm, const QColor& farbe)
{
    m_p.fillRect(px(mm), farbe);
}
