// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QPagedPaintDevice;
class QPainter;
struct Ergebnisbuch;

// How a print run of the result book ended.
enum class Buchdruck { Fertig, Abgebrochen, Fehler };

// Draws one page (0-based) of the book: title page, contents or a list page, each with
// its page number at the bottom.
void maleBuchseite(QPainter& p, double dpi, const Ergebnisbuch& buch, int seite);

// Prints every page on the device (A4 portrait, 10 mm margins). weiter(seite, von) runs
// before each page (1-based) and stops the run by returning false. Fehler when the device
// refused to start (printer gone, file not writable).
Buchdruck druckeErgebnisbuch(QPagedPaintDevice& gerät, const Ergebnisbuch& buch, const std::function<bool(int, int)>& weiter = {});
