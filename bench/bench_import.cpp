// Measures the CSV import: 1,000 and 5,000 lines into a tournament of 2,000 archers with a
// pool of 20,000 entries. Prints lines per second for each size and the growth of the time.
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/listenfeld.h"
#include "registration/csvimport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {
void füllen(const QString& turnier, const QString& pool)
{
    schreibeVorlage(QStringLiteral("DATABASE"), turnier);
    schreibeVorlage(QStringLiteral("HISTORY"), pool);
    Datenbank t(turnier), p(pool);
    t.öffnen({});
    p.öffnen({});
    Transaktion tt(t), tp(p);
    t.ausführen(QStringLiteral(
                    "INSERT INTO Turnier (Name, Dauer, Parcours, Klassen, Bogen, ZieleGes, ZieleP1) VALUES ('Bank', 2, 1, ?, ?, 28, 28)"),
                {listeZuText({QStringLiteral("Herren"), QStringLiteral("Damen")}), listeZuText({QStringLiteral("Blank")})});
    for (int i = 0; i < 2000; ++i)
        t.ausführen(
            QStringLiteral("INSERT INTO \"Schütze\" (Name, Verein, Klasse, Bogen, AnwTage) VALUES (?, 'SV', 'Herren', 'Blank', 12)"),
            {QStringLiteral("Nach%1 Vor%1").arg(i)});
    for (int i = 0; i < 20000; ++i)
        p.ausführen(QStringLiteral("INSERT INTO Pool VALUES (?, 'SV Pool', 'Herren', 'Blank')"), {QStringLiteral("Pool%1 Hans%1").arg(i)});
    tt.bestätigen();
    tp.bestätigen();
}

// A tenth of the lines name archers already registered, a quarter pool entries (swapped),
// the rest new archers; classes cycle through a few values.
QStringList zeilen(int n)
{
    QStringList z;
    for (int i = 0; i < n; ++i) {
        QString nach, vor;
        if (i % 10 == 0) {
            nach = QStringLiteral("Nach%1").arg(i % 2000);
            vor = QStringLiteral("Vor%1").arg(i % 2000);
        } else if (i % 4 == 1) {
            nach = QStringLiteral("Pool%1").arg(i * 3 % 20000);
            vor = QStringLiteral("Hans%1").arg(i * 3 % 20000);
        } else {
            nach = QStringLiteral("Neu%1").arg(i);
            vor = QStringLiteral("anna%1").arg(i);
        }
        z << QStringLiteral("%1;%2;x;x;x;x;x;Klasse%3;Bogen%4;Verein %5").arg(nach, vor).arg(i % 5).arg(i % 3).arg(i % 40);
    }
    return z;
}

double lauf(int n)
{
    QTemporaryDir dir;
    const QString tp = dir.path() + QStringLiteral("/t.tm4"), pp = dir.path() + QStringLiteral("/p.cfg");
    füllen(tp, pp);
    Datenbank t(tp), p(pp);
    t.öffnen({});
    p.öffnen({});
    // As the main window holds them: archers by name, the pool opened whole.
    Cursor schütze(t, QStringLiteral("Schütze")), turnier(t, QStringLiteral("Turnier")), pool(p, QStringLiteral("Pool"));
    schütze.setzeIndex(QStringLiteral("ByName"));
    pool.setzeIndex(QStringLiteral("ByName"));
    schütze.öffnen();
    turnier.öffnen();
    pool.öffnen();
    const QStringList z = zeilen(n);
    QElapsedTimer uhr;
    uhr.start();
    const ImportErgebnis e = ImportiereZeilen(z, schütze, turnier, &pool);
    const double sekunden = double(uhr.nsecsElapsed()) / 1e9;
    std::printf("%5d lines: %.3f s, %.0f lines/s, %d added, stopped at line %d\n", n, sekunden, n / sekunden, e.neu, e.abbruchZeile);
    // What one save in the registration window adds: the whole pool read again.
    uhr.restart();
    pool.setzeGefiltert(false);
    std::printf("       re-reading the pool of %d entries: %.1f ms\n", pool.anzahl(), double(uhr.nsecsElapsed()) / 1e6);
    return sekunden;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The best of three runs per size, so a busy machine disturbs the ratio less.
    double klein = 1e9, groß = 1e9;
    for (int i = 0; i < 3; ++i) {
        klein = std::min(klein, lauf(1000));
        groß = std::min(groß, lauf(5000));
    }
    std::printf("best: 1000 lines %.0f lines/s, 5000 lines %.0f lines/s\n", 1000 / klein, 5000 / groß);
    std::printf("time 5000 / time 1000 = %.2f (linear = 5)\n", groß / klein);
    return 0;
}
