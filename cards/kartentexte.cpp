// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/kartentexte.h"

namespace Kartentexte {

QString gruppenText(const QString& gruppe, const Parcoursnamen& p, bool ohneNamen)
{
    // Empty, non-numeric, zero or negative group text yields an empty string, as does ohneNamen.
    const int n = gruppe.trimmed().toInt();
    if (ohneNamen || n <= 0)
        return QString();
    // On two courses, the number picks the course: with zieleP1 28, group 30 reads nameP2 followed
    // by " (Scheibe: 30)".
    if (p.parcours == 2)
        return (n > p.zieleP1 ? p.nameP2 : p.nameP1) + QStringLiteral(" (Scheibe: ") + QString::number(n) + QLatin1Char(')');
    // On a single course, the trimmed original text is used rather than the parsed number.
    return QStringLiteral("Gruppe: ") + gruppe.trimmed();
}

QString übersichtGruppe(int gruppe, const Parcoursnamen& p)
{
    if (p.parcours == 2)
        return (gruppe > p.zieleP1 ? p.nameP2 : p.nameP1) + QStringLiteral(" / Scheibe ") + QString::number(gruppe);
    // The display mask "Gruppe  ##": two blanks, the number without padding.
    return QStringLiteral("Gruppe  ") + QString::number(gruppe);
}

QString wochentag(const QDate& datum)
{
    static const char* const tage[] = {"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."};
    const int t = datum.dayOfWeek();
    // QDate numbers Monday 1 to Sunday 7; an invalid date gives 0 and so an empty day name.
    return t >= 1 && t <= 7 ? QString::fromLatin1(tage[t - 1]) : QString();
}

QString stand(const QDate& datum, const QString& kurzesDatum)
{
    return QStringLiteral("Stand: ") + wochentag(datum) + QLatin1Char(' ') + kurzesDatum;
}

QString kartenName(const QString& name, const QString& bogen, bool clubModus)
{
    return clubModus ? name + QStringLiteral(" (") + bogen + QLatin1Char(')') : name;
}

QString gedruckterName(const QString& text, bool ohneNamen, bool hatSchütze)
{
    // In club mode, kartenName with an empty name and bow gives " ()", which trims to "()" and is
    // treated as no name.
    if (ohneNamen || !hatSchütze || text.trimmed() == QLatin1String("()"))
        return QString();
    return text;
}

QString barcodeText(qint64 id)
{
    // The printed form wraps the content in Code 39's asterisks: id 42 gives *$42* here and $42
    // from barcodeInhalt.
    return QStringLiteral("*$") + QString::number(id) + QLatin1Char('*');
}

QString barcodeInhalt(qint64 id)
{
    return QStringLiteral("$") + QString::number(id);
}

QString tagesFilter(int tag)
{
    // Any day other than 2 falls back to 1; AnwTage 12 marks archers present on both days.
    return QStringLiteral("((AnwTage=%1) or (AnwTage=12))").arg(tag == 2 ? 2 : 1);
}

QString übersichtFilter(int tag)
{
    return QStringLiteral("(Gruppe <> 0) and ((AnwTage=%1) or (AnwTage=12))").arg(tag == 2 ? 2 : 1);
}

QString gruppenlistenFilter(int tag)
{
    return QStringLiteral("(AnwTage=%1 or AnwTage=12)").arg(tag == 2 ? 2 : 1);
}

int gruppeAmTag(int gruppeTag1, int tag, int zieleP1)
{
    // On day 2, a group moves to the other course: with zieleP1 28, group 5 becomes 33 and 33
    // becomes 5; day 1 and groups of 0 or below stay as they are.
    if (tag != 2 || gruppeTag1 <= 0)
        return gruppeTag1;
    return gruppeTag1 > zieleP1 ? gruppeTag1 - zieleP1 : gruppeTag1 + zieleP1;
}

int parcoursVon(int gruppe, int zieleP1)
{
    // Groups up to zieleP1 belong to course 1, every group above it to course 2.
    return gruppe > zieleP1 ? 2 : 1;
}
} // namespace Kartentexte
