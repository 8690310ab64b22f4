// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/datenbank.h"
#include "desk/dialoge.h"

#include <QString>

class QWidget;

// Runs a handler of a window; a database error ends it with its German message, the open
// transactions rolled back, instead of escaping into the event loop.
template <typename F> void sicher(QWidget* fenster, F handler)
{
    try {
        handler();
    } catch (const DatenbankFehler& e) {
        Datenbank::alleZurückrollen();
        Dialoge::fehler(fenster, e.meldung());
    }
}

// A key text that starts the grids' first-letter search: one letter, umlauts and ß included.
inline bool istSuchbuchstabe(const QString& t)
{
    if (t.size() != 1)
        return false;
    const QChar c = t.at(0);
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           QStringLiteral("ÄÖÜäöüß").contains(c);
}
