#include "stationstest.h"

#include <QElapsedTimer>

// From the first byte of a header and n archers to the complete board. A burst must not
// rebuild the board once per archer.
class TestKolventaLeistung : public QObject
{
    Q_OBJECT
private:
    qint64 miss(int n, int* aktualisierungen)
    {
        auto form = neueStation(QStringLiteral("leistung%1").arg(n));
        if (!QTest::qWaitFor([&] { return form->server().eigeneVerbindungSteht(); }))
            return -1;
        TestManager m;
        if (!m.verbinde(form->server().tcpPort()))
            return -1;
        QList<TNetzwerkRecord> records{TNetzwerkRecord::turnierKopf(QStringLiteral("Massenstart"), 2, 100, 200)};
        for (int i = 1; i <= n; ++i)
            records << TNetzwerkRecord::schütze(QStringLiteral("Schütze %1").arg(i, 4, 10, QLatin1Char('0')), i, i % 201, i % 201 > 100 ? 2 : 1, -1, 12);
        QTest::qWait(50);
        const int vorher = form->brett().aktualisierungen();
        QElapsedTimer uhr;
        uhr.start();
        m.sende(records);
        if (!QTest::qWaitFor([&] { return namenGesamt(form->brett()) == n && form->tabelle().anzahl() == n; }, 120000))
            return -1;
        const qint64 ms = uhr.elapsed();
        *aktualisierungen = form->brett().aktualisierungen() - vorher;
        return ms;
    }

private Q_SLOTS:
    void kopfUnd500Und2000Schuetzen()
    {
        int a500 = 0, a2000 = 0;
        const qint64 t500 = miss(500, &a500);
        const qint64 t2000 = miss(2000, &a2000);
        QVERIFY(t500 >= 0 && t2000 >= 0);
        qInfo("500 Schützen: %lld ms, %d Neuaufbauten; 2000 Schützen: %lld ms, %d Neuaufbauten", t500, a500, t2000, a2000);
        // Rebuilds are coalesced: far fewer than one per archer.
        QVERIFY2(a2000 <= 2000 / 20, qPrintable(QString::number(a2000)));
        QVERIFY2(a500 <= 500 / 10, qPrintable(QString::number(a500)));
    }
};

VENDREL_TEST_MAIN(TestKolventaLeistung)
#include "tst_kolventa_leistung.moc"
