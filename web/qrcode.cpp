#include "web/qrcode.h"

#include <zint.h>

#include <memory>

QImage qrCode(const QString& text, int modulPx)
{
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol || modulPx < 1)
        return {};
    symbol->symbology = BARCODE_QRCODE;
    symbol->input_mode = UNICODE_MODE;
    symbol->option_1 = 2; // error correction level M
    symbol->scale = 0.5f; // one bitmap pixel per module
    symbol->whitespace_width = 4;
    symbol->whitespace_height = 4;
    const QByteArray daten = text.toUtf8();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(daten.constData()), int(daten.size())) >= ZINT_ERROR)
        return {};
    if (ZBarcode_Buffer(symbol.get(), 0) >= ZINT_ERROR || !symbol->bitmap)
        return {};
    const int b = symbol->bitmap_width, h = symbol->bitmap_height;
    QImage bild(b, h, QImage::Format_RGB32);
    const unsigned char* p = symbol->bitmap;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < b; ++x, p += 3)
            bild.setPixel(x, y, qRgb(p[0], p[1], p[2]));
    return bild.scaled(b * modulPx, h * modulPx, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}
