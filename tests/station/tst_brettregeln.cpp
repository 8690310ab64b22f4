// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/brettregeln.h"
#include "tests/support/testumgebung.h"

using namespace Brettregeln;

// Checks the station's board rules as plain functions, without any window or network.
class TestBrettregeln : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void beschriftungen_data()
    {
        QTest::addColumn<int>("gruppe");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<int>("parcours");
        QTest::addColumn<int>("zieleP1");
        QTest::addColumn<QString>("text");
        // With one course the caption has no P prefix, and the count in parentheses appears only
        // when at least one name is on the board.
        QTest::newRow("ein parcours leer") << 3 << 0 << 1 << 28 << QStringLiteral("Scheibe 3");
        QTest::newRow("ein parcours voll") << 3 << 4 << 1 << 28 << QStringLiteral("Scheibe 3 (4)");
        QTest::newRow("P1 letzte") << 10 << 0 << 2 << 10 << QStringLiteral("P1 Scheibe 10");
        // Group 11 is the first past zieleP1 = 10, so it is labelled P2 but keeps its own number
        // 11 rather than starting again at 1.
        QTest::newRow("P2 erste behaelt nummer") << 11 << 2 << 2 << 10 << QStringLiteral("P2 Scheibe 11 (2)");
        QTest::newRow("P2 letzte") << 20 << 7 << 2 << 10 << QStringLiteral("P2 Scheibe 20 (7)");
    }
    void beschriftungen()
    {
        QFETCH(int, gruppe);
        QFETCH(int, anzahl);
        QFETCH(int, parcours);
        QFETCH(int, zieleP1);
        QFETCH(QString, text);
        QCOMPARE(beschriftung(gruppe, anzahl, parcours, zieleP1), text);
    }

    void farben()
    {
        const Farbe schwarz{0, 0, 0}, gelb{255, 255, 0}, rot{255, 0, 0};
        // The boundaries: up to 5 names black, exactly 6 yellow, 7 and more red.
        const QList<std::pair<int, Farbe>> fälle = {{0, schwarz}, {5, schwarz}, {6, gelb}, {7, rot}, {30, rot}};
        for (const auto& [anzahl, erwartet] : fälle)
            QVERIFY2(schriftfarbe(anzahl) == erwartet, qPrintable(QString::number(anzahl)));

        const Farbe aqua{0, 255, 255}, himmelblau{166, 202, 240};
        // Arguments are group, course count and zieleP1: only a group beyond zieleP1 in a
        // two-course tournament is aqua, so group 10 is sky blue and group 11 aqua.
        QVERIFY(labelFarbe(10, 2, 10) == himmelblau);
        QVERIFY(labelFarbe(11, 2, 10) == aqua);
        QVERIFY(labelFarbe(11, 1, 10) == himmelblau); // one course: never aqua
    }

    void anordnung_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("bretter");
        QTest::addColumn<QPoint>("pos");
        // (1000 - 30) div 170 = 5 per row
        QTest::newRow("erste") << 1000 << 0 << 24 << QPoint(4, 24);
        // Boards start at x = 4 and step 173 to the right; index 1 gives 4 + 173 = 177.
        QTest::newRow("zweite") << 1000 << 1 << 24 << QPoint(177, 24);
        QTest::newRow("letzte der reihe") << 1000 << 4 << 24 << QPoint(4 * 173 + 4, 24);
        // Index 5 is the sixth board, so with 5 per row it opens the second row, one step of 174
        // below y = 24.
        QTest::newRow("zweite reihe") << 1000 << 5 << 24 << QPoint(4, 174 + 24);
        // (150 - 30) / 170 rounds to 0, and the expected position still puts index 23 in the first
        // row at 23 * 173 + 4.
        QTest::newRow("schmal: eine reihe") << 150 << 23 << 24 << QPoint(23 * 173 + 4, 24);
        // (200 - 30) / 170 = 1, so each board has a row of its own and index 2 sits two steps of
        // 174 below y = 24.
        QTest::newRow("genau 200: eine spalte") << 200 << 2 << 24 << QPoint(4, 2 * 174 + 24);
    }
    void anordnung()
    {
        QFETCH(int, breite);
        QFETCH(int, index);
        QFETCH(int, bretter);
        QFETCH(QPoint, pos);
        QCOMPARE(listenPosition(index, bretterProZeile(breite), bretter), pos);
    }

    void zielgruppeAusDemListennamen()
    {
        // The prefix may be either case, and the digits after it give the group; a bare G means 0,
        // the G list itself.
        QCOMPARE(zielgruppe(QStringLiteral("G7")), std::optional<int>(7));
        QCOMPARE(zielgruppe(QStringLiteral("g200")), std::optional<int>(200));
        QCOMPARE(zielgruppe(QStringLiteral("G")), std::optional<int>(0));
        // A letter after G, or a name with another prefix, is not a target list at all.
        QCOMPARE(zielgruppe(QStringLiteral("Gx")), std::nullopt);
        QCOMPARE(zielgruppe(QStringLiteral("Panel1")), std::nullopt);
    }

    void gruppenwechselSatz_data()
    {
        QTest::addColumn<int>("gruppe");
        QTest::addColumn<int>("parcours");
        QTest::addColumn<int>("zieleP1");
        QTest::addColumn<int>("erwParcours");
        // With zieleP1 = 12, group 12 is still course 1 and group 13 the first of course 2.
        QTest::newRow("P2 brett 12") << 12 << 2 << 12 << 1;
        QTest::newRow("P2 brett 13") << 13 << 2 << 12 << 2;
        QTest::newRow("ein parcours") << 20 << 1 << 12 << 1;
        // Group 0 is the G list, so the record carries course 0 as well.
        QTest::newRow("ohne gruppe") << 0 << 2 << 12 << 0;
    }
    void gruppenwechselSatz()
    {
        QFETCH(int, gruppe);
        QFETCH(int, parcours);
        QFETCH(int, zieleP1);
        QFETCH(int, erwParcours);
        const TNetzwerkRecord r = gruppenwechsel(17, QStringLiteral("Bär, Anna"), gruppe, parcours, zieleP1);
        // Fields in order: command "Gruppe", name, ID, group, course, and two zeros.
        QCOMPARE(r, (TNetzwerkRecord{QStringLiteral("Gruppe"), QStringLiteral("Bär, Anna"), 17, gruppe, erwParcours, 0, 0}));
    }

    void titel()
    {
        QCOMPARE(fenstertitel(QStringLiteral("Cup"), 1), QStringLiteral("Kolventa [Cup]"));
        // Two courses add the P1/P2 legend after the tournament name.
        QCOMPARE(fenstertitel(QStringLiteral("Cup"), 2), QStringLiteral("Kolventa [Cup] (P1 = Parcours1, P2 = Parcours 2)"));
    }

    void hoechstens200Bretter()
    {
        // The board count is clamped into 0 to 200.
        QCOMPARE(bretterFür(24), 24);
        QCOMPARE(bretterFür(200), 200);
        QCOMPARE(bretterFür(201), 200);
        QCOMPARE(bretterFür(-3), 0);
    }
};

VENDREL_TEST_MAIN(TestBrettregeln)
#include "tst_brettregeln.moc"
