// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the CSV import: 1,000 and 5,000 lines into a tournament of 2,000 archers with a
// pool of 20,000 entries. Prints lines per second for each size and the growth of the time,
// and beside each the stock sqlite3 shell computing the same result set-based in one
// transaction on copies of the same files ("TABELLE|figure|product|anchor|ratio").
#include "core/speicherhaltung.h"
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/listenfeld.h"
#include "registration/csvimport.h"
#include "registration/poolregeln.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {
// Builds the starting files: 2,000 archers named "Nach<i> Vor<i>" in the tournament and 20,000
// pool entries named "Pool<i> Hans<i>". The return values of schreibeVorlage are not checked.
void füllen(const QString& turnier, const QString& pool)
{
    schreibeVorlage(QStringLiteral("DATABASE"), turnier);
    schreibeVorlage(QStringLiteral("HISTORY"), pool);
    Datenbank t(turnier), p(pool);
    t.öffnen({});
    p.öffnen({});
    // Each file gets its own transaction, so all 22,000 inserts are committed in two steps.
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
    // Example: i = 10 names registered archer Nach10 Vor10, and i = 5 names pool entry Pool15
    // Hans15. The registered case is tested first, and since every i with i % 4 == 1 is odd, no
    // such i is also a multiple of 10.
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
        // Fields three to seven are filled with x. Classes cycle Klasse0 to Klasse4, bows Bogen0
        // to Bogen2, and clubs Verein 0 to Verein 39.
        z << QStringLiteral("%1;%2;x;x;x;x;x;Klasse%3;Bogen%4;Verein %5").arg(nach, vor).arg(i % 5).arg(i % 3).arg(i % 40);
    }
    return z;
}

// Makes an SQL string literal by doubling inner quotes: O'Neil becomes 'O''Neil'.
QString literal(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The same import done set-based by the stock sqlite3 shell: the lines staged in a
// temporary table (name and swapped name already built, as the program builds them), the
// new registrations with one INSERT ... SELECT, the pool with one UPDATE ... FROM and one
// INSERT ... SELECT, and the class lists with one UPDATE.
QString skript(const QStringList& z, const QString& turnierNachher)
{
    // p.cfg is attached by a relative path, so the shell must run in the folder holding both
    // copies. BEGIN and the final COMMIT put the whole script into one transaction.
    QString s =
        QStringLiteral("ATTACH 'p.cfg' AS p;\nBEGIN;\n"
                       "CREATE TEMP TABLE z(nr INTEGER PRIMARY KEY, Name TEXT, Tausch TEXT, Verein TEXT, Klasse TEXT, Bogen TEXT);\n"
                       "INSERT INTO z (Name, Tausch, Verein, Klasse, Bogen) VALUES\n");
    QStringList werte;
    for (const QString& zeile : z) {
        const TDatenRecord r = *LeseImportZeile(zeile);
        // The second column holds ExtName of the name, trimmed; it is matched against both the
        // pool and the registrations.
        werte << QStringLiteral("(%1, %2, %3, %4, %5)")
                     .arg(literal(r.Name), literal(ExtName(r.Name).trimmed()), literal(r.Verein), literal(r.Klasse), literal(r.Bogen));
    }
    s += werte.join(QStringLiteral(",\n")) + QStringLiteral(";\n");
    // A new archer takes the pool spelling when exactly one pool entry matches the name or the
    // swapped name, and is skipped when already registered under either form or named earlier in
    // the lines. The pool is then updated from the last line of each name, and names found in
    // neither form are added once.
    s += QStringLiteral("CREATE INDEX temp.zName ON z(Name);\n"
                        "INSERT INTO main.\"Schütze\" (Name, Verein, Bogen, Klasse, Gruppe, Neu)\n"
                        "  SELECT CASE WHEN (SELECT COUNT(*) FROM p.Pool q WHERE q.Name = z.Name) = 1 THEN z.Name\n"
                        "              WHEN (SELECT COUNT(*) FROM p.Pool q WHERE q.Name = z.Tausch) = 1 THEN z.Tausch ELSE z.Name END,\n"
                        "         Verein, Bogen, Klasse, NULL, 1 FROM z\n"
                        "  WHERE NOT EXISTS (SELECT 1 FROM main.\"Schütze\" s WHERE s.Name IN (z.Name, z.Tausch))\n"
                        "    AND NOT EXISTS (SELECT 1 FROM z AS f WHERE f.nr < z.nr AND f.Name IN (z.Name, z.Tausch))\n"
                        "  ORDER BY nr;\n"
                        "UPDATE p.Pool SET Verein = trim(l.Verein), Klasse = trim(l.Klasse), Bogen = trim(l.Bogen)\n"
                        "  FROM (SELECT Name, Verein, Klasse, Bogen, MAX(nr) FROM z GROUP BY Name) AS l\n"
                        "  WHERE Pool.Name = l.Name AND Pool.rowid = (SELECT MIN(rowid) FROM p.Pool q WHERE q.Name = l.Name);\n"
                        "INSERT INTO p.Pool (Name, Verein, Klasse, Bogen)\n"
                        "  SELECT Name, Verein, Klasse, Bogen FROM z WHERE nr IN (SELECT MIN(nr) FROM z GROUP BY Name)\n"
                        "    AND NOT EXISTS (SELECT 1 FROM p.Pool q WHERE q.Name IN (z.Name, z.Tausch))\n"
                        "  ORDER BY nr;\n");
    // Reads the class and bow lists from the file the product has already imported into. That is
    // why the script must be built after the staged import, so the shell writes the same final
    // lists.
    Datenbank t(turnierNachher, Datenbank::Modus::NurLesen);
    t.öffnen({});
    QSqlQuery q(t.sql());
    q.exec(QStringLiteral("SELECT Klassen, Bogen FROM Turnier"));
    q.next();
    s += QStringLiteral("UPDATE Turnier SET Klassen = %1, Bogen = %2;\n")
             .arg(literal(q.value(0).toString()), literal(q.value(1).toString()));
    return s + QStringLiteral("COMMIT;\n");
}

// The table name goes into the query as it stands, so callers pass the quoted "Schütze".
qint64 anzahl(const QString& datei, const QString& tabelle)
{
    Datenbank d(datei, Datenbank::Modus::NurLesen);
    d.öffnen({});
    QSqlQuery q(d.sql());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabelle));
    q.next();
    return q.value(0).toLongLong();
}

// Seconds for the staged product import, the sqlite3 shell, and the line-by-line import.
struct Lauf
{
    double produkt = 0, anker = 0, einzeln = 0;
};

using Import = ImportErgebnis (*)(const QStringList&, Cursor&, Cursor&, Cursor*, const std::function<void(int)>&);

// One import on the files in ordner, timed; the cursors as the main window holds them
// (archers by name, the pool opened whole).
double importiere(Import import, const QString& ordner, const QStringList& z, const char* art)
{
    // Each folder must hold t.tm4 and p.cfg.
    Datenbank t(ordner + QStringLiteral("/t.tm4")), p(ordner + QStringLiteral("/p.cfg"));
    t.öffnen({});
    p.öffnen({});
    Cursor schütze(t, QStringLiteral("Schütze")), turnier(t, QStringLiteral("Turnier")), pool(p, QStringLiteral("Pool"));
    schütze.setzeIndex(QStringLiteral("ByName"));
    pool.setzeIndex(QStringLiteral("ByName"));
    schütze.öffnen();
    turnier.öffnen();
    pool.öffnen();
    QElapsedTimer uhr;
    uhr.start();
    // The progress callback is empty, so no reporting cost enters the time.
    const ImportErgebnis e = import(z, schütze, turnier, &pool, {});
    const double s = double(uhr.nsecsElapsed()) / 1e9;
    std::printf("%5lld lines %s: %.3f s, %.0f lines/s, %d added, stopped at line %d\n", static_cast<long long>(z.size()), art, s,
                double(z.size()) / s, e.neu, e.abbruchZeile);
    return s;
}

Lauf lauf(int n)
{
    // Three folders: dir for the staged import, kopie for the shell and einzeln for the
    // line-by-line import. The copies are made before any import, so all three start from the same
    // files.
    QTemporaryDir dir, kopie, einzeln;
    const QString tp = dir.path() + QStringLiteral("/t.tm4"), pp = dir.path() + QStringLiteral("/p.cfg");
    füllen(tp, pp);
    for (const QTemporaryDir* d : {&kopie, &einzeln}) {
        QFile::copy(tp, d->path() + QStringLiteral("/t.tm4"));
        QFile::copy(pp, d->path() + QStringLiteral("/p.cfg"));
    }
    Lauf l;
    const QStringList z = zeilen(n);
    // This import changes tp and pp. The script below reads tp, and the count check compares
    // against both.
    l.produkt = importiere(&ImportiereZeilen, dir.path(), z, "staged");
    l.einzeln = importiere(&ImportiereZeilenEinzeln, einzeln.path(), z, "line by line");
    const QByteArray befehle = skript(z, tp).toUtf8();
    QProcess shell;
    shell.setWorkingDirectory(kopie.path());
    QElapsedTimer uhr;
    uhr.start();
    // With -bail the shell stops at the first failing statement, so a broken script shows as a
    // nonzero exit code.
    shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), QStringLiteral("t.tm4")});
    shell.write(befehle);
    shell.closeWriteChannel();
    // Waits up to 600,000 ms, which is ten minutes, and aborts on a timeout or a failure, printing
    // the shell's error output.
    if (!shell.waitForFinished(600000) || shell.exitCode() != 0)
        qFatal("sqlite3: %s", shell.readAllStandardError().constData());
    // The anchor time includes starting the shell and writing the script to it.
    l.anker = double(uhr.nsecsElapsed()) / 1e9;
    std::printf("       sqlite3 shell, set-based: %.3f s\n", l.anker);
    // The anchor must have done the same work: as many registrations and pool entries.
    const QString st = kopie.path() + QStringLiteral("/t.tm4"), sp = kopie.path() + QStringLiteral("/p.cfg");
    const QString schützeTabelle = QStringLiteral("\"Schütze\"");
    // Checks the shell's counts against the staged import only, not the line-by-line one.
    if (anzahl(st, schützeTabelle) != anzahl(tp, schützeTabelle) ||
        anzahl(sp, QStringLiteral("Pool")) != anzahl(pp, QStringLiteral("Pool")))
        std::printf("       WARNING: the shell's result differs (archers %lld/%lld, pool %lld/%lld)\n", anzahl(st, schützeTabelle),
                    anzahl(tp, schützeTabelle), anzahl(sp, QStringLiteral("Pool")), anzahl(pp, QStringLiteral("Pool")));
    return l;
}
} // namespace

int main(int argc, char* argv[])
{
    behalteFreienSpeicher(); // as Vendrel's process
    QCoreApplication app(argc, argv);
    // Three runs per size; the medians of product and anchor, each pair measured together.
    QList<Lauf> klein, groß;
    // The small and large runs alternate, each with fresh files.
    for (int i = 0; i < 3; ++i) {
        klein << lauf(1000);
        groß << lauf(5000);
    }
    auto median = [](QList<Lauf> l, double Lauf::*feld) {
        std::sort(l.begin(), l.end(), [feld](const Lauf& a, const Lauf& b) { return a.*feld < b.*feld; });
        // Index 1 of three sorted runs is the median; this relies on exactly three runs per size.
        return l[1].*feld;
    };
    const double k = median(klein, &Lauf::produkt), g = median(groß, &Lauf::produkt);
    const double ka = median(klein, &Lauf::anker), ga = median(groß, &Lauf::anker);
    // Lines per second: for example, 1,000 lines in 0.5 s gives 2,000 lines/s.
    std::printf("median: 1000 lines %.0f lines/s, 5000 lines %.0f lines/s\n", 1000 / k, 5000 / g);
    std::printf("line by line: 1000 lines %.0f ms (%.2f x shell), 5000 lines %.0f ms (%.2f x shell)\n",
                median(klein, &Lauf::einzeln) * 1000, median(klein, &Lauf::einzeln) / ka, median(groß, &Lauf::einzeln) * 1000,
                median(groß, &Lauf::einzeln) / ga);
    // Linear growth from 1,000 to 5,000 lines would give 5.
    std::printf("time 5000 / time 1000 = %.2f (linear = 5)\n", g / k);
    std::printf("TABELLE|CSV-Import 1000 Zeilen|%.0f ms|%.0f ms (sqlite3)|%.2f\n", k * 1000, ka * 1000, k / ka);
    std::printf("TABELLE|CSV-Import 5000 Zeilen|%.0f ms|%.0f ms (sqlite3)|%.2f\n", g * 1000, ga * 1000, g / ga);
    return 0;
}
