// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/rangliste.h"

#include "core/cursor.h"
#include "evaluation/auswahl.h"

#include <QHash>

#include <algorithm>

namespace {
// Reads row i by field name. The points stay QVariant so that an empty value remains distinct from
// 0, while the ids, kill, body count and rating become 0 when null.
Ranglistenzeile leseZeile(const Cursor& s, int i)
{
    // Built once on the first call and reused for every row.
    static const QStringList felder = {QStringLiteral("ID"),      QStringLiteral("Name"),      QStringLiteral("Verein"),
                                       QStringLiteral("Klasse"),  QStringLiteral("Bogen"),     QStringLiteral("Punkte1"),
                                       QStringLiteral("Punkte2"), QStringLiteral("PunkteGes"), QStringLiteral("Kill"),
                                       QStringLiteral("Körper"),  QStringLiteral("Wertung")};
    Ranglistenzeile z;
    z.id = s.wertIn(i, felder[0]).toLongLong();
    z.name = s.wertIn(i, felder[1]).toString();
    z.verein = s.wertIn(i, felder[2]).toString();
    z.klasse = s.wertIn(i, felder[3]).toString();
    z.bogen = s.wertIn(i, felder[4]).toString();
    z.punkte1 = s.wertIn(i, felder[5]);
    z.punkte2 = s.wertIn(i, felder[6]);
    z.punkteGes = s.wertIn(i, felder[7]);
    z.kill = s.wertIn(i, felder[8]).toLongLong();
    z.körper = s.wertIn(i, felder[9]).toLongLong();
    z.wertung = s.wertIn(i, felder[10]).toDouble();
    return z;
}

// Places come from the ratings in the rows' current order, so the rows must already be sorted as
// ByWertung sorts them.
void nummeriere(QVector<Ranglistenzeile>& zeilen)
{
    QVector<double> w;
    w.reserve(zeilen.size());
    for (const Ranglistenzeile& z : zeilen)
        w.append(z.wertung);
    const QVector<int> p = platzierung(w);
    for (int i = 0; i < zeilen.size(); ++i)
        zeilen[i].platz = p[i];
}

// Every archer of the file in the order of "ByWertung", optionally filtered.
QVector<Ranglistenzeile> leseNachWertung(Datenbank& db, const Auswahlfilter& f)
{
    // The order comes from the index ByWertung. The filter is applied only when its expression is
    // non-empty, so an empty filter reads every archer.
    Cursor s(db, QStringLiteral("Schütze"));
    s.setzeIndex(QStringLiteral("ByWertung"));
    if (!f.ausdruck.isEmpty()) {
        s.setzeFilter(f.ausdruck, f.werte);
        s.setzeGefiltert(true);
    }
    s.öffnen();
    QVector<Ranglistenzeile> zeilen;
    zeilen.reserve(s.anzahl());
    for (int i = 0; i < s.anzahl(); ++i)
        zeilen.append(leseZeile(s, i));
    return zeilen;
}
} // namespace

bool Rangliste::mitPunkten() const
{
    // True when at least one row has a total; an empty list gives false.
    return std::any_of(zeilen.cbegin(), zeilen.cend(), [](const Ranglistenzeile& z) { return z.mitPunkten(); });
}

// Example: ratings 9.5, 9.5, 8 give places 1, 1, 3. Two NaN ratings give 1, 2, because NaN == NaN
// is false. An empty input gives an empty result.
QVector<int> platzierung(const QVector<double>& wertungen)
{
    QVector<int> plätze(wertungen.size());
    int platz = 1;
    for (int k = 0; k < wertungen.size(); ++k) {
        if (k > 0 && !(wertungen[k] == wertungen[k - 1]))
            platz = k + 1;
        plätze[k] = platz;
    }
    return plätze;
}

Rangliste rangliste(Datenbank& db, const QString& klasse, const QString& bogen)
{
    // Numbering runs on the filtered rows only, so places start at 1 within this class and bow
    // choice.
    Rangliste r{klasse, bogen, leseNachWertung(db, klassenFilter(klasse, bogen))};
    nummeriere(r.zeilen);
    return r;
}

// Einzeln pairs class by class with every bow: classes A, B and bows X, Y give (A,X), (A,Y),
// (B,X), (B,Y). The other kinds pair each entry with kAlle. An empty input list yields no
// combinations.
QVector<QPair<QString, QString>> kombinationen(const QStringList& klassen, const QStringList& bogen, Zusammenstellung art)
{
    QVector<QPair<QString, QString>> k;
    switch (art) {
    case Zusammenstellung::Einzeln:
        for (const QString& kl : klassen)
            for (const QString& b : bogen)
                k.append({kl, b});
        break;
    case Zusammenstellung::AlleBogenklassen:
        for (const QString& kl : klassen)
            k.append({kl, kAlle});
        break;
    case Zusammenstellung::AlleSchützenklassen:
        for (const QString& b : bogen)
            k.append({kAlle, b});
        break;
    }
    return k;
}

QVector<Rangliste> ranglisten(Datenbank& db, const QStringList& klassen, const QStringList& bogen, Zusammenstellung art)
{
    // The key that puts an archer into a list of this kind.
    const auto schlüssel = [art](const QString& klasse, const QString& bogenklasse) -> QString {
        // The key is the class only, the bow only, or both joined by a control character. The
        // joined form keeps "AB" with "C" apart from "A" with "BC".
        switch (art) {
        case Zusammenstellung::AlleBogenklassen:
            return klasse;
        case Zusammenstellung::AlleSchützenklassen:
            return bogenklasse;
        case Zusammenstellung::Einzeln:
            break;
        }
        return klasse + QChar(0x1f) + bogenklasse;
    };
    QVector<Rangliste> listen;
    QHash<QString, int> liste;
    for (const auto& [k, b] : kombinationen(klassen, bogen, art)) {
        // When two combinations give the same key, insert keeps the later index. Archers then go
        // only to that list, and the earlier one stays empty and is dropped below.
        liste.insert(schlüssel(k, b), int(listen.size()));
        listen.append({k, b, {}});
    }
    // The archers sorted once, then split: each list keeps the order of "ByWertung".
    for (const Ranglistenzeile& z : leseNachWertung(db, {})) {
        const int ziel = liste.value(schlüssel(z.klasse, z.bogen), -1);
        if (ziel >= 0)
            listen[ziel].zeilen.append(z);
    }
    QVector<Rangliste> mitPunkten;
    // Lists without an archer with points are left out. Numbering happens after the split, so each
    // list's places start at 1. The moved-from entries in listen are discarded.
    for (Rangliste& r : listen) {
        if (!r.mitPunkten())
            continue;
        nummeriere(r.zeilen);
        mitPunkten.append(std::move(r));
    }
    return mitPunkten;
}
