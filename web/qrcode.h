// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// A QR code of the text (UTF-8) drawn by the barcode library: black modules on white with
// the quiet zone of four modules, each module modulPx pixels square. A null image when the
// text cannot be encoded.
QImage qrCode(const QString& text, int modulPx);
