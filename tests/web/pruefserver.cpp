// SPDX-License-Identifier: GPL-3.0-or-later
// The results server over a fixture tournament, for the browser test: prints "PORT <n>" and
// then follows commands on stdin, one per line. With the argument "gross" the tournament
// has 7 classes and 6 bow classes, 41 of their 42 pairs with 4 to 16 archers with points,
// and every archer in a start group of four.
//
//   speichere <name> <punkte> <kill> <körper>   stores day-1 points as the results entry does
//   ende                                         stops
// Binds 127.0.0.1 only.
#include "core/cursor.h"
#include "core/datenbank.h"
#include "results/wertung.h"
#include "tests/evaluation/schuetzenfixture.h"
#include "web/ergebnisquelle.h"
#include "web/ergebnisseiten.h"
#include "web/netzserver.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {
// Looks up the archer by exact Name and writes Punkte1, Kill and Körper in one edit, with
// wendeWertungAn run on the cursor before the write. Returns false before bearbeiten when no name
// matches, so nothing changes and the caller answers FEHLT.
bool speichere(Datenbank& db, const QString& name, int punkte, int kill, int körper)
{
    Cursor s(db, QStringLiteral("Schütze"));
    s.reaktionen.vorSpeichern = [](Cursor& c) { wendeWertungAn(c); };
    s.öffnen();
    if (!s.finde(QStringLiteral("Name"), name))
        return false;
    s.bearbeiten();
    s.setze(QStringLiteral("Punkte1"), punkte);
    s.setze(QStringLiteral("Kill"), kill);
    s.setze(QStringLiteral("Körper"), körper);
    s.speichern();
    return true;
}

// Seven named archers over Herren and Damen, Compound and Blank, with a 300 points, 5 kills, 7
// body hits tie across classes, one archer without points and one whose name is HTML markup, plus
// twelve in Herren Blank.
QVector<Testschütze> fixture()
{
    const QString h = QStringLiteral("Herren"), d = QStringLiteral("Damen"), c = QStringLiteral("Compound"), b = QStringLiteral("Blank");
    QVector<Testschütze> s = {
        {QStringLiteral("Anna Adler"), 300, 0, 5, 7, d, c},
        {QStringLiteral("Bernd Bauer"), 300, 0, 5, 7, h, c},
        {QStringLiteral("Carl Christ"), 310, 0, 2, 0, h, c},
        {QStringLiteral("Dieter Dachs"), 280, 0, 1, 0, h, c},
        {QStringLiteral("<img src=x onerror=window.__xss=1><script>window.__xss=2</script>"), 250, 0, 0, 0, h, c},
        {QStringLiteral("Emil Ente"), {}, {}, 0, 0, h, c},
        {QStringLiteral("Frieda Fuchs"), 295, 0, 3, 0, d, b},
    };
    // Zero-padded to two digits: i = 0 gives "Gerd Gans 01", i = 11 gives "Gerd Gans 12" with 211
    // points; kills cycle 0 to 3.
    for (int i = 0; i < 12; ++i)
        s.append({QStringLiteral("Gerd Gans %1").arg(i + 1, 2, 10, QLatin1Char('0')), 200 + i, 0, i % 4, 0, h, b});
    return s;
}

const QStringList kGrosseKlassen = {QStringLiteral("Damen"),   QStringLiteral("Herren"),   QStringLiteral("Jugend"),  QStringLiteral("Junioren"),
                                    QStringLiteral("Kinder"),  QStringLiteral("Senioren"), QStringLiteral("Seniorinnen")};
const QStringList kGrosseBogen = {QStringLiteral("Blank"),    QStringLiteral("Compound"), QStringLiteral("Instinktiv"),
                                  QStringLiteral("Jagd"),     QStringLiteral("Langbogen"), QStringLiteral("Recurve")};

// Pairs are numbered paar = k × 6 + b, so 41 is the last one, Seniorinnen with Recurve. Pair 0
// gets 4 archers, pair 1 gets 4 + 7 = 11, pair 2 gets 4 + 14 % 13 = 5, never more than 16; points
// run from 181 to 380, and the running n at the end keeps every name unique once first and last
// names repeat.
QVector<Testschütze> grosseFixture()
{
    const QStringList vornamen = {"Anna", "Bernd", "Clara", "Dirk", "Eva", "Felix", "Greta", "Hans", "Ida", "Jonas", "Karla", "Lukas", "Mia"};
    const QStringList nachnamen = {"Adler", "Bär", "Dachs", "Eule", "Fuchs", "Hirsch", "Igel", "Luchs", "Marder", "Otter", "Reh", "Wolf"};
    QVector<Testschütze> s;
    int n = 0;
    for (int k = 0; k < kGrosseKlassen.size(); ++k)
        for (int b = 0; b < kGrosseBogen.size(); ++b) {
            const int paar = k * int(kGrosseBogen.size()) + b;
            if (paar == 41)
                continue; // one pair without any archer with points
            const int anzahl = 4 + (paar * 7) % 13;
            for (int i = 0; i < anzahl; ++i, ++n) {
                const int punkte = 380 - (i * 17 + paar) % 200;
                s.append({vornamen[n % vornamen.size()] + QLatin1Char(' ') + nachnamen[(n / vornamen.size()) % nachnamen.size()] +
                              QStringLiteral(" %1").arg(n),
                          punkte, punkte - 10, qint64(i % 7), qint64(i % 5), kGrosseKlassen[k], kGrosseBogen[b]});
            }
        }
    return s;
}
} // namespace

int main(int argc, char* argv[])
{
    Testumgebung::einrichten();
    QCoreApplication app(argc, argv);
    const bool gross = argc > 1 && QByteArray(argv[1]) == "gross";
    const QString pfad = gross ? turnierMit(QStringLiteral("browser-gross"), grosseFixture(), 2, kGrosseKlassen, kGrosseBogen)
                               : turnierMit(QStringLiteral("browser"), fixture());
    Datenbank db(pfad);
    if (!db.öffnen({QStringLiteral("Schütze")}))
        return 2;
    // Every Turnier row gets the name. The next update numbers groups by integer division, so IDs
    // 1 to 4 form group 1 and ID 5 opens group 2, and gives ID 7 the club "SV Tal 2".
    db.ausführen(QStringLiteral("UPDATE \"Turnier\" SET \"Name\" = ?"), {QStringLiteral("3D-Turnier am Waldrand")});
    // Start groups of four on both days, and a club for every archer.
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = (\"ID\" - 1) / 4 + 1, \"AnwTage\" = 12, "
                                "\"Verein\" = 'SV Tal ' || (\"ID\" % 5)"));
    // The pages read day 1 from the same Datenbank that speichere writes through.
    Ergebnisquelle quelle([&db] { return &db; }, [] { return 1; });
    NetzServer server;
    richteErgebnisseiten(server, quelle);
    QString fehler;
    // Port 0 lets the system pick a free port, which server.port() then reports; exit code 3 tells
    // a failed start apart from 2, a file that would not open.
    if (!server.starten(QHostAddress::LocalHost, 0, &fehler)) {
        std::fprintf(stderr, "%s\n", qPrintable(fehler));
        return 3;
    }
    std::printf("PORT %d\n", server.port());
    // stdout is a pipe for the browser test, so without the flush the PORT line could sit in the
    // buffer while the test waits for it.
    std::fflush(stdout);

    // Fires whenever stdin is readable; each activation reads exactly one line.
    QSocketNotifier eingabe(0, QSocketNotifier::Read);
    QObject::connect(&eingabe, &QSocketNotifier::activated, &app, [&] {
        char zeile[512];
        // End of input or a read error stops the program, so closing stdin ends it just like
        // "ende".
        if (!std::fgets(zeile, sizeof zeile, stdin)) {
            app.quit();
            return;
        }
        const QStringList teile = QString::fromUtf8(zeile).trimmed().split(QLatin1Char(' '));
        // Six parts at least: the command, a name of two or more words and three numbers.
        // "speichere Anna Adler 310 2 1" gives name = mid(1, 2) = "Anna Adler" and the last three
        // parts as points, kills and body hits; toInt turns a non-number into 0.
        if (teile.value(0) == QLatin1String("speichere") && teile.size() >= 6) {
            const QString name = teile.mid(1, teile.size() - 4).join(QLatin1Char(' '));
            const int n = int(teile.size());
            const bool ok = speichere(db, name, teile[n - 3].toInt(), teile[n - 2].toInt(), teile[n - 1].toInt());
            std::printf(ok ? "OK\n" : "FEHLT\n");
        } else if (teile.value(0) == QLatin1String("ende")) {
            app.quit();
        } else {
            std::printf("?\n");
        }
        std::fflush(stdout);
    });
    return app.exec();
}
