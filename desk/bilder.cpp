// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/bilder.h"

#include <QImageReader>
#include <QPixmap>
#include <QResource>

#include <cstring>

namespace Bilder {
void alsPng(QImageReader& leser)
{
    leser.setFormat("png");
    leser.setAutoDetectImageFormat(false);
}

QImage bild(const QString& pfad)
{
    QImageReader leser(pfad);
    alsPng(leser);
    return leser.read();
}

QIcon symbol(const QString& pfad)
{
    return QIcon(QPixmap::fromImage(bild(pfad)));
}

QImage rohbild(const QString& pfad)
{
    const QResource quelle(pfad);
    const QByteArray daten = quelle.uncompressedData();
    quint32 maße[2] = {0, 0};
    if (daten.size() < qsizetype(sizeof maße))
        return {};
    std::memcpy(maße, daten.constData(), sizeof maße);
    const qsizetype zeile = qsizetype(maße[0]) * 4;
    if (maße[0] == 0 || maße[0] > 10000 || maße[1] > 10000 || daten.size() != qsizetype(sizeof maße) + zeile * maße[1])
        return {};
    // An uncompressed resource stays where the program file is mapped, for the program's whole
    // run: the picture is read from there instead of a copy (its rows must be 4-byte aligned).
    const uchar* pixel = reinterpret_cast<const uchar*>(quelle.data()) + sizeof maße;
    if (quelle.compressionAlgorithm() == QResource::NoCompression && reinterpret_cast<quintptr>(pixel) % 4 == 0)
        return QImage(pixel, int(maße[0]), int(maße[1]), zeile, QImage::Format_RGB32);
    QImage bild{int(maße[0]), int(maße[1]), QImage::Format_RGB32};
    for (int y = 0; y < bild.height(); ++y)
        std::memcpy(bild.scanLine(y), daten.constData() + sizeof maße + zeile * y, size_t(zeile));
    return bild;
}
} // namespace Bilder
