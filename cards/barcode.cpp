// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/barcode.h"

#include "cards/mmmaler.h"

#include <QColor>

#include <zint.h>

#include <algorithm>
#include <memory>

// Returns an invalid Code39 (module 0) when the library cannot create, encode or lay out the
// symbol, so callers must check gültig() before using it.
Code39 code39(const QString& text)
{
    Code39 ergebnis;
    // The custom deleter frees the symbol on every early return as well.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        return ergebnis;
    symbol->symbology = BARCODE_CODE39;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->border_width = 0;
    symbol->height = 50;
    symbol->scale = 1;
    const QByteArray daten = text.toLatin1();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(daten.constData()), int(daten.size())) >= ZINT_ERROR)
        return ergebnis;
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector || symbol->width <= 0)
        return ergebnis;
    const zint_vector* v = symbol->vector;
    // The vector output uses its own unit; the symbol's width in modules relates the two.
    const double proModul = double(v->width) / symbol->width;
    // Dividing by the vector height maps a full-height bar to 0..1; a height of 0 falls back to 1
    // to avoid dividing by zero.
    const double höhe = v->height > 0 ? double(v->height) : 1.0;
    // Example: a vector 260 units wide for 130 modules gives proModul 2, so a rectangle at x 20
    // with width 2 becomes module 10, one module wide.
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
        ergebnis.balken.append(QRectF(r->x / proModul, r->y / höhe, r->width / proModul, r->height / höhe));
    ergebnis.module = symbol->width;
    return ergebnis;
}

double code39Modul(const Code39& code, double frei, double lücke, double höchstens)
{
    if (!code.gültig() || frei <= 0)
        return 0;
    // First try: the left quiet zone lies entirely inside the free gap, so only the right zone has
    // to fit in frei.
    const double ohneVorlauf = frei / (code.module + Code39Ruhezone);
    if (Code39Ruhezone * ohneVorlauf <= lücke)
        return std::min(höchstens, ohneVorlauf);
    // Otherwise both zones count and the gap covers part of one. Example: 130 modules, frei 50,
    // lücke 2 first gives 50 / 140 ≈ 0.357 mm, but its 3.57 mm zone exceeds 2, so the result is 52
    // / 150 ≈ 0.347 mm.
    return std::min(höchstens, (frei + lücke) / (code.module + 2 * Code39Ruhezone));
}

void zeichneCode39(MmMaler& maler, const Code39& code, double links, double oben, double höhe, double modulMm, double lücke)
{
    if (!code.gültig() || modulMm <= 0)
        return;
    const double ruhe = Code39Ruhezone * modulMm;
    // The bars start after the part of the left quiet zone that the gap does not already cover;
    // the white ground spans that part, the bars and the whole right zone.
    const double start = links + std::max(0.0, ruhe - lücke);
    maler.fülle(QRectF(links, oben, start - links + code.module * modulMm + ruhe, höhe), QColor(Qt::white));
    for (const QRectF& b : code.balken)
        maler.fülle(QRectF(start + b.x() * modulMm, oben + b.y() * höhe, b.width() * modulMm, b.height() * höhe), QColor(Qt::black));
}
