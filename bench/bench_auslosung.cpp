// SPDX-License-Identifier: GPL-3.0-or-later
// Times the group draw for 500 and 2,000 archers, one and two courses, and storing the
// 2,000-archer draw in a tournament file; prints one line per case.
// Usage: bench_auslosung
#include "core/cursor.h"
#include "core/datenbank.h"
#include "groups/auslosung.h"
#include "groups/auslosungsdaten.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// A field like a big open tournament: a few large clubs and many small ones, five bow
// classes of different sizes.
QVector<Losteilnehmer> feld(int n)
{
    // Seeded with n, so each field size yields the same archers, clubs and bows on every run.
    QRandomGenerator zufall{quint32(n)};
    const QStringList bögen{QStringLiteral("Compound"), QStringLiteral("Blank"), QStringLiteral("Langbogen"), QStringLiteral("Recurve"),
                            QStringLiteral("Instinktiv")};
    // The weights add up to 100, so the walk below always ends on an index from 0 to 4. For
    // example, w = 70 gives 70 - 35 = 35, then 35 - 25 = 10, then 10 < 20, so b = 2.
    const int gewichte[] = {35, 25, 20, 12, 8};
    QVector<Losteilnehmer> t;
    for (int i = 1; i <= n; ++i) {
        Losteilnehmer l;
        l.id = i;
        l.name = QStringLiteral("Schütze %1").arg(i, 5, 10, QLatin1Char('0'));
        const double u = zufall.generateDouble();
        // Squaring u pushes values toward 0, so the low club numbers are large and the high ones
        // small. At n = 500 there are 41 possible clubs, numbered 0 to 40.
        l.verein = QStringLiteral("Verein %1").arg(int(u * u * (n / 12)));
        int w = int(zufall.bounded(100));
        int b = 0;
        while (w >= gewichte[b]) {
            w -= gewichte[b];
            ++b;
        }
        l.bogen = bögen[b];
        t << l;
    }
    return t;
}

void miss(int n, int ziele, bool zweiParcours)
{
    const QVector<Losteilnehmer> t = feld(n);
    Losregeln r;
    r.zieleGes = ziele;
    // With two courses the first course gets half the targets, 50 of 100.
    r.zieleP1 = zweiParcours ? ziele / 2 : ziele;
    r.zweiParcours = zweiParcours;
    // At least ceil(n / targets), never below 6. 2,000 on 100 targets gives 20, while 500 on 100
    // gives 5, which is raised to 6.
    r.höchstens = std::max(6, (n + ziele - 1) / ziele);
    qint64 best = -1;
    Losergebnis e;
    // Three draws with seeds 1, 2 and 3; the fastest counts.
    for (int runde = 0; runde < 3; ++runde) {
        r.seed = quint32(runde + 1);
        QElapsedTimer uhr;
        uhr.start();
        e = lose(t, r);
        // Nanoseconds divided by 1000 gives microseconds, matching the µs in the printed line.
        const qint64 ms = uhr.nsecsElapsed() / 1000;
        best = best < 0 ? ms : std::min(best, ms);
    }
    // Reports the quality of the last draw (seed 3), or its error text if it failed.
    std::printf("%5d archers on %3d targets (%s): best of 3 draws %lld µs; %s, %d same-club pairs\n", n, ziele,
                zweiParcours ? "two courses" : "one course", static_cast<long long>(best),
                e.ok ? qPrintable(qualitätsText(e, r)) : qPrintable(e.fehler), e.vereinsPaare);
}

void speichere(int n, int ziele)
{
    QTemporaryDir tmp;
    const QString pfad = tmp.path() + QStringLiteral("/bench.tm4");
    // On a failed template or open the case is skipped silently: nothing is printed.
    if (!schreibeVorlage(QStringLiteral("DATABASE"), pfad))
        return;
    const QVector<Losteilnehmer> t = feld(n);
    Datenbank db(pfad);
    if (!db.öffnen({QStringLiteral("Schütze")}))
        return;
    {
        // All inserts go into one transaction, committed at once.
        Transaktion tx(db);
        for (const Losteilnehmer& l : t)
            db.ausführen(QStringLiteral("INSERT INTO \"Schütze\" (\"ID\",\"Name\",\"Verein\",\"Bogen\",\"AnwTage\") VALUES (?,?,?,?,1)"),
                         {l.id, l.name, l.verein, l.bogen});
        tx.bestätigen();
    }
    Cursor s(db, QStringLiteral("Schütze"));
    s.öffnen();
    QElapsedTimer uhr;
    uhr.start();
    // The timer runs on without a restart; lesen, losen and gesamt are cumulative, and the printed
    // phases are their differences.
    const QVector<Losteilnehmer> teilnehmer = losteilnehmer(leseLoszeilen(s), true, 1, ziele);
    const qint64 lesen = uhr.elapsed();
    Losregeln r;
    r.zieleGes = ziele;
    r.zieleP1 = ziele;
    r.höchstens = std::max(6, (n + ziele - 1) / ziele);
    const Losergebnis e = lose(teilnehmer, r);
    const qint64 losen = uhr.elapsed();
    QVector<Gruppenstand> neu;
    for (int i = 0; i < teilnehmer.size(); ++i)
        neu << gruppenstand(teilnehmer[i].id, e.gruppe[i], ziele);
    const auto records = schreibeGruppen(s, neu);
    const qint64 gesamt = uhr.elapsed();
    std::printf("%5d archers read, drawn and stored: %lld ms (read %lld, draw %lld, store %lld ms, %lld records)\n", n,
                static_cast<long long>(gesamt), static_cast<long long>(lesen), static_cast<long long>(losen - lesen),
                static_cast<long long>(gesamt - losen), static_cast<long long>(records.size()));
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    miss(500, 100, false);
    miss(500, 100, true);
    miss(2000, 100, false);
    miss(2000, 100, true);
    speichere(2000, 100);
    return 0;
}
