// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

class Cursor;

// What the result list prints, independent of the paint device: one line per archer with
// its texts, font size and band height, and the split into pages.

struct Listenkopf
{
    QString überschrift;       // "Ergebnis ..." / "Punkteübersicht ..." / "Scheibenschoner ..."
    QString verein;            // organiser
    QString klassen;           // class line, empty outside a class evaluation
    bool platzUndKill = false; // place and kill columns: class evaluation only
    bool tage = true;          // day fields: two-day tournaments only
    int seitenBis = 0;         // last page printed, 0 = all pages
};

struct Listenzeile
{
    QString platz, name, verein, tag1, tag2, punkte, kill;
    int schriftPt = 12; // every field of the line
    bool fett = false;  // place, name and total bold
    int bandPx = 27;    // band height in screen pixels (96 per inch)
};

// Name as the list shows it for the cursor's index: "ByName" adds the bow class,
// "BySchoner" the class, any other index (the class evaluation) prints the name alone.
QString listenName(const QString& index, const QString& name, const QString& bogen, const QString& klasse);

// An archer's values as the list reads them; empty values stay empty.
struct Listenwerte
{
    QString name, verein, bogen, klasse;
    QVariant tag1, tag2, gesamt, kill, platz;
};

// One line of the list for the index the archers are sorted by. Places print only with
// platzUndKill: "-" without points; places 1-3 in 14 pt with bold place, name and total in
// 30-pixel bands, from 4 on 12 pt regular in 27-pixel bands. Day and kill fields stay
// empty without points.
Listenzeile listenzeile(const Listenkopf& kopf, const QString& index, const Listenwerte& w);

// Lines for every record of the cursor's selection in its order (the cursor does not move).
QVector<Listenzeile> leseListenzeilen(const Cursor& schütze, const Listenkopf& kopf);

// Page geometry in millimetres: A4 portrait with 10 mm margins.
namespace Listenmaß {
inline constexpr double seiteBreite = 210.0, seiteHöhe = 297.0, rand = 10.0;
inline constexpr double nutzHöhe = seiteHöhe - 2 * rand;
inline constexpr double titelHöhe = 34.9;
inline constexpr double bandBreite = 190.0;
} // namespace Listenmaß

double pixelZuMm(int px);

// The line indexes on each page: the title band opens page 1, bands follow until a page is
// full (höhe: mm of bands a page takes). A list without lines still has one page (the
// title). seitenBis > 0 cuts the pages.
QVector<QVector<int>> teileSeiten(const QVector<Listenzeile>& zeilen, int seitenBis = 0, double höhe = Listenmaß::nutzHöhe);
