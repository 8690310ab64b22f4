// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "evaluation/ergebnisliste.h"

#include <memory>

class Cursor;
class Datenbank;
class QPagedPaintDevice;

// The result list: points overview, class evaluation or target-saver list, drawn on A4
// portrait pages in millimetres with a title band on page 1 and one band per archer.
// Reads its own cursor on the archer table; the evaluation window gives it the filter and
// index of the grid.
class TAuswertungRPT
{
public:
    explicit TAuswertungRPT(Datenbank& db);
    ~TAuswertungRPT();
    TAuswertungRPT(const TAuswertungRPT&) = delete;
    TAuswertungRPT& operator=(const TAuswertungRPT&) = delete;

    Cursor& Schütze() { return *m_schütze; }
    Listenkopf kopf;
    QString titel = QStringLiteral("Ergebnisse"); // document title of a print run

    // Number of pages the list takes (within kopf.seitenBis).
    int seitenzahl() const;

    // Draws every page on the device (a printer, the preview's printer or a PDF writer).
    // Sets A4 portrait with 10 mm margins first.
    // False when the device refused to start (printer gone, file not writable).
    bool male(QPagedPaintDevice& gerät) const;

private:
    std::unique_ptr<Cursor> m_schütze;
};
