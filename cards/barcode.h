// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

class MmMaler;

// Code 39 bars of a text (without the asterisks: the code adds its start and stop
// characters), laid out by the barcode library. Units are modules horizontally and the
// full bar height as 1.0 vertically.
struct Code39
{
    QVector<QRectF> balken;
    double module = 0; // width of the whole symbol in modules
    bool gültig() const { return module > 0; }
};
Code39 code39(const QString& text);

inline constexpr int Code39Ruhezone = 10; // quiet zone on each side, in modules

// The module width in mm that fits the code with its quiet zones into frei mm, when lücke mm
// before the left edge are already free of ink; at most höchstens.
double code39Modul(const Code39& code, double frei, double lücke, double höchstens);

// Draws the code on a white ground from (links, oben) mm, höhe mm high, each module modulMm
// wide. The quiet zone before the bars counts the lücke mm left of links that the layout
// keeps free; the one after them is drawn in full.
void zeichneCode39(MmMaler& maler, const Code39& code, double links, double oben, double höhe, double modulMm, double lücke);
