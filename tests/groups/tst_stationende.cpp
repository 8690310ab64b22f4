// SPDX-License-Identifier: GPL-3.0-or-later
// The manager and the station in one process, talking over real sockets on loopback.
#include "core/datenbank.h"
#include "desk/led.h"
#include "desk/mainfrm.h"
#include "groups/installation.h"
#include "groups/stationsclient.h"
#include "groups/tgruppenfrm.h"
#include "tests/groups/anmeldungshilfe.h"
#include "tests/groups/gruppentest.h"
#include "tests/station/stationstest.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QSqlQuery>

#include <memory>

namespace {
using Gruppentest::zeile;

QListWidgetItem* wähle(QListWidget* l, const QString& text)
{
    const auto treffer = l ? l->findItems(text, Qt::MatchExactly) : QList<QListWidgetItem*>{};
    if (treffer.isEmpty())
        return nullptr;
    l->setCurrentItem(treffer.first());
    return treffer.first();
}
} // namespace

class TestStationEnde : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Gruppentest::registriereGruppenfenster(); }

    void managerAndStationKeepTheGroupsInStep()
    {
        auto station = neueStation(QStringLiteral("ende_station"));
        QVERIFY(station->bereit());

        Testdaten::Turnier kopf;
        kopf.name = QStringLiteral("Frühjahrsturnier");
        kopf.dauer = 2;
        kopf.parcours = 2;
        kopf.zieleP1 = 6;
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("ende")) + QStringLiteral("/t.tm4"), kopf, 20);

        TMainFRM main;
        installiereGruppen(main);
        Anmeldungshilfe::installiere(main);
        auto* client = main.findChild<StationsClient*>(QStringLiteral("StationsClient"));
        QVERIFY(client);
        client->setzeZiel(QHostAddress(QHostAddress::LocalHost), station->server().udpPort(), station->server().tcpPort());
        main.show();
        QVERIFY(main.öffneTurnierDatei(pfad));

        // Opening the group window starts discovery; the timer's own cycle finds the station.
        Gruppentest::öffneGruppenfenster(main);
        TGruppenFRM* fenster = Gruppentest::gruppenfenster(main);
        QVERIFY(fenster);
        QVERIFY(client->timerLäuft());
        QTRY_VERIFY_WITH_TIMEOUT(client->netzwerkStatus() == QStringLiteral("Kolventa: Verbunden"), Testumgebung::WarteMs);
        QVERIFY(main.zustand.StationVerbunden);

        TGruppenBrett& brett = station->brett();
        QTRY_COMPARE(namenGesamt(brett), 20);
        QCOMPARE(brett.anzahlBretter(), 12);
        QCOMPARE(station->windowTitle(), QStringLiteral("Kolventa [Frühjahrsturnier] (P1 = Parcours1, P2 = Parcours 2)"));
        QCOMPARE(station->server().verbindungen(), 1);
        QTRY_COMPARE(namenIn(brett.box(5)), (QStringList{QStringLiteral("Schütze 0005"), QStringLiteral("Schütze 0017")}));

        // A drop on the station's board reaches the manager's file and its open window.
        QVERIFY(wähle(brett.box(5), QStringLiteral("Schütze 0017")));
        brett.DrgDrop(brett.box(4), brett.box(5));
        QTRY_COMPARE(zeile(pfad, 17), (QVariantList{4, 4, 1}));
        QTRY_VERIFY(fenster->box(4)->findItems(QStringLiteral("Schütze 0017"), Qt::MatchExactly).size() == 1);
        QVERIFY(fenster->box(5)->findItems(QStringLiteral("Schütze 0017"), Qt::MatchExactly).isEmpty());

        QVERIFY(wähle(brett.box(4), QStringLiteral("Schütze 0017")));
        brett.DrgDrop(brett.G(), brett.box(4));
        QTRY_VERIFY(fenster->Liste()->findItems(QStringLiteral("Schütze 0017"), Qt::MatchExactly).size() == 1);
        QVERIFY(zeile(pfad, 17).at(0).isNull());

        // A drop in the manager's window reaches the station's board.
        QVERIFY(wähle(fenster->box(3), QStringLiteral("Schütze 0003")));
        fenster->ListeDragDrop(fenster->box(10), fenster->box(3));
        QCOMPARE(zeile(pfad, 3), (QVariantList{10, 10, 2}));
        QTRY_VERIFY(namenIn(brett.box(10)).contains(QStringLiteral("Schütze 0003")));
        QVERIFY(!namenIn(brett.box(3)).contains(QStringLiteral("Schütze 0003")));

        Testumgebung::bildschirmfoto(&main, QStringLiteral("gruppenfenster_nach_abgleich"));

        // A registration saved while connected appears on the station; a deleted one goes.
        QVERIFY(Anmeldungshilfe::öffne(main));
        Anmeldungshilfe::erfasse(main, QStringLiteral("Neu, Nora"), QStringLiteral("SV Nord"), QStringLiteral("Damen"),
                                 QStringLiteral("Blank"));
        QTRY_VERIFY(namenIn(brett.G()).contains(QStringLiteral("Neu, Nora")));
        QCOMPARE(namenGesamt(brett), 21);
        QVERIFY(Anmeldungshilfe::lösche(main, QStringLiteral("Neu, Nora")));
        QTRY_VERIFY(!namenIn(brett.G()).contains(QStringLiteral("Neu, Nora")));
        QCOMPARE(namenGesamt(brett), 20);
        // Connected and idle: the lamp is green and lit.
        QTRY_COMPARE(main.Led()->farbe(), TLed::Farbe::Gruen);
        QTRY_VERIFY(main.Led()->an());

        Testumgebung::bildschirmfoto(station.get(), QStringLiteral("station_nach_abgleich"));

        // The station goes away and comes back: the manager finds it again and sends the
        // whole list, with the change made meanwhile.
        client->setzeTimer(false);
        station->server().neuStarten();
        QTRY_VERIFY_WITH_TIMEOUT(!main.zustand.StationVerbunden, Testumgebung::WarteMs);
        QVERIFY(client->timerLäuft());
        // A station on test ports may come back on other ones.
        client->setzeZiel(QHostAddress(QHostAddress::LocalHost), station->server().udpPort(), station->server().tcpPort());
        QTRY_VERIFY_WITH_TIMEOUT(client->netzwerkStatus() == QStringLiteral("Kolventa: Verbunden"), Testumgebung::WarteMs);
        QTRY_COMPARE(namenGesamt(brett), 20);
        QVERIFY(namenIn(brett.G()).contains(QStringLiteral("Schütze 0017")));
        QVERIFY(namenIn(brett.box(10)).contains(QStringLiteral("Schütze 0003")));

        main.SchließeAlleModulfenster();
    }
};

VENDREL_TEST_MAIN(TestStationEnde)
#include "tst_stationende.moc"
