// SPDX-License-Identifier: GPL-3.0-or-later
// Times the place numbering over n archers on a tournament file; prints one line per size.
// Usage: bench_platzierung [ordner]  (the files stay in the folder for comparison runs)
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/listenfeld.h"
#include "core/stationslink.h"
#include "evaluation/platzierung.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString ordner = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    QDir().mkpath(ordner);
    for (int n : {500, 5000}) {
        const QString pfad = ordner + QStringLiteral("/bench%1.tm4").arg(n);
        if (!schreibeVorlage(QStringLiteral("DATABASE"), pfad))
            return 1;
        {
            Datenbank db(pfad);
            if (!db.öffnen({QStringLiteral("Schütze")}))
                return 1;
            QRandomGenerator zufall{quint32(n)};
            Transaktion tx(db);
            db.ausführen(QStringLiteral("INSERT INTO \"Turnier\" (\"Name\",\"Dauer\",\"Klassen\",\"Bogen\") VALUES ('Bench',1,?,?)"),
                         {listeZuText({QStringLiteral("Herren")}), listeZuText({QStringLiteral("Compound")})});
            for (int i = 1; i <= n; ++i) {
                // About 250 distinct totals, so ties occur as in a real field.
                const int punkte = 150 + int(zufall.bounded(250));
                const double wertung = punkte + int(zufall.bounded(10)) / 100.0;
                db.ausführen(QStringLiteral("INSERT INTO \"Schütze\" (\"Name\",\"Klasse\",\"Bogen\",\"AnwTage\",\"Punkte1\",\"PunkteGes\","
                                            "\"Wertung\") VALUES (?,'Herren','Compound',1,?,?,?)"),
                             {QStringLiteral("Schütze %1").arg(i, 5, 10, QLatin1Char('0')), punkte, punkte, wertung});
            }
            tx.bestätigen();
        }
        Datenbank db(pfad);
        db.öffnen({QStringLiteral("Schütze")});
        Cursor s(db, QStringLiteral("Schütze"));
        s.setzeIndex(QStringLiteral("ByWertung"));
        NichtVerbunden station;
        QElapsedTimer uhr;
        uhr.start();
        s.öffnen();
        const qint64 lesen = uhr.elapsed();
        UpdateRecords(s, station);
        const qint64 gesamt = uhr.elapsed();
        std::printf("%d archers: %lld ms (read and sort %lld ms, numbering %lld ms) -> %s\n", n, static_cast<long long>(gesamt),
                    static_cast<long long>(lesen), static_cast<long long>(gesamt - lesen), qPrintable(pfad));
    }
    return 0;
}
