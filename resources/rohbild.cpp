// SPDX-License-Identifier: GPL-3.0-or-later
// Writes an opaque picture as raw pixels: its width and height, then its rows as
// QImage::Format_RGB32 lies in memory, all in the byte order of the machine that builds
// (which is the one the program runs on). Such a picture is on screen without decoding.
//
//   vendrel_rohbild <picture> <output>
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "Aufruf: vendrel_rohbild <Bild> <Ausgabe>\n");
        return 2;
    }
    const QString quelle = QString::fromLocal8Bit(argv[1]);
    QImage bild(quelle);
    if (bild.isNull() || bild.hasAlphaChannel()) {
        std::fprintf(stderr, "%s: kein deckendes Bild\n", argv[1]);
        return 1;
    }
    bild = bild.convertToFormat(QImage::Format_RGB32);
    QFile aus(QString::fromLocal8Bit(argv[2]));
    if (!aus.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(aus.errorString()));
        return 1;
    }
    const quint32 maße[2] = {quint32(bild.width()), quint32(bild.height())};
    aus.write(reinterpret_cast<const char*>(maße), sizeof maße);
    for (int y = 0; y < bild.height(); ++y)
        aus.write(reinterpret_cast<const char*>(bild.constScanLine(y)), qint64(bild.width()) * 4);
    return aus.flush() ? 0 : 1;
}
