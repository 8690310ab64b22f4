// The relay of group changes to the managers: one manager that stopped reading (a laptop
// that dropped off the network without closing its connection) must not hold back the
// others, and is dropped once it is too far behind.
#include "stationstest.h"

#include "station/stationsserver.h"
#include "station/stationstabelle.h"

#include <QSignalSpy>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
using R = TNetzwerkRecord;

// A manager that connects and then never reads, with a tiny receive window.
class StillerManager
{
public:
    explicit StillerManager(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int klein = 2048;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &klein, sizeof klein);
        sockaddr_in ziel{};
        ziel.sin_family = AF_INET;
        ziel.sin_port = htons(port);
        ziel.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_verbunden = ::connect(m_fd, reinterpret_cast<sockaddr*>(&ziel), sizeof ziel) == 0;
    }
    ~StillerManager() { ::close(m_fd); }
    bool verbunden() const { return m_verbunden; }

private:
    int m_fd = -1;
    bool m_verbunden = false;
};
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
        QTest::newRow("zu lange kein Fortschritt") << (qint64(1) << 40) << 300;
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

        // Changes made on the board, as the board sends them: through the own link.
        constexpr int anzahl = 20000;
        for (int i = 0; i < anzahl; ++i)
            QVERIFY(server.sendeGruppenwechsel(R::gruppenwechsel(QStringLiteral("Schütze %1").arg(i), i % 32000 + 1, i % 24, 1)));
        QTRY_COMPARE_WITH_TIMEOUT(gesund.hole().size(), anzahl, 120000);
        for (int i = 0; i < anzahl; ++i)
            QCOMPARE(gesund.hole().at(i).Name, QStringLiteral("Schütze %1").arg(i));

        // The stalled one is gone, counted down like a closed connection; the healthy one stays.
        QTRY_COMPARE(gestaut.count(), 1);
        QCOMPARE(server.verbindungen(), 1);
        QCOMPARE(gesund.socket.state(), QAbstractSocket::ConnectedState);
        const R noch = R::gruppenwechsel(QStringLiteral("Danach"), 7, 3, 1);
        QVERIFY(server.sendeGruppenwechsel(noch));
        QTRY_COMPARE(gesund.hole().size(), anzahl + 1);
        QCOMPARE(gesund.hole().last(), noch);
    }
};

VENDREL_TEST_MAIN(TestStationsrelais)
#include "tst_stationsrelais.moc"
