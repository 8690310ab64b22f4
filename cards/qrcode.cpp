// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/qrcode.h"

#include "cards/mmmaler.h"

#include <QColor>

void zeichneQrCode(MmMaler& maler, const QrModule& code, double links, double oben, double seiteMm)
{
    if (!code.gültig() || seiteMm <= 0)
        return;
    // One module is the side divided by the module count plus the quiet zone on both sides. The
    // white fill covers that zone, and each black field is scaled from modules to mm, offset by
    // it.
    const double modul = seiteMm / (code.module + 2 * QrRuhezone);
    maler.fülle(QRectF(links, oben, seiteMm, seiteMm), QColor(Qt::white));
    const double x0 = links + QrRuhezone * modul;
    const double y0 = oben + QrRuhezone * modul;
    for (const QRectF& f : code.felder)
        maler.fülle(QRectF(x0 + f.x() * modul, y0 + f.y() * modul, f.width() * modul, f.height() * modul), QColor(Qt::black));
}
