// SPDX-License-Identifier: GPL-3.0-or-later
// Measures opening and closing a tournament of 2,000 archers (closing puts back every
// day-1 group). Not a test: prints the times, asserts nothing about them.
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>

int main(int argc, char* argv[])
{
    Testumgebung::einrichten();
    QApplication app(argc, argv);
    const int schützen = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    const int runden = 5;
    Testdaten::Turnier kopf;
    kopf.dauer = 2;
    kopf.parcours = 2;
    kopf.zieleP1 = 28;
    const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("bench")) + QStringLiteral("/b.tm4"), kopf, schützen);
    TMainFRM main;
    main.setzeBefehlszeile({});
    main.show();
    qint64 öffnen = 0, schließen = 0;
    for (int i = 0; i < runden; ++i) {
        {
            // The score cards moved every group to the other course for day 2.
            Datenbank db(pfad);
            db.öffnen({});
            db.ausführen(QStringLiteral(
                "UPDATE \"Schütze\" SET \"Gruppe\" = CASE WHEN \"Gruppe\" <= 28 THEN \"Gruppe\" + 28 ELSE \"Gruppe\" - 28 END"));
        }
        Dialoge::setzeNächsteAntwort(1);
        QElapsedTimer uhr;
        uhr.start();
        if (!main.öffneTurnierDatei(pfad))
            qFatal("nicht geöffnet");
        öffnen += uhr.restart();
        main.BT_TurnierCloseClick();
        schließen += uhr.elapsed();
    }
    Datenbank db(pfad, Datenbank::Modus::NurLesen);
    db.öffnen({});
    QSqlQuery q(db.sql());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"Gruppe\" IS NOT \"GruppeTag1\""));
    q.next();
    std::printf("%d Schützen: öffnen %.1f ms, schließen (Gruppen zurück) %.1f ms, Mittel aus %d Runden; abweichende Gruppen danach: %d\n",
                schützen, double(öffnen) / runden, double(schließen) / runden, runden, q.value(0).toInt());
    return 0;
}
