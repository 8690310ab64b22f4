// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/fehlendekarten.h"

#include "core/cursor.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <map>

// Groups count through both courses: with zieleP1 10, group 3 is ziele1[2] and group 12 is
// ziele2[1]. value() gives an empty name for an index past the list.
QString Zielnamen::von(int g) const
{
    if (g <= 0)
        return {};
    if (g <= zieleP1)
        return ziele1.value(g - 1);
    return ziele2.value(g - zieleP1 - 1);
}

namespace {
// Present on the day and no points for it yet.
bool karteOffen(const QVariant& anwTage, const QVariant& punkte, int tag)
{
    const int anw = int(anwTage.toLongLong());
    // Null points read as 0, so empty and 0 both count as open; AnwTage 12 is open on either day.
    return (anw == tag || anw == 12) && punkte.toLongLong() == 0;
}

QString punktefeld(int tag)
{
    return tag == 2 ? QStringLiteral("Punkte2") : QStringLiteral("Punkte1");
}
} // namespace

int offeneKarten(const Cursor& s, int tag)
{
    // Field numbers are looked up once, then rows are read by position, so the cursor's current
    // record does not move.
    const int anw = s.feldNummer(QStringLiteral("AnwTage")), punkte = s.feldNummer(punktefeld(tag));
    int n = 0;
    for (int i = 0; i < s.anzahl(); ++i)
        n += karteOffen(s.wertIn(i, anw), s.wertIn(i, punkte), tag);
    return n;
}

FehlendeKarten fehlendeKarten(Cursor& s, int tag, const Zielnamen& ziele)
{
    FehlendeKarten k;
    k.tag = tag;
    const QString punkte = punktefeld(tag);
    // Filter and index are dropped before the reload, so every archer of the table counts whatever
    // view the window had, and the cursor is left that way.
    s.setzeGefiltert(false);
    s.setzeIndex(QString());
    s.aktualisieren();
    std::map<int, QStringList> gruppen;
    for (s.erster(); !s.eof(); s.nächster()) {
        if (!karteOffen(s.wert(QStringLiteral("AnwTage")), s.wert(punkte), tag))
            continue;
        int g = int(s.zahl(QStringLiteral("Gruppe")));
        // Groups outside 1 to zieleGes are listed with the archers without a group.
        if (g < 0 || g > ziele.zieleGes)
            g = 0;
        gruppen[g] << s.text(QStringLiteral("Name"));
    }
    // The status bar's counter is the same rule over the same rows.
    k.anzahl = offeneKarten(s, tag);
    QCollator sortierung(QLocale(QLocale::German, QLocale::Germany));
    sortierung.setCaseSensitivity(Qt::CaseInsensitive);
    // namen is taken by value, so sorting does not change the map.
    const auto ordne = [&](int g, QStringList namen) {
        std::sort(namen.begin(), namen.end(), [&](const QString& a, const QString& b) { return sortierung.compare(a, b) < 0; });
        k.gruppen.append({g, ziele.von(g), namen});
    };
    // std::map walks the groups in ascending order; group 0 is skipped here so that it comes last.
    for (const auto& [g, namen] : gruppen)
        if (g > 0)
            ordne(g, namen);
    if (gruppen.count(0))
        ordne(0, gruppen[0]);
    return k;
}

QString fehlendeKartenTitel(const FehlendeKarten& k, bool zweiTage)
{
    return QStringLiteral("Fehlende Karten") + (zweiTage ? QStringLiteral(" Tag ") + QString::number(k.tag) : QString()) +
           QStringLiteral(": ") + QString::number(k.anzahl);
}

QString offeneKartenText(int anzahl)
{
    return anzahl == 1 ? QStringLiteral("Noch 1 Karte offen")
                       : QStringLiteral("Noch ") + QString::number(anzahl) + QStringLiteral(" Karten offen");
}
