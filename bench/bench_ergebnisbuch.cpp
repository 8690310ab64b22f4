// SPDX-License-Identifier: GPL-3.0-or-later
// Times the result book over n archers in 5 classes x 6 bow classes, each list from its own
// page, printed to one PDF; prints time and file size per size.
// Usage: bench_ergebnisbuch [ordner]  (the files stay in the folder for a look)
#include "core/datenbank.h"
#include "core/listenfeld.h"
#include "evaluation/ergebnisbuch.h"
#include "evaluation/ergebnisbuchdruck.h"
#include "evaluation/rangliste.h"
#include "results/wertung.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Uses the offscreen platform unless one is already set, so the bench runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir tmp;
    // With a folder argument the books stay there. Otherwise they go into the temporary folder,
    // which is removed at exit.
    const QString ordner = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.path();
    QDir().mkpath(ordner);
    const QStringList klassen = {QStringLiteral("Damen"), QStringLiteral("Herren"), QStringLiteral("Jugend"), QStringLiteral("Kinder"),
                                 QStringLiteral("Senioren")};
    const QStringList bogen = {QStringLiteral("Blankbogen"),  QStringLiteral("Compound"),  QStringLiteral("Instinktiv"),
                               QStringLiteral("Jagdrecurve"), QStringLiteral("Langbogen"), QStringLiteral("Recurve")};
    for (int n : {500, 5000}) {
        const QString pfad = ordner + QStringLiteral("/buch%1.tm4").arg(n);
        // Drops a book from an earlier run so the template starts from a fresh file.
        QFile::remove(pfad);
        if (!schreibeVorlage(QStringLiteral("DATABASE"), pfad))
            return 1;
        Datenbank db(pfad);
        if (!db.öffnen({QStringLiteral("Schütze")}))
            return 1;
        {
            // Seeded with n, so each size produces the same points on every run.
            QRandomGenerator zufall{quint32(n)};
            Transaktion tx(db);
            // One tournament row lasting two days, with the five classes and six bows stored as
            // text lists.
            db.ausführen(QStringLiteral("INSERT INTO \"Turnier\" (\"Name\",\"Veranstalter\",\"Dauer\",\"Klassen\",\"Bogen\") "
                                        "VALUES ('Bench','BSV Bench',2,?,?)"),
                         {listeZuText(klassen), listeZuText(bogen)});
            for (int i = 1; i <= n; ++i) {
                // One in twenty without points, as archers who did not turn up.
                const bool ohne = zufall.bounded(20) == 0;
                // Each day's points run from 150 to 399, since bounded(250) yields 0 to 249.
                const int p1 = 150 + int(zufall.bounded(250)), p2 = 150 + int(zufall.bounded(250));
                const qint64 kill = zufall.bounded(30), körper = zufall.bounded(30);
                // Absent archers get NULL for all three point columns and a Wertung of 0.0; the
                // others get berechneWertung over their total, kill and body hits.
                db.ausführen(QStringLiteral("INSERT INTO \"Schütze\" (\"Name\",\"Verein\",\"Klasse\",\"Bogen\",\"AnwTage\",\"Punkte1\","
                                            "\"Punkte2\",\"PunkteGes\",\"Kill\",\"Körper\",\"Wertung\") VALUES (?,?,?,?,12,?,?,?,?,?,?)"),
                             {QStringLiteral("Schütze %1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Verein %1").arg(i % 97),
                              klassen[int(zufall.bounded(klassen.size()))], bogen[int(zufall.bounded(bogen.size()))],
                              ohne ? QVariant() : QVariant(p1), ohne ? QVariant() : QVariant(p2), ohne ? QVariant() : QVariant(p1 + p2),
                              kill, körper, ohne ? 0.0 : berechneWertung(p1 + p2, kill, körper)});
            }
            tx.bestätigen();
        }
        const QString pdf = ordner + QStringLiteral("/buch%1.pdf").arg(n);
        QElapsedTimer uhr;
        uhr.start();
        // The timed span starts with ranking and book planning; rang marks where drawing starts.
        const QVector<Rangliste> listen = ranglisten(db, klassen, bogen, Zusammenstellung::Einzeln);
        const Ergebnisbuch buch =
            planeErgebnisbuch(listen, {QStringLiteral("Bench"), QStringLiteral("BSV Bench"), QString(), 2}, schützenJeKlasse(db, klassen));
        const qint64 rang = uhr.elapsed();
        QPrinter drucker(QPrinter::HighResolution);
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(pdf);
        // Ends with status 1 unless printing reports Fertig.
        if (druckeErgebnisbuch(drucker, buch) != Buchdruck::Fertig)
            return 1;
        const qint64 gesamt = uhr.elapsed();
        // The drawing time is gesamt minus rang. The PDF size is shown in KiB with one decimal
        // place.
        std::printf("%d archers, %d lists, %d pages: %lld ms (ranking and layout %lld ms, drawing %lld ms), PDF %.1f KiB -> %s\n", n,
                    int(buch.listen.size()), buch.seitenzahl(), static_cast<long long>(gesamt), static_cast<long long>(rang),
                    static_cast<long long>(gesamt - rang), QFileInfo(pdf).size() / 1024.0, qPrintable(pdf));
    }
    return 0;
}
