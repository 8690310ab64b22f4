// SPDX-License-Identifier: GPL-3.0-or-later
// Times the place numbering over n archers on a tournament file as the evaluation window runs
// it, and prints one line per size beside one UPDATE ... FROM (SELECT RANK() OVER ...) doing
// the same on a copy of the same file, through the same connection settings
// ("TABELLE|figure|product|anchor|ratio"). Medians of 11 runs, each side's time on the clock and,
// apart from it, the processor time of the thread (no wait for the disk or for other programs).
//
// The window's cursor holds the archers present (by name) from the moment it opened, taken
// from the main window's archers in memory, and shows the points overview (everyone by name);
// choosing a class and bow (here "Alle", everyone) selects them from memory, orders them by
// rating, numbers them, writes the places and commits. That is the timed part. Beside it, for comparison with earlier figures, the same
// numbering on a cursor that first reads the selection from the file (every field of every
// archer, which the window needs for its grid and reads when it opens).
// Usage: bench_platzierung [ordner]  (the files stay in the folder for comparison runs)
//
// Profiling: under valgrind --tool=callgrind --collect-atstart=no only the timed parts are
// counted, each size and side dumped on its own ("platzierung-5000", "rang-5000", ...).
#include "bench/callgrind.h"
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/listenfeld.h"
#include "core/speicherhaltung.h"
#include "core/stationslink.h"
#include "evaluation/auswahl.h"
#include "evaluation/platzierung.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {
// Processor time of the calling thread in ms.
double rechenzeitMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
} // namespace

int main(int argc, char* argv[])
{
    behalteFreienSpeicher(); // as Vendrel's process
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
        QList<double> produkt, anker, kalt, lesen, rechenProdukt, rechenAnker;
        for (int lauf = 0; lauf < 11; ++lauf) {
            const QString kopie = ordner + QStringLiteral("/lauf%1.tm4").arg(n), rang = ordner + QStringLiteral("/rang%1.tm4").arg(n),
                          frisch = ordner + QStringLiteral("/kalt%1.tm4").arg(n);
            for (const QString& k : {kopie, rang, frisch}) {
                QFile::remove(k);
                QFile::copy(pfad, k);
            }
            {
                Datenbank db(kopie);
                db.öffnen({QStringLiteral("Schütze")});
                Cursor haupt(db, QStringLiteral("Schütze"));
                haupt.öffnen();
                Cursor s(db, QStringLiteral("Schütze"));
                s.öffnenWie(haupt);
                s.setzeIndex(QStringLiteral("ByName"));
                s.setzeFilter(QStringLiteral("\"AnwTage\" > 0"));
                s.setzeGefiltert(true);
                s.setzeGefiltert(false); // the points overview the window opens with
                NichtVerbunden station;
                // The window keeps every step's text and bar position (and shows some of them).
                QString text;
                int position = 0;
                Platzrückmeldung rückmeldung;
                rückmeldung.status = [&text](const QString& t) { text = t; };
                rückmeldung.balken = [&position](int p, int) { position = p; };
                QElapsedTimer uhr;
                CALLGRIND_TOGGLE_COLLECT;
                uhr.start();
                const double r0 = rechenzeitMs();
                const Auswahlfilter alle = klassenFilter(kAlle, kAlle);
                s.setzeFilter(alle.ausdruck, alle.werte);
                s.setzeGefiltert(true);
                s.setzeIndex(QStringLiteral("ByWertung"));
                UpdateRecords(s, station, rückmeldung);
                produkt << double(uhr.nsecsElapsed()) / 1e6;
                rechenProdukt << rechenzeitMs() - r0;
                CALLGRIND_TOGGLE_COLLECT;
                CALLGRIND_DUMP_STATS_AT(qPrintable(QStringLiteral("platzierung-%1").arg(n)));
            }
            {
                Datenbank db(frisch);
                db.öffnen({QStringLiteral("Schütze")});
                Cursor s(db, QStringLiteral("Schütze"));
                s.setzeIndex(QStringLiteral("ByWertung"));
                NichtVerbunden station;
                QElapsedTimer uhr;
                CALLGRIND_TOGGLE_COLLECT;
                uhr.start();
                s.öffnen();
                lesen << double(uhr.nsecsElapsed()) / 1e6;
                UpdateRecords(s, station);
                kalt << double(uhr.nsecsElapsed()) / 1e6;
                CALLGRIND_TOGGLE_COLLECT;
                CALLGRIND_DUMP_STATS_AT(qPrintable(QStringLiteral("kalt-%1").arg(n)));
            }
            {
                Datenbank db(rang);
                db.öffnen({QStringLiteral("Schütze")});
                QElapsedTimer uhr;
                CALLGRIND_TOGGLE_COLLECT;
                uhr.start();
                const double r0 = rechenzeitMs();
                Transaktion tx(db);
                db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Platz\" = r.p FROM (SELECT rowid AS id, RANK() OVER "
                                            "(ORDER BY \"Wertung\" DESC) AS p FROM \"Schütze\") AS r WHERE \"Schütze\".rowid = r.id"));
                tx.bestätigen();
                anker << double(uhr.nsecsElapsed()) / 1e6;
                rechenAnker << rechenzeitMs() - r0;
                CALLGRIND_TOGGLE_COLLECT;
                CALLGRIND_DUMP_STATS_AT(qPrintable(QStringLiteral("rang-%1").arg(n)));
            }
        }
        const auto median = [](QList<double> l) {
            std::sort(l.begin(), l.end());
            return l[l.size() / 2];
        };
        const double p = median(produkt), a = median(anker), k = median(kalt);
        std::printf("%d archers: %.1f ms as the window numbers; read from the file first %.1f ms (read and sort %.1f ms); "
                    "RANK() OVER update %.1f ms -> %s\n",
                    n, p, k, median(lesen), a, qPrintable(pfad));
        std::printf("TABELLE|Platzierung %d Schützen (Klassenwahl in der Auswertung)|%.1f ms|%.1f ms (RANK() OVER)|%.2f\n", n, p, a, p / a);
        const double rp = median(rechenProdukt), ra = median(rechenAnker);
        std::printf("TABELLE|Platzierung %d Schützen (Klassenwahl in der Auswertung), Rechenzeit|%.1f ms|%.1f ms (RANK() OVER)|%.2f\n", n, rp,
                    ra, rp / ra);
        std::printf("TABELLE|Platzierung %d Schützen, Auswahl erst aus der Datei gelesen|%.1f ms|%.1f ms (RANK() OVER)|%.2f\n", n, k, a,
                    k / a);
    }
    return 0;
}
