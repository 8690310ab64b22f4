// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

class QImageReader;

// The pictures carried inside the program (":/bilder/..."): PNG files, and the splash picture
// as raw pixels.
namespace Bilder {
// Makes the reader take the file as PNG. Left to guess, it first asks every installed image
// plugin whether it knows the file, and loads each of them to do so.
void alsPng(QImageReader& leser);
QImage bild(const QString& pfad);
QIcon symbol(const QString& pfad);
// A picture written by vendrel_rohbild (resources/rohbild.cpp); a null image when the
// resource is missing or not such a picture. From an uncompressed resource the image reads
// the resource's own memory: the resource must stay registered while the image is used
// (the ones built into the program always are).
QImage rohbild(const QString& pfad);
} // namespace Bilder
