// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/datenbank.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"
#include "tests/support/transaktionswaechter.h"

#include <QEventLoop>
#include <QTimer>

namespace {
// The guard in recording mode for one test, put back afterwards.
struct Aufzeichnung
{
    Aufzeichnung()
    {
        // The list returned here is discarded; the later verstöße() calls in each test expect to
        // see only what happened while this object lived.
        Transaktionswaechter::verstöße();
        Transaktionswaechter::setzeModus(Transaktionswaechter::Modus::Aufzeichnen);
    }
    // The default mode is put back, not the mode found at construction, so each test leaves the
    // guard as the following tests expect it.
    ~Aufzeichnung() { Transaktionswaechter::setzeModus(Transaktionswaechter::standardModus()); }
};
} // namespace

// The guard every test runs under: planted violations are caught and named, ordinary work
// inside a transaction and events after the commit are not.
class TestTransaktionswaechter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // One tournament file with three archers is made once for the whole class; each test opens
        // its own Datenbank on it.
        m_pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("w")) + QStringLiteral("/t.tm4"), {}, 3);
    }

    void verstoesseWerdenErkanntUndBenannt_data()
    {
        // art picks how events are delivered inside the open write transaction: 0 runs a queued
        // call, 1 a nested loop woken by a timer, any other value a deferred delete, which row 3
        // reaches.
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("processEvents mit Aufruf in der Warteschlange") << 0 << QStringLiteral("MetaCall an QTimer \"ziel\"");
        QTest::newRow("verschachtelte Schleife mit Zeitgeber") << 1 << QStringLiteral("Timer an QTimer \"ziel\"");
        QTest::newRow("deleteLater ausgeliefert") << 3 << QStringLiteral("DeferredDelete an QObject \"weg\"");
    }
    void verstoesseWerdenErkanntUndBenannt()
    {
        QFETCH(int, art);
        QFETCH(QString, erwartet);
        Datenbank db(m_pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        QTimer ziel;
        ziel.setObjectName(QStringLiteral("ziel"));
        // Declared after db and ziel, so it is destroyed first and the default mode returns before
        // the connection and the timer go away.
        Aufzeichnung aufzeichnung;
        {
            Transaktion tx(db);
            db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET Punkte1 = 1"));
            // The UPDATE inside the transaction makes it a write transaction, and only while such
            // a transaction is open are delivered events recorded.
            QCOMPARE(Datenbank::offeneSchreibtransaktionen(), 1);
            if (art == 0) {
                QMetaObject::invokeMethod(&ziel, [] {}, Qt::QueuedConnection);
                QCoreApplication::processEvents();
            } else if (art == 1) {
                QEventLoop schleife;
                connect(&ziel, &QTimer::timeout, &schleife, &QEventLoop::quit);
                // The first timeout quits the nested loop, so one timer event reaches ziel while
                // the transaction is still open.
                ziel.start(1);
                schleife.exec();
            } else {
                auto* weg = new QObject;
                weg->setObjectName(QStringLiteral("weg"));
                weg->deleteLater();
                // Only deferred deletes are flushed, so weg is destroyed inside the transaction
                // and the guard names it by its object name.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            // The violation is still reported after the commit: it was recorded when the event
            // arrived.
            tx.bestätigen();
        }
        const QStringList v = Transaktionswaechter::verstöße();
        QVERIFY2(!v.isEmpty(), "nicht erkannt");
        // On failure the whole list is printed, so a mismatch shows what the guard named instead.
        QVERIFY2(v.join(QLatin1Char('\n')).contains(erwartet), qPrintable(v.join(QLatin1Char('\n'))));
    }

    // Work that belongs to the call (objects made, signals, a read-only connection's open
    // transaction) and events after the commit are not violations.
    void erlaubtesBleibtStill()
    {
        Datenbank db(m_pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Datenbank leser(m_pfad, Datenbank::Modus::NurLesen);
        QVERIFY(leser.öffnen({QStringLiteral("Schütze")}));
        Aufzeichnung aufzeichnung;
        bool gelaufen = false;
        {
            Transaktion tx(db);
            QObject eltern;
            auto* kind = new QObject(&eltern); // ChildAdded, sent within the call
            Q_UNUSED(kind);
            // A zero-delay single shot posted inside the transaction runs only after the commit,
            // during QTRY_VERIFY's event processing, and must not count.
            QTimer::singleShot(0, [&gelaufen] { gelaufen = true; });
            tx.bestätigen();
        }
        QCOMPARE(Datenbank::offeneSchreibtransaktionen(), 0);
        QTRY_VERIFY(gelaufen);
        {
            Transaktion nurLesen(leser);
            // A transaction on the read-only connection is not counted as a write transaction, so
            // processing events inside it is allowed.
            QCOMPARE(Datenbank::offeneSchreibtransaktionen(), 0);
            QCoreApplication::processEvents();
            nurLesen.bestätigen();
        }
        QCOMPARE(Transaktionswaechter::verstöße(), QStringList());
    }

private:
    // Path of the tournament file made in initTestCase and shared by every test.
    QString m_pfad;
};

VENDREL_TEST_MAIN(TestTransaktionswaechter)
#include "tst_transaktionswaechter.moc"
