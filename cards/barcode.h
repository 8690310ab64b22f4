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

// Draws the code on a white ground from (links, oben) mm, höhe mm high, each module modulMm
// wide; the ground holds quiet zones of ten modules on both sides of the bars.
inline constexpr int Code39Ruhezone = 10;
void zeichneCode39(MmMaler& maler, const Code39& code, double links, double oben, double höhe, double modulMm);
