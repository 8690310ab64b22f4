// SPDX-License-Identifier: GPL-3.0-or-later
// The results server with the phone entry on 127.0.0.1, as the desk runs it, for the browser
// test: erfassungsdienst <tournament file> <port> [--neu] [--gross] [--import]. With --neu it
// first writes a tournament (6 targets, 12 archers, one day; with --gross 28 targets and 112
// archers, four a group) and makes the groups' links. With
// --import the desk imports registrations all along (100 lines a file, one file every 50 ms,
// each in one transaction) while it serves. Prints "PORT <port>", one line
// "TOKEN <group> <day> <token>" per link, then "BEREIT", and serves until it is ended.
#include "core/cursor.h"
#include "core/datenbank.h"
#include "registration/csvimport.h"
#include "tests/support/testdaten.h"
#include "web/erfassung.h"
#include "web/erfassungsrouten.h"
#include "web/ergebnisquelle.h"
#include "web/ergebnisseiten.h"
#include "web/netzserver.h"
#include "web/zugang.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3)
        return 2;
    const QString pfad = a[1];
    if (a.contains(QStringLiteral("--neu"))) {
        const bool gross = a.contains(QStringLiteral("--gross"));
        Testdaten::Turnier kopf;
        kopf.zieleP1 = gross ? 28 : 6;
        Testdaten::turnier(pfad, kopf, gross ? 112 : 12);
        Datenbank db(pfad);
        if (!db.öffnen({QStringLiteral("Schütze")}))
            return 3;
        // A name that would run as markup if a page did not escape it.
        db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Name\" = ? WHERE \"ID\" = 3"),
                     {QStringLiteral("<img src=x onerror=\"window.boese=1\"> Maier")});
    }
    Datenbank db(pfad);
    if (!db.öffnen({QStringLiteral("Schütze")}))
        return 3;
    const Erfassung::Kopf k = Erfassung::leseKopf(db, false, false);
    Zugang::sichere(db, k.ziele.ZieleGes, k.ziele.Dauer);

    NetzServer server;
    Ergebnisquelle quelle([&db] { return &db; }, [] { return 1; });
    richteErgebnisseiten(server, quelle);
    richteErfassung(server,
                    {[&db] { return &db; }, [] { return false; }, [] { return false; }, [](qint64) {}});
    QString fehler;
    if (!server.starten(QHostAddress::LocalHost, quint16(a[2].toUInt()), &fehler)) {
        std::fprintf(stderr, "%s\n", qPrintable(fehler));
        return 4;
    }
    // The desk's import, on the desk's connection, between the server's requests.
    Cursor schütze(db, QStringLiteral("Schütze"));
    Cursor turnier(db, QStringLiteral("Turnier"));
    QTimer einlesen;
    int datei = 0;
    if (a.contains(QStringLiteral("--import"))) {
        schütze.öffnen();
        turnier.öffnen();
        QObject::connect(&einlesen, &QTimer::timeout, [&] {
            QStringList zeilen;
            ++datei;
            for (int i = 0; i < 100; ++i)
                zeilen << QStringLiteral("D%1z%2;Import;;;;;;Herren;Blank;SV Import").arg(datei).arg(i);
            ImportiereZeilen(zeilen, schütze, turnier, nullptr);
        });
        einlesen.start(50);
    }
    QTextStream aus(stdout);
    aus << "PORT " << server.port() << '\n';
    for (const Zugang::Eintrag& e : Zugang::alle(db))
        aus << "TOKEN " << e.gruppe << ' ' << e.tag << ' ' << e.token << '\n';
    aus << "BEREIT" << Qt::endl;
    return app.exec();
}
