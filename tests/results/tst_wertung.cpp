// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/wertung.h"

#include "core/cursor.h"
#include "core/datenbank.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QApplication>

#include <memory>

class TstWertung : public QObject
{
    Q_OBJECT

    std::unique_ptr<Datenbank> m_db;
    // One cursor on the archer table is kept across all data rows; every row edits the same first
    // record.
    std::unique_ptr<Cursor> m_schütze;

private Q_SLOTS:
    void initTestCase()
    {
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("wertung")) + QStringLiteral("/w.tm4"), {}, 3);
        m_db = std::make_unique<Datenbank>(pfad);
        QVERIFY(m_db->öffnen({QStringLiteral("Schütze")}));
        m_schütze = std::make_unique<Cursor>(*m_db, QStringLiteral("Schütze"));
        // The hook runs before every save, so each row checks what wendeWertungAn writes, not what
        // the test set.
        m_schütze->reaktionen.vorSpeichern = [](Cursor& c) { wendeWertungAn(c); };
        m_schütze->öffnen();
    }
    void cleanupTestCase()
    {
        m_schütze.reset();
        m_db.reset();
    }

    // Empty values are written as an invalid QVariant.
    void vorDemSpeichern_data()
    {
        QTest::addColumn<QVariant>("punkte1");
        QTest::addColumn<QVariant>("punkte2");
        QTest::addColumn<QVariant>("kill");
        QTest::addColumn<QVariant>("koerper");
        QTest::addColumn<QVariant>("gesamt");
        QTest::addColumn<double>("wertung");
        // 312 points plus 5 Kill times 0.01 plus 7 Körper times 0.0001 gives 312.0507.
        QTest::newRow("150+162, 5 Kill, 7 Koerper")
            << QVariant(150) << QVariant(162) << QVariant(5) << QVariant(7) << QVariant(312) << 312.0507;
        QTest::newRow("5 Kill, 3 Koerper") << QVariant(150) << QVariant(162) << QVariant(5) << QVariant(3) << QVariant(312) << 312.0503;
        // Zero on both days leaves the total null and the score 0, even with Kill and Körper
        // given.
        QTest::newRow("0 an beiden Tagen") << QVariant(0) << QVariant(0) << QVariant(2) << QVariant(1) << QVariant() << 0.0;
        QTest::newRow("alles leer") << QVariant() << QVariant() << QVariant() << QVariant() << QVariant() << 0.0;
        QTest::newRow("Tag 2 leer") << QVariant(150) << QVariant() << QVariant() << QVariant() << QVariant(150) << 150.0;
        QTest::newRow("nur Tag 2") << QVariant() << QVariant(201) << QVariant(12) << QVariant() << QVariant(201) << 201.12;
        // -5 + 5 = 0 is treated like no points: null total and score 0.
        QTest::newRow("Summe 0 aus -5 und 5") << QVariant(-5) << QVariant(5) << QVariant(1) << QVariant() << QVariant() << 0.0;
        // 100 Kill add 100 * 0.01 = 1.0, so the score reads like one more point: 301.0.
        QTest::newRow("100 Kill laufen ueber") << QVariant(300) << QVariant() << QVariant(100) << QVariant() << QVariant(300) << 301.0;
    }
    void vorDemSpeichern()
    {
        QFETCH(QVariant, punkte1);
        QFETCH(QVariant, punkte2);
        QFETCH(QVariant, kill);
        QFETCH(QVariant, koerper);
        QFETCH(QVariant, gesamt);
        QFETCH(double, wertung);
        Cursor& s = *m_schütze;
        s.erster();
        s.bearbeiten();
        // Both derived fields start at 999; if the hook did not rewrite them the comparisons below
        // would see 999.
        s.setze(QStringLiteral("PunkteGes"), 999); // stale values must be replaced
        s.setze(QStringLiteral("Wertung"), 999.0);
        s.setze(QStringLiteral("Punkte1"), punkte1);
        s.setze(QStringLiteral("Punkte2"), punkte2);
        s.setze(QStringLiteral("Kill"), kill);
        s.setze(QStringLiteral("Körper"), koerper);
        s.speichern();
        // Rereads the record so the checks see what was stored, not the edit buffer.
        s.aktualisieren();
        QCOMPARE(s.istNull(QStringLiteral("PunkteGes")), gesamt.isNull());
        QCOMPARE(s.zahl(QStringLiteral("PunkteGes")), gesamt.toLongLong());
        QCOMPARE(s.kommazahl(QStringLiteral("Wertung")), wertung);
        // The score is written even when the total is null, as 0.
        QVERIFY(!s.istNull(QStringLiteral("Wertung")));
    }

    void ordnetNachPunktenKillKoerper()
    {
        // One more Kill outranks any Körper up to 99 (0.01 against 0.0099).
        QVERIFY(berechneWertung(300, 4, 0) > berechneWertung(300, 3, 99));
        // One more point outranks 99 Kill and 99 Körper (1 against 0.99 + 0.0099).
        QVERIFY(berechneWertung(301, 0, 0) > berechneWertung(300, 99, 99));
        QVERIFY(berechneWertung(312, 5, 7) > berechneWertung(312, 5, 3));
        // Zero points give 0 whatever Kill and Körper are.
        QCOMPARE(berechneWertung(0, 5, 7), 0.0);
    }
};

VENDREL_TEST_MAIN(TstWertung)
#include "tst_wertung.moc"
