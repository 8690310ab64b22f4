// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/qrmodule.h"

#include <zint.h>

#include <memory>

// Has zint encode the UTF-8 bytes as a QR symbol with error correction M, no border, whitespace or
// human-readable text, at scale 1, then lays it out as vectors. Each vector rectangle is divided
// by the vector width per module to give module units. Any failure returns with module still 0, so
// gültig() is false.
QrModule qrModule(const QString& text)
{
    QrModule ergebnis;
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        return ergebnis;
    symbol->symbology = BARCODE_QRCODE;
    symbol->option_1 = 2; // error correction M: a creased or smudged card still reads
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    symbol->scale = 1;
    const QByteArray daten = text.toUtf8();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(daten.constData()), int(daten.size())) >= ZINT_ERROR)
        return ergebnis;
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector || symbol->width <= 0)
        return ergebnis;
    const zint_vector* v = symbol->vector;
    const double proModul = double(v->width) / symbol->width;
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
        ergebnis.felder.append(QRectF(r->x / proModul, r->y / proModul, r->width / proModul, r->height / proModul));
    ergebnis.module = symbol->width;
    return ergebnis;
}
