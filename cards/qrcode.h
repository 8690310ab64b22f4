#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

class MmMaler;

// A QR code of a text (the links phones open), laid out by the barcode library. Dark
// modules as rectangles in module units; `module` is the side of the symbol in modules.
struct QrCode
{
    QVector<QRectF> felder;
    int module = 0;
    bool gültig() const { return module > 0; }
};
QrCode qrCode(const QString& text);

inline constexpr int QrRuhezone = 4; // quiet zone on each side, in modules

// Draws the code with its quiet zone into the square of side `seiteMm` at (links, oben).
void zeichneQrCode(MmMaler& maler, const QrCode& code, double links, double oben, double seiteMm);
