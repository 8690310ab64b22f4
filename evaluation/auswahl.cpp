// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/auswahl.h"

#include <QStringList>

namespace {
// An empty entry and "Alle" both mean that no condition is added.
bool gewählt(const QString& eintrag)
{
    return !eintrag.isEmpty() && eintrag != kAlle;
}
} // namespace

// Example: ("U18", "Alle") gives "\"Klasse\" = ?" with werte ["U18"]. Both chosen gives the two
// terms joined by " AND ", with werte in placeholder order. Neither chosen gives an empty
// expression.
Auswahlfilter klassenFilter(const QString& klasse, const QString& bogen)
{
    Auswahlfilter f;
    QStringList teile;
    if (gewählt(klasse)) {
        teile << QStringLiteral("\"Klasse\" = ?");
        f.werte << klasse;
    }
    if (gewählt(bogen)) {
        teile << QStringLiteral("\"Bogen\" = ?");
        f.werte << bogen;
    }
    f.ausdruck = teile.join(QStringLiteral(" AND "));
    return f;
}

Auswahlfilter schonerFilter(int dauer)
{
    // Only a dauer of exactly 2 checks both days. Any other value checks day 1 alone.
    if (dauer == 2)
        return {QStringLiteral("(\"Punkte1\" > 1) AND (\"Punkte2\" > 1)"), {}};
    return {QStringLiteral("\"Punkte1\" > 1"), {}};
}

QString klassenZeile(const QString& klasse, const QString& bogen)
{
    // Example: ("Herren", "") gives "Herren", because the trailing blanks are trimmed.
    return QString(klasse + QStringLiteral("    ") + bogen).trimmed();
}

QString auswertungsTitel(bool vorschau, const QString& inhalt)
{
    // Example: (true, "U18 Compound") gives "Vorschau (U18 Compound)".
    return (vorschau ? QStringLiteral("Vorschau (") : QStringLiteral("Auswertung (")) + inhalt + QLatin1Char(')');
}
