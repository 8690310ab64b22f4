// SPDX-License-Identifier: GPL-3.0-or-later
#include "stationstest.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

// From the first byte of a header and n archers to the complete board. A burst must not
// rebuild the board once per archer.
class TestKolventaLeistung : public QObject
{
    Q_OBJECT
private:
    qint64 miss(int n, int* aktualisierungen)
    {
        auto form = neueStation(QStringLiteral("leistung%1").arg(n));
        if (!QTest::qWaitFor([&] { return form->server().eigeneVerbindungSteht(); }, Testumgebung::WarteMs))
            return -1;
        TestManager m;
        if (!m.verbinde(form->server().tcpPort()))
            return -1;
        QList<TNetzwerkRecord> records{TNetzwerkRecord::turnierKopf(QStringLiteral("Massenstart"), 2, 100, 200)};
        for (int i = 1; i <= n; ++i)
            records << TNetzwerkRecord::schütze(QStringLiteral("Schütze %1").arg(i, 4, 10, QLatin1Char('0')), i, i % 201,
                                                i % 201 > 100 ? 2 : 1, -1, 12);
        QTest::qWait(50);
        const int vorher = form->brett().aktualisierungen();
        QElapsedTimer uhr;
        uhr.start();
        m.sende(records);
        // A plain event loop, as in the program (QTest's waits sleep between their checks).
        bool fertig = false;
        QEventLoop schleife;
        QTimer prüfen;
        QObject::connect(&prüfen, &QTimer::timeout, &schleife, [&] {
            if (form->brett().anzahlBretter() == 200 && namenGesamt(form->brett()) == n && form->tabelle().anzahl() == n) {
                fertig = true;
                schleife.quit();
            } else if (uhr.elapsed() > 120000) {
                schleife.quit();
            }
        });
        prüfen.start(1);
        schleife.exec();
        if (!fertig)
            return -1;
        const qint64 ms = uhr.elapsed();
        *aktualisierungen = form->brett().aktualisierungen() - vorher;
        return ms;
    }

private Q_SLOTS:
    void kopfUnd500Und2000Schuetzen()
    {
        int a = 0;
        QVERIFY(miss(50, &a) >= 0); // first fonts, collator and sockets out of the way
        // Median of three runs each.
        auto median = [&](int n, int* aktualisierungen) {
            QList<qint64> zeiten;
            for (int i = 0; i < 3; ++i)
                zeiten << miss(n, aktualisierungen);
            std::sort(zeiten.begin(), zeiten.end());
            return zeiten.contains(-1) ? qint64(-1) : zeiten[1];
        };
        int a0 = 0, a500 = 0, a2000 = 0;
        const qint64 t0 = median(0, &a0); // the header alone: 200 boards are built
        const qint64 t500 = median(500, &a500);
        const qint64 t2000 = median(2000, &a2000);
        QVERIFY(t500 >= 0 && t2000 >= 0);
        qInfo("Erstes Byte bis fertiges Brett: nur Kopf %lld ms, 500 Schützen %lld ms (%d Neuaufbauten), 2000 Schützen %lld ms (%d "
              "Neuaufbauten)",
              t0, t500, a500, t2000, a2000);
        // Rebuilds are coalesced: far fewer than one per archer.
        QVERIFY2(a2000 <= 2000 / 20, qPrintable(QString::number(a2000)));
        QVERIFY2(a500 <= 500 / 10, qPrintable(QString::number(a500)));
    }
};

VENDREL_TEST_MAIN(TestKolventaLeistung)
#include "tst_kolventa_leistung.moc"
