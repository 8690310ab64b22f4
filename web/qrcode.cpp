// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/qrcode.h"

#include "web/qrmodule.h"

#include <QPainter>

// Draws the module rectangles from qrModule onto a white square whose side is (modules + 2·4) ×
// modulPx, e.g. 21 modules at 3 px give 87 px; returns a null image when encoding fails or modulPx
// < 1.
QImage qrCode(const QString& text, int modulPx)
{
    const QrModule code = qrModule(text);
    if (!code.gültig() || modulPx < 1)
        return {};
    const int seite = (code.module + 2 * QrRuhezone) * modulPx;
    QImage bild(seite, seite, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.scale(modulPx, modulPx);
    p.translate(QrRuhezone, QrRuhezone);
    for (const QRectF& f : code.felder)
        p.fillRect(f, Qt::black);
    return bild;
}
