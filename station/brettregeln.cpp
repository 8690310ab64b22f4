// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/brettregeln.h"

#include <algorithm>

namespace Brettregeln {

int bretterFür(int anzahlGruppen)
{
    // Clamps the count into 0..MaxBretter: 250 gives 200, -3 gives 0.
    return std::clamp(anzahlGruppen, 0, MaxBretter);
}

bool istParcours2(int gruppe, int anzahlParcours, int zieleP1)
{
    // With one course every group is course 1; with two courses and zieleP1 = 10, group 11 is
    // course 2 and group 10 is course 1.
    return anzahlParcours >= 2 && gruppe > zieleP1;
}

Farbe labelFarbe(int gruppe, int anzahlParcours, int zieleP1)
{
    constexpr Farbe aqua{0, 255, 255};
    constexpr Farbe himmelblau{166, 202, 240};
    return istParcours2(gruppe, anzahlParcours, zieleP1) ? aqua : himmelblau;
}

QString beschriftung(int gruppe, int anzahl, int anzahlParcours, int zieleP1)
{
    QString text = QStringLiteral("Scheibe ") + QString::number(gruppe);
    if (anzahlParcours > 1)
        text = (gruppe > zieleP1 ? QStringLiteral("P2 ") : QStringLiteral("P1 ")) + text;
    if (anzahl > 0)
        text += QStringLiteral(" (") + QString::number(anzahl) + QLatin1Char(')');
    return text;
}

Farbe schriftfarbe(int anzahl)
{
    if (anzahl >= 7)
        return {255, 0, 0};
    if (anzahl == 6)
        return {255, 255, 0};
    return {0, 0, 0};
}

int bretterProZeile(int breite)
{
    // Keeps a 30-pixel margin: width 560 gives (560 - 30) / 170 = 3 boards; any width below 200
    // gives 0.
    return std::max(0, (breite - 30) / ListenBreite);
}

QPoint listenPosition(int index, int bretterProZeile, int anzahlBretter)
{
    // With 0 per row, every board goes into one row; the max with 1 keeps the divisor above zero
    // when there are no boards.
    const int k = bretterProZeile > 0 ? bretterProZeile : std::max(1, anzahlBretter);
    const int spalte = index % k;
    const int zeile = index / k;
    // Index 4 with k = 3 lands in column 1, row 1: x = 1 * 173 + 4 = 177, y = 1 * 174 + 24 = 198.
    return {spalte * (ListenBreite + Spaltenabstand) + 4, zeile * (ListenHöhe + Zeilenabstand) + Zeilenabstand};
}

std::optional<int> zielgruppe(const QString& listenName)
{
    const int g = listenName.indexOf(QLatin1Char('G'), 0, Qt::CaseInsensitive);
    if (g < 0)
        return std::nullopt;
    // The G may stand anywhere and either case counts, so "g3" and "3G" both give 3, while "GG"
    // leaves "G" and gives nothing.
    const QString rest = QString(listenName).remove(g, 1);
    if (rest.isEmpty())
        return 0;
    bool ok = false;
    const int gruppe = rest.toInt(&ok);
    // A zero or negative number is rejected, so "G0" gives nothing; only a bare "G" stands for no
    // group.
    if (!ok || gruppe < 1)
        return std::nullopt;
    return gruppe;
}

TNetzwerkRecord gruppenwechsel(int id, const QString& name, int gruppe, int anzahlParcours, int zieleP1)
{
    int parcours = 0;
    // Group 0 gets course 0; otherwise one course always means course 1.
    if (gruppe > 0)
        parcours = anzahlParcours < 2 ? 1 : (gruppe > zieleP1 ? 2 : 1);
    return TNetzwerkRecord::gruppenwechsel(name, id, gruppe, parcours);
}

QString fenstertitel(const QString& turnierName, int anzahlParcours)
{
    const QString titel = QStringLiteral("Kolventa [") + turnierName + QLatin1Char(']');
    if (anzahlParcours == 2)
        return titel + QStringLiteral(" (P1 = Parcours1, P2 = Parcours 2)");
    return titel;
}
} // namespace Brettregeln
