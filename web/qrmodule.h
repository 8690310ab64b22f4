// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

// A QR code of a text (UTF-8, error correction M), laid out by the barcode library: the
// dark modules as rectangles in module units, `module` the side of the symbol in modules
// (without quiet zone). Screens and prints draw it at their own scale.
struct QrModule
{
    QVector<QRectF> felder;
    int module = 0;
    bool gültig() const { return module > 0; }
};
QrModule qrModule(const QString& text);

inline constexpr int QrRuhezone = 4; // quiet zone on each side, in modules
