// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the CSV import: 1,000 and 5,000 lines into a tournament of 2,000 archers with a
// pool of 20,000 entries. Prints lines per second for each size and the growth of the time,
// and beside each the stock sqlite3 shell doing the same inserts and pool updates in one
// transaction on copies of the same files ("TABELLE|figure|product|anchor|ratio").
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/listenfeld.h"
#include "registration/csvimport.h"
#include "registration/poolregeln.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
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

QString literal(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The writes the import made, as one script for the sqlite3 shell: the new registrations as
// the import stored them, the final class lists, and per line the pool update the import's
// rule asks for (update the entry of that name, else append unless the swapped name is known).
QString skript(const QStringList& z, const QString& poolVorher, const QString& turnierNachher)
{
    QSet<QString> pool;
    {
        Datenbank p(poolVorher, Datenbank::Modus::NurLesen);
        p.öffnen({});
        QSqlQuery q(p.sql());
        q.exec(QStringLiteral("SELECT Name FROM Pool"));
        while (q.next())
            pool.insert(q.value(0).toString());
    }
    QString s = QStringLiteral("ATTACH 'p.cfg' AS p;\nBEGIN;\n");
    Datenbank t(turnierNachher, Datenbank::Modus::NurLesen);
    t.öffnen({});
    QSqlQuery q(t.sql());
    q.exec(QStringLiteral("SELECT Name, Verein, Klasse, Bogen FROM \"Schütze\" WHERE ID > 2000 ORDER BY ID"));
    while (q.next())
        s += QStringLiteral("INSERT INTO \"Schütze\" (Name, Verein, Klasse, Bogen, Gruppe, Neu) VALUES (%1, %2, %3, %4, NULL, 1);\n")
                 .arg(literal(q.value(0).toString()), literal(q.value(1).toString()), literal(q.value(2).toString()),
                      literal(q.value(3).toString()));
    q.exec(QStringLiteral("SELECT Klassen, Bogen FROM Turnier"));
    q.next();
    s += QStringLiteral("UPDATE Turnier SET Klassen = %1, Bogen = %2;\n")
             .arg(literal(q.value(0).toString()), literal(q.value(1).toString()));
    for (const QString& zeile : z) {
        const TDatenRecord r = *LeseImportZeile(zeile);
        if (pool.contains(r.Name)) {
            s += QStringLiteral("UPDATE p.Pool SET Verein = %1, Klasse = %2, Bogen = %3 WHERE Name = %4;\n")
                     .arg(literal(r.Verein.trimmed()), literal(r.Klasse.trimmed()), literal(r.Bogen.trimmed()), literal(r.Name));
        } else if (!pool.contains(ExtName(r.Name).trimmed())) {
            s += QStringLiteral("INSERT INTO p.Pool VALUES (%1, %2, %3, %4);\n")
                     .arg(literal(r.Name), literal(r.Verein), literal(r.Klasse), literal(r.Bogen));
            pool.insert(r.Name);
        }
    }
    return s + QStringLiteral("COMMIT;\n");
}

struct Lauf
{
    double produkt = 0, anker = 0;
};

Lauf lauf(int n)
{
    QTemporaryDir dir, kopie;
    const QString tp = dir.path() + QStringLiteral("/t.tm4"), pp = dir.path() + QStringLiteral("/p.cfg");
    füllen(tp, pp);
    QFile::copy(tp, kopie.path() + QStringLiteral("/t.tm4"));
    QFile::copy(pp, kopie.path() + QStringLiteral("/p.cfg"));
    Lauf l;
    const QStringList z = zeilen(n);
    {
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
        QElapsedTimer uhr;
        uhr.start();
        const ImportErgebnis e = ImportiereZeilen(z, schütze, turnier, &pool);
        l.produkt = double(uhr.nsecsElapsed()) / 1e9;
        std::printf("%5d lines: %.3f s, %.0f lines/s, %d added, stopped at line %d\n", n, l.produkt, n / l.produkt, e.neu, e.abbruchZeile);
        // What one save in the registration window adds: the whole pool read again.
        uhr.restart();
        pool.setzeGefiltert(false);
        std::printf("       re-reading the pool of %d entries: %.1f ms\n", pool.anzahl(), double(uhr.nsecsElapsed()) / 1e6);
    }
    const QByteArray befehle = skript(z, kopie.path() + QStringLiteral("/p.cfg"), tp).toUtf8();
    QProcess shell;
    shell.setWorkingDirectory(kopie.path());
    QElapsedTimer uhr;
    uhr.start();
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), QStringLiteral("t.tm4")});
    shell.write(befehle);
    shell.closeWriteChannel();
    if (!shell.waitForFinished(600000) || shell.exitCode() != 0)
        qFatal("sqlite3: %s", shell.readAllStandardError().constData());
    l.anker = double(uhr.nsecsElapsed()) / 1e9;
    std::printf("       sqlite3 shell, same writes: %.3f s\n", l.anker);
    return l;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Three runs per size; the medians of product and anchor, each pair measured together.
    QList<Lauf> klein, groß;
    for (int i = 0; i < 3; ++i) {
        klein << lauf(1000);
        groß << lauf(5000);
    }
    auto median = [](QList<Lauf> l, double Lauf::*feld) {
        std::sort(l.begin(), l.end(), [feld](const Lauf& a, const Lauf& b) { return a.*feld < b.*feld; });
        return l[1].*feld;
    };
    const double k = median(klein, &Lauf::produkt), g = median(groß, &Lauf::produkt);
    const double ka = median(klein, &Lauf::anker), ga = median(groß, &Lauf::anker);
    std::printf("median: 1000 lines %.0f lines/s, 5000 lines %.0f lines/s\n", 1000 / k, 5000 / g);
    std::printf("time 5000 / time 1000 = %.2f (linear = 5)\n", g / k);
    std::printf("TABELLE|CSV-Import 1000 Zeilen|%.0f ms|%.0f ms (sqlite3)|%.2f\n", k * 1000, ka * 1000, k / ka);
    std::printf("TABELLE|CSV-Import 5000 Zeilen|%.0f ms|%.0f ms (sqlite3)|%.2f\n", g * 1000, ga * 1000, g / ga);
    return 0;
}
