// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ergebnisliste.h"

#include "core/cursor.h"

namespace {
QString zahlText(const QVariant& v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}
} // namespace

QString listenName(const QString& index, const QString& name, const QString& bogen, const QString& klasse)
{
    // Index names compare case-insensitively, so "byname" is treated the same as ByName.
    if (index.compare(QLatin1String("ByName"), Qt::CaseInsensitive) == 0)
        return name + QStringLiteral(" (") + bogen + QLatin1Char(')');
    if (index.compare(QLatin1String("BySchoner"), Qt::CaseInsensitive) == 0)
        return name + QStringLiteral(" (") + klasse + QLatin1Char(')');
    return name;
}

Listenzeile listenzeile(const Listenkopf& kopf, const QString& index, const Listenwerte& w)
{
    Listenzeile z;
    // A NULL total marks an archer without points. That alone decides the "-" place and the empty
    // day and kill fields.
    const bool ohnePunkte = w.gesamt.isNull();
    z.name = listenName(index, w.name, w.bogen, w.klasse);
    z.verein = w.verein;
    z.punkte = zahlText(w.gesamt);
    // Day values need both a two-day header and points.
    if (kopf.tage && !ohnePunkte) {
        z.tag1 = zahlText(w.tag1);
        z.tag2 = zahlText(w.tag2);
    }
    // Without platzUndKill every line keeps the defaults: 12 pt regular in a 27-pixel band.
    if (kopf.platzUndKill) {
        const QString platz = zahlText(w.platz);
        const int p = platz.toInt();
        z.platz = ohnePunkte ? QStringLiteral("-") : platz;
        if (!ohnePunkte)
            z.kill = zahlText(w.kill);
        if (p <= 3) {
            z.schriftPt = 14;
            z.fett = true;
            z.bandPx = 30;
        }
    }
    return z;
}

QVector<Listenzeile> leseListenzeilen(const Cursor& s, const Listenkopf& kopf)
{
    // Field numbers and the index are read once, so every line is built the same way without a
    // lookup per record.
    const int fName = s.feldNummer(QStringLiteral("Name"));
    const int fVerein = s.feldNummer(QStringLiteral("Verein"));
    const int fKlasse = s.feldNummer(QStringLiteral("Klasse"));
    const int fBogen = s.feldNummer(QStringLiteral("Bogen"));
    const int fTag1 = s.feldNummer(QStringLiteral("Punkte1"));
    const int fTag2 = s.feldNummer(QStringLiteral("Punkte2"));
    const int fGes = s.feldNummer(QStringLiteral("PunkteGes"));
    const int fKill = s.feldNummer(QStringLiteral("Kill"));
    const int fPlatz = s.feldNummer(QStringLiteral("Platz"));
    const QString index = s.index();

    QVector<Listenzeile> zeilen;
    zeilen.reserve(s.anzahl());
    for (int i = 0; i < s.anzahl(); ++i)
        zeilen.append(listenzeile(kopf, index,
                                  {s.wertIn(i, fName).toString(), s.wertIn(i, fVerein).toString(), s.wertIn(i, fBogen).toString(),
                                   s.wertIn(i, fKlasse).toString(), s.wertIn(i, fTag1), s.wertIn(i, fTag2), s.wertIn(i, fGes),
                                   s.wertIn(i, fKill), s.wertIn(i, fPlatz)}));
    return zeilen;
}

double pixelZuMm(int px)
{
    // 96 px per inch at 25.4 mm per inch: a 27-px band is 7.14 mm, a 30-px band 7.94 mm.
    return px * 25.4 / 96.0;
}

QVector<QVector<int>> teileSeiten(const QVector<Listenzeile>& zeilen, int seitenBis, double höhe)
{
    QVector<QVector<int>> seiten(1);
    // Page 1 starts with the title band's 34.9 mm already used. With 277 mm that leaves 242.1 mm,
    // room for 33 bands of 7.14 mm; each later page holds 38.
    double frei = höhe - Listenmaß::titelHöhe;
    for (int i = 0; i < zeilen.size(); ++i) {
        const double h = pixelZuMm(zeilen[i].bandPx);
        // A band that does not fit opens a new page only if the current page already has a line.
        // An oversized band still lands somewhere and no page is left empty. The 1e-9 lets a band
        // that exactly fills the space stay on the page.
        if (h > frei + 1e-9 && !seiten.last().isEmpty()) {
            // Once seitenBis pages exist, the remaining lines are dropped instead of starting
            // another page.
            if (seitenBis > 0 && seiten.size() >= seitenBis)
                break;
            seiten.append(QVector<int>());
            frei = höhe;
        }
        seiten.last().append(i);
        frei -= h;
    }
    return seiten;
}
