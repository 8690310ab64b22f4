// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/datenbank.h"
#include "core/listenfeld.h"
#include "results/wertung.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// A two-day tournament of n archers with random points over four classes and four bow
// classes, written to pfad: the results the pages and the publishing benches serve.
namespace Benchturnier {
// Archer i gets class i % 4 and bow (i / 4) % 4, so four archers in a row share a bow and every 16
// archers cover all sixteen class and bow pairs.
inline const QStringList kKlassen = {QStringLiteral("Damen"), QStringLiteral("Herren"), QStringLiteral("Jugend"), QStringLiteral("Senioren")};
inline const QStringList kBogen = {QStringLiteral("Blank"), QStringLiteral("Compound"), QStringLiteral("Langbogen"), QStringLiteral("Recurve")};

// Copies the empty template to pfad, then writes the tournament row and all n archers inside one
// transaction, committed only at the end.
inline QString turnier(const QString& pfad, int n)
{
    schreibeVorlage(QStringLiteral("DATABASE"), pfad);
    Datenbank db(pfad);
    db.öffnen({QStringLiteral("Schütze")});
    // Seeded with n, so the same number of archers always gets the same points, and runs of a
    // bench stay comparable.
    QRandomGenerator zufall{quint32(n)};
    Transaktion tx(db);
    db.ausführen(QStringLiteral("INSERT INTO \"Turnier\" (\"Name\",\"Dauer\",\"Klassen\",\"Bogen\") VALUES ('Bench',2,?,?)"),
                 {listeZuText(kKlassen), listeZuText(kBogen)});
    for (int i = 1; i <= n; ++i) {
        // bounded(250) gives 0..249, so each day's points fall in 150..399; kill and body counts
        // fall in 0..19.
        const int p1 = 150 + int(zufall.bounded(250)), p2 = 150 + int(zufall.bounded(250));
        const int kill = int(zufall.bounded(20)), körper = int(zufall.bounded(20));
        // AnwTage 12 means present on both days; i % 28 + 1 spreads archers over groups 1..28
        // (archer 28 goes to group 1), and names are padded to five digits, as in "Schütze 00042".
        db.ausführen(QStringLiteral("INSERT INTO \"Schütze\" (\"Name\",\"Verein\",\"Klasse\",\"Bogen\",\"AnwTage\",\"Gruppe\",\"Punkte1\","
                                    "\"Punkte2\",\"PunkteGes\",\"Kill\",\"Körper\",\"Wertung\") VALUES (?,?,?,?,12,?,?,?,?,?,?,?)"),
                     {QStringLiteral("Schütze %1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Verein %1").arg(i % 60),
                      kKlassen[i % kKlassen.size()], kBogen[(i / 4) % kBogen.size()], i % 28 + 1, p1, p2, p1 + p2, kill, körper,
                      berechneWertung(p1 + p2, kill, körper)});
    }
    tx.bestätigen();
    return pfad;
}
} // namespace Benchturnier
