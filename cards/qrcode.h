// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "web/qrmodule.h"

class MmMaler;

// Draws a QR code with its quiet zone into the square of side `seiteMm` at (links, oben).
void zeichneQrCode(MmMaler& maler, const QrModule& code, double links, double oben, double seiteMm);
