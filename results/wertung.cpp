// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/wertung.h"

#include "core/cursor.h"

double berechneWertung(qint64 punkteGes, qint64 kill, qint64 körper)
{
    // Without points the rating is 0, whatever the hits. For example, 348 points, 12 kill and 5
    // body hits give 348 + 0.12 + 0.0005 = 348.1205.
    if (punkteGes == 0)
        return 0.0;
    // Summed in extended precision from left to right, then stored as a double.
    const long double w =
        static_cast<long double>(punkteGes) + static_cast<long double>(kill) / 100.0L + static_cast<long double>(körper) / 10000.0L;
    return static_cast<double>(w);
}

void wendeWertungAn(Cursor& s)
{
    const qint64 gesamt = s.zahl(QStringLiteral("Punkte1")) + s.zahl(QStringLiteral("Punkte2"));
    // A total of 0 is stored as NULL, and the rating then comes out 0.
    s.setze(QStringLiteral("PunkteGes"), gesamt == 0 ? QVariant() : QVariant(gesamt));
    s.setze(QStringLiteral("Wertung"), berechneWertung(gesamt, s.zahl(QStringLiteral("Kill")), s.zahl(QStringLiteral("Körper"))));
}

void ergebnisVorSpeichern(Cursor& s, int dauer)
{
    // Punkte2 is emptied before the total is computed, so a leftover second-day value never counts
    // in a one-day tournament.
    if (dauer == 1)
        s.setze(QStringLiteral("Punkte2"), QVariant());
    wendeWertungAn(s);
}
