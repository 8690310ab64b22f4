// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "evaluation/ergebnisliste.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

// Drawing of the result list in millimetres on any paint device; the evaluation window's
// report and the result book draw their list pages with it.
namespace Listenmaler {

QFont schrift(double pt, bool fett = false);

// Device units for millimetres and screen pixels (96 per inch) at the device's resolution.
struct Maß
{
    double dpi;
    double mm(double wert) const { return wert * dpi / 25.4; }
    double px(double wert) const { return wert * dpi / 96.0; }
    QRectF rechteck(double links, double oben, double breite, double höhe) const { return {mm(links), mm(oben), mm(breite), mm(höhe)}; }
};

// Text in a field: cut at the field's left and right edge like a report label, never at
// its top or bottom (descenders of a large heading reach below the box).
void text(QPainter& p, const QRectF& r, int ausrichtung, const QString& t);

// The title band at the top of the printable area (heading, organiser, class line,
// column headings).
void titel(QPainter& p, double dpi, const Listenkopf& kopf);
// One archer's band at oben mm below the top of the printable area.
void zeile(QPainter& p, double dpi, double oben, const Listenkopf& kopf, const Listenzeile& z);
// One page of a list: the title band on the list's first page, then the page's bands.
void seite(QPainter& p, double dpi, const Listenkopf& kopf, const QVector<Listenzeile>& zeilen, const QVector<int>& auswahl, bool mitTitel);
} // namespace Listenmaler
