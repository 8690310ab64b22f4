// SPDX-License-Identifier: GPL-3.0-or-later
// The relay of group changes to the managers: one manager that stopped reading (a laptop
// that dropped off the network without closing its connection) must not hold back the
// others, and is dropped once it is too far behind. And who may be a manager at all.
#include "stationstest.h"

#include "core/inidatei.h"
#include "core/pfade.h"

#include "station/stationsserver.h"
#include "station/stationstabelle.h"
#include "tests/support/stillermanager.h"

#include <QDir>
#include <QSignalSpy>

namespace {
using R = TNetzwerkRecord;
} // namespace

class TestStationsrelais : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gestauterManagerHaeltKeinenAnderenAuf_data()
    {
        QTest::addColumn<qint64>("grenze");
        QTest::addColumn<int>("stillstandMs");
        // Far more than both kernels buffer on loopback, so the station's own queue grows.
        QTest::newRow("zu viel Ungesendetes") << qint64(256 * 1024) << 600000;
        QTest::newRow("zu lange kein Fortschritt") << (qint64(1) << 40) << 2000;
    }
    void gestauterManagerHaeltKeinenAnderenAuf()
    {
        QFETCH(qint64, grenze);
        QFETCH(int, stillstandMs);
        Stationstabelle tabelle;
        StationsKonfiguration k = testKonfiguration();
        k.ausgangGrenze = grenze;
        k.stillstandMs = stillstandMs;
        StationsServer server(tabelle, k);
        QVERIFY(server.starten());
        QTRY_VERIFY(server.eigeneVerbindungSteht());

        StillerManager still(server.tcpPort());
        QVERIFY(still.verbunden());
        TestManager gesund;
        QVERIFY(gesund.verbinde(server.tcpPort()));
        QTRY_COMPARE(server.verbindungen(), 2);
        QSignalSpy gestaut(&server, &StationsServer::managerGestaut);

        // Changes made on the board, as the board sends them: through the own link, in
        // bursts of 200. The healthy manager gets each burst whole before the next one,
        // while the stalled one falls further behind with every burst.
        constexpr int anzahl = 20000, stoß = 200;
        for (int i = 0; i < anzahl; ++i) {
            QVERIFY(server.sendeGruppenwechsel(R::gruppenwechsel(QStringLiteral("Schütze %1").arg(i), i % 32000 + 1, i % 24, 1)));
            if ((i + 1) % stoß == 0)
                QTRY_COMPARE(gesund.hole().size(), i + 1);
        }
        for (int i = 0; i < anzahl; ++i)
            QCOMPARE(gesund.hole().at(i).Name, QStringLiteral("Schütze %1").arg(i));

        // The stalled one is gone, counted down like a closed connection; the healthy one stays.
        QTRY_COMPARE_WITH_TIMEOUT(gestaut.count(), 1, 30000);
        QCOMPARE(server.verbindungen(), 1);
        QCOMPARE(gesund.socket.state(), QAbstractSocket::ConnectedState);
        const R noch = R::gruppenwechsel(QStringLiteral("Danach"), 7, 3, 1);
        QVERIFY(server.sendeGruppenwechsel(noch));
        QTRY_COMPARE(gesund.hole().size(), anzahl + 1);
        QCOMPARE(gesund.hole().last(), noch);
    }

    // The board keeps sending while the stalled manager is dropped: the relay to the
    // healthy one goes on through the drop and after it, nothing lost, nothing reordered.
    void dauerstromLaeuftUeberDasTrennenWeiter()
    {
        Stationstabelle tabelle;
        StationsKonfiguration k = testKonfiguration();
        k.ausgangGrenze = 256 * 1024;
        StationsServer server(tabelle, k);
        QVERIFY(server.starten());
        QTRY_VERIFY(server.eigeneVerbindungSteht());

        StillerManager still(server.tcpPort());
        QVERIFY(still.verbunden());
        TestManager gesund;
        QVERIFY(gesund.verbinde(server.tcpPort()));
        QTRY_COMPARE(server.verbindungen(), 2);
        // Read as it arrives, like a manager does; the board never waits for it.
        QObject::connect(&gesund.socket, &QTcpSocket::readyRead, [&gesund] { gesund.hole(); });

        constexpr int anzahl = 20000;
        int gesendet = 0, beimTrennen = -1, angekommenBeimTrennen = -1;
        QObject::connect(&server, &StationsServer::managerGestaut, [&] {
            beimTrennen = gesendet;
            angekommenBeimTrennen = int(gesund.empfangen.size());
        });
        for (; gesendet < anzahl; ++gesendet) {
            QVERIFY(server.sendeGruppenwechsel(R::gruppenwechsel(QString::number(gesendet), gesendet % 32000 + 1, gesendet % 24, 1)));
            if (gesendet % 10 == 9)
                QCoreApplication::processEvents();
        }
        QTRY_COMPARE_WITH_TIMEOUT(gesund.hole().size(), anzahl, 120000);
        for (int i = 0; i < anzahl; ++i)
            QCOMPARE(gesund.hole().at(i).Name, QString::number(i));

        // Dropped once, in the middle of the flow, with most of the changes still to come.
        QVERIFY2(beimTrennen > 0 && beimTrennen < anzahl / 2, qPrintable(QString::number(beimTrennen)));
        QVERIFY(angekommenBeimTrennen < anzahl / 2);
        QCOMPARE(server.verbindungen(), 1);
        QCOMPARE(gesund.socket.state(), QAbstractSocket::ConnectedState);
    }

    // The station's settings file may name the managers allowed to connect; every other
    // connection is closed unread. The test's managers all come from 127.0.0.1.
    void nurErlaubteManager_data()
    {
        QTest::addColumn<QString>("eintrag"); // null: no key in the file
        QTest::addColumn<bool>("erlaubt");
        QTest::newRow("keine Einstellung") << QString() << true;
        QTest::newRow("leer") << QString(QLatin1String("")) << true;
        QTest::newRow("diese Adresse") << QStringLiteral("127.0.0.1") << true;
        QTest::newRow("als IPv6 geschrieben") << QStringLiteral("::ffff:127.0.0.1") << true;
        QTest::newRow("unter mehreren") << QStringLiteral("192.168.1.20; 127.0.0.1, 10.0.0.3") << true;
        QTest::newRow("nur eine andere") << QStringLiteral("192.168.1.20") << false;
        QTest::newRow("keine Adresse") << QStringLiteral("Vereinsheim") << false;
    }
    void nurErlaubteManager()
    {
        QFETCH(QString, eintrag);
        QFETCH(bool, erlaubt);
        const QString datei = Pfade::einstellungsOrdner() + QStringLiteral("Kolventa.ini");
        QVERIFY(QDir().mkpath(Pfade::einstellungsOrdner()));
        QFile::remove(datei);
        if (!eintrag.isNull())
            QVERIFY(IniDatei(datei).schreibeText(QStringLiteral("Netzwerk"), QStringLiteral("ErlaubteManager"), eintrag));

        Stationstabelle tabelle;
        QVERIFY(tabelle.anlegen(Testumgebung::neuerOrdner(QStringLiteral("zugang")) + QStringLiteral("/Kolventa.tmp")));
        StationsKonfiguration k = testKonfiguration();
        k.erlaubteManager = StationsKonfiguration::ausUmgebung().erlaubteManager;
        StationsServer server(tabelle, k);
        QVERIFY(server.starten());
        QTRY_VERIFY(server.eigeneVerbindungSteht());
        QSignalSpy abgewiesen(&server, &StationsServer::managerAbgewiesen);

        TestManager manager;
        QVERIFY(manager.verbinde(server.tcpPort()));
        manager.sende({R::turnierKopf(QStringLiteral("Frühjahr"), 1, 12, 12), R::schütze(QStringLiteral("Eva Roth"), 4, 2, 1)});
        if (erlaubt) {
            QTRY_COMPARE(tabelle.anzahl(), 1);
            QCOMPARE(server.turnierName(), QStringLiteral("Frühjahr"));
            QCOMPARE(server.verbindungen(), 1);
            QVERIFY(server.sendeGruppenwechsel(R::gruppenwechsel(QStringLiteral("Eva Roth"), 4, 3, 1)));
            QTRY_COMPARE(manager.hole().size(), 1);
            QCOMPARE(abgewiesen.count(), 0);
        } else {
            QTRY_COMPARE(manager.socket.state(), QAbstractSocket::UnconnectedState);
            QCOMPARE(abgewiesen.count(), 1);
            QCOMPARE(abgewiesen.first().first().toString(), QStringLiteral("127.0.0.1"));
            QCOMPARE(server.verbindungen(), 0);
            QVERIFY(server.turnierName().isEmpty());
            QCOMPARE(tabelle.anzahl(), 0);
            // The station's own link is never refused.
            QVERIFY(server.eigeneVerbindungSteht());
        }
    }
};

VENDREL_TEST_MAIN(TestStationsrelais)
#include "tst_stationsrelais.moc"
