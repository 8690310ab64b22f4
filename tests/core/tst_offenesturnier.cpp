// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/offenesturnier.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QThread>

namespace {
const QStringList Tabellen = {QStringLiteral("Turnier"), QStringLiteral("Schütze"), QStringLiteral("Punkte")};

QString neuesTurnier(const QString& name, int schützen = 5)
{
    return Testdaten::turnier(Testumgebung::neuerOrdner(name) + QStringLiteral("/t.tm4"), {}, schützen);
}

Aenderung einzige(QSignalSpy& spy)
{
    if (spy.count() != 1)
        return {};
    return spy.at(0).at(0).value<Aenderung>();
}

// Posts one field of one archer through the cursor, as a window does.
void setzeFeld(Cursor& s, qint64 id, const QString& feld, const QVariant& wert)
{
    if (!s.finde(QStringLiteral("ID"), id))
        qFatal("Schütze %lld fehlt", id);
    s.bearbeiten();
    s.setze(feld, wert);
    s.speichern();
}

qint64 punkte1(Datenbank& db, qint64 id)
{
    QSqlQuery q(db.sql());
    q.prepare(QStringLiteral("SELECT Punkte1 FROM \"Schütze\" WHERE ID = ?"));
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0).toLongLong() : -1;
}
} // namespace

class TestOffenesTurnier : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A committed write is announced once the commit returned, on the next turn of the event
    // loop, with the archers and fields the cursors wrote; the stand rose at the commit.
    void commitWirdNachherAngekuendigt()
    {
        OffenesTurnier t;
        QVERIFY(t.öffnen(neuesTurnier(QStringLiteral("commit")), Tabellen));
        QSignalSpy spy(&t, &OffenesTurnier::geaendert);
        Cursor s(*t.datenbank(), QStringLiteral("Schütze"));
        s.öffnen();
        const quint64 vorher = t.stand();
        {
            OffenesTurnier::Schreiben w(t, Herkunft::Import);
            for (const qint64 id : {2, 4})
                setzeFeld(s, id, QStringLiteral("Punkte1"), 300 + id);
            QCOMPARE(t.stand(), vorher); // nothing committed yet
            w.bestätigen();
        }
        QCOMPARE(t.stand(), vorher + 1);
        QCOMPARE(spy.count(), 0); // not from inside the commit
        QTRY_COMPARE(spy.count(), 1);
        const Aenderung a = einzige(spy);
        QCOMPARE(a.herkunft, Herkunft::Import);
        QCOMPARE(a.schützen, (QSet<qint64>{2, 4}));
        QVERIFY(!a.alleSchützen);
        QCOMPARE(a.felder, QSet<QString>{QStringLiteral("Punkte1")});
        QVERIFY(a.betrifft(2) && !a.betrifft(3));
        QCOMPARE(a.stand, t.stand());
    }

    // A rollback of a transaction that wrote raises the stand (the data a cache was built from
    // may be gone) and announces nothing; a transaction that wrote nothing changes neither.
    void rollbackHebtStandOhneAnkuendigung_data()
    {
        QTest::addColumn<bool>("schreibt");
        QTest::addColumn<bool>("innenZurück"); // an inner scope rolls back, spoiling the outer
        QTest::newRow("geschrieben") << true << false;
        QTest::newRow("innen verworfen") << true << true;
        QTest::newRow("nur gelesen") << false << false;
    }
    void rollbackHebtStandOhneAnkuendigung()
    {
        QFETCH(bool, schreibt);
        QFETCH(bool, innenZurück);
        OffenesTurnier t;
        QVERIFY(t.öffnen(neuesTurnier(QStringLiteral("rollback")), Tabellen));
        QSignalSpy spy(&t, &OffenesTurnier::geaendert);
        const quint64 vorher = t.stand();
        bool geworfen = false;
        try {
            t.schreibe(Herkunft::Tisch, [&] {
                if (schreibt)
                    t.datenbank()->ausführen(QStringLiteral("UPDATE \"Schütze\" SET Punkte1 = 99 WHERE ID = 1"));
                if (innenZurück)
                    OffenesTurnier::Schreiben innen(t); // left without bestätigen()
                else if (schreibt)
                    throw DatenbankFehler(QStringLiteral("Abbruch"));
            });
        } catch (const DatenbankFehler&) {
            geworfen = true;
        }
        QCOMPARE(geworfen, schreibt);
        QCOMPARE(t.stand(), schreibt ? vorher + 1 : vorher);
        QCOMPARE(punkte1(*t.datenbank(), 1), 0);
        QCOMPARE(Datenbank::offeneSchreibtransaktionen(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(spy.count(), 0);
    }

    // Writes that name nobody: one row posted outside a transaction is its own commit; rows
    // written past the cursors are announced as "every archer, any field"; a scope that names
    // its archers is announced with those.
    void ungenannteUndGenannteSchreibvorgaenge()
    {
        OffenesTurnier t;
        QVERIFY(t.öffnen(neuesTurnier(QStringLiteral("ungenannt")), Tabellen));
        QSignalSpy spy(&t, &OffenesTurnier::geaendert);
        Cursor s(*t.datenbank(), QStringLiteral("Schütze"));
        s.öffnen();
        setzeFeld(s, 3, QStringLiteral("Kill"), 4);
        QTRY_COMPARE(spy.count(), 1);
        Aenderung a = einzige(spy);
        QCOMPARE(a.schützen, QSet<qint64>{3});
        QCOMPARE(a.felder, QSet<QString>{QStringLiteral("Kill")});

        spy.clear();
        t.schreibe(Herkunft::Tisch, [&] { t.datenbank()->ausführen(QStringLiteral("UPDATE \"Schütze\" SET Gruppe = 2")); });
        QTRY_COMPARE(spy.count(), 1);
        a = einzige(spy);
        QVERIFY(a.alleSchützen && a.alleFelder && a.betrifft(5) && a.betrifftFeld(QStringLiteral("Gruppe")));

        spy.clear();
        t.schreibe(Herkunft::Station, [&](OffenesTurnier::Schreiben& w) {
            t.datenbank()->ausführen(QStringLiteral("UPDATE \"Schütze\" SET Gruppe = 7 WHERE ID = 5"));
            w.schütze(5, {QStringLiteral("Gruppe")});
        });
        QTRY_COMPARE(spy.count(), 1);
        a = einzige(spy);
        QCOMPARE(a.herkunft, Herkunft::Station);
        QCOMPARE(a.schützen, QSet<qint64>{5});
        QVERIFY(!a.betrifftFeld(QStringLiteral("Punkte1")));
    }

    // A phone stores through a connection of its own and reports its commit: the stand rises
    // at once (also from another thread) and the announcement follows on the owner's thread.
    void fremdeVerbindungMeldetUeberDenBesitzer()
    {
        OffenesTurnier t;
        QVERIFY(t.öffnen(neuesTurnier(QStringLiteral("telefon")), Tabellen));
        QSignalSpy spy(&t, &OffenesTurnier::geaendert);
        const quint64 vorher = t.stand();
        quint64 gemeldet = 0;
        QThread* faden = QThread::create([&] {
            std::unique_ptr<Datenbank> eigene = t.neueVerbindung(Datenbank::Modus::LesenSchreiben);
            Transaktion tx(*eigene);
            eigene->ausführen(QStringLiteral("UPDATE \"Schütze\" SET Punkte1 = 280 WHERE ID = 1"));
            tx.bestätigen();
            gemeldet = t.meldeAenderung(Aenderung::fürSchützen(Herkunft::Telefon, {1}, {QStringLiteral("Punkte1")}));
        });
        faden->start();
        QVERIFY(faden->wait(Testumgebung::WarteMs));
        delete faden;
        QCOMPARE(gemeldet, vorher + 1);
        QCOMPARE(t.stand(), gemeldet);
        QTRY_COMPARE(spy.count(), 1);
        QCOMPARE(einzige(spy).herkunft, Herkunft::Telefon);
        QCOMPARE(einzige(spy).stand, gemeldet);
        QCOMPARE(punkte1(*t.datenbank(), 1), 280);

        const std::unique_ptr<Datenbank> leser = t.neueVerbindung(Datenbank::Modus::NurLesen);
        QVERIFY(leser);
        QVERIFY_THROWS_EXCEPTION(DatenbankFehler, leser->ausführen(QStringLiteral("UPDATE \"Schütze\" SET Punkte1 = 1")));
    }

    // The desk's connection gives up on another program's lock after a short wait instead of
    // the 2 s other connections take; the write fails with the German message and nothing of
    // it is in the file.
    void gesperrteDateiLaesstDenTischNichtWarten()
    {
        OffenesTurnier t;
        QVERIFY(t.öffnen(neuesTurnier(QStringLiteral("sperre")), Tabellen));
        QCOMPARE(t.datenbank()->wartezeit(), OffenesTurnier::Wartezeit);
        const quint64 vorher = t.stand();
        {
            Lesesperre sperre(t.pfad());
            QVERIFY(sperre.hält());
            try {
                t.schreibe(Herkunft::Tisch, [&] { t.datenbank()->ausführen(QStringLiteral("UPDATE \"Schütze\" SET Punkte1 = 5")); });
                QFAIL("gespeichert trotz Sperre");
            } catch (const DatenbankFehler& f) {
                QCOMPARE(f.art(), DatenbankFehler::Art::Speichern);
                QVERIFY2(f.meldung().startsWith(QStringLiteral("Die Änderungen konnten nicht gespeichert werden.")),
                         qPrintable(f.meldung()));
            }
        }
        QCOMPARE(t.stand(), vorher + 1);
        QCOMPARE(punkte1(*t.datenbank(), 2), 0);
    }
};

VENDREL_TEST_MAIN(TestOffenesTurnier)
#include "tst_offenesturnier.moc"
