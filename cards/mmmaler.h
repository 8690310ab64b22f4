// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Draws on any paint device in millimetres from the page's top left corner. Fonts keep
// their point sizes (the device's resolution turns them into pixels), so the painter
// itself is never scaled.
class MmMaler
{
public:
    explicit MmMaler(QPainter& painter);

    enum Kante { Oben = 1, Unten = 2, Links = 4, Rechts = 8, Alle = 15 };

    double px(double mm) const { return mm * m_dpi / 25.4; }
    QRectF px(const QRectF& mm) const;
    QPainter& painter() { return m_p; }

    static QFont schrift(double punkte, bool fett = false);

    // Text in a box; flags are Qt alignment flags.
    void text(const QRectF& mm, const QString& text, const QFont& font, int flags);
    // Width of a text in mm.
    double textBreite(const QString& text, const QFont& font) const;
    void linie(double x1, double y1, double x2, double y2, double breiteMm);
    // Frame lines on the chosen edges, drawn inside the box.
    void rahmen(const QRectF& mm, int kanten, double breiteMm);
    void fülle(const QRectF& mm, const QColor& farbe);

private:
    QPainter& m_p;
    double m_dpi;
};

// Line widths of the layouts: a 1 px line and a 2 px line of the screen layout.
inline constexpr double DünneLinie = 0.25;
inline constexpr double DickeLinie = 0.5;
