// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/zielmatrix.h"
#include "tests/support/testumgebung.h"

#include <limits>

class TestZielmatrix : public QObject
{
    Q_OBJECT
private:
    // Collects columns 1 to n of one group's row; columns start at 1, as in the bounds test below.
    static QList<int> reihe(const ZielMatrix& m, int gruppe, int n)
    {
        QList<int> r;
        for (int i = 1; i <= n; ++i)
            r << m.zelle(gruppe, i);
        return r;
    }

private Q_SLOTS:
    void einKursFuenfZiele()
    {
        ZielMatrix m;
        TKartenAufteilung k1, k2;
        // Header fields in the order ges, p1, p2, parcours, dauer used by the bounds test: five
        // targets, all in p1, one parcours.
        const ZielKopf kopf{5, 5, 0, 1, 1};
        InitKarten(kopf, false, m, k1, k2);
        // Each group starts at its own number and wraps around: group 3 gives 3, 4, 5, then 1, 2.
        QCOMPARE(reihe(m, 1, 5), QList<int>({1, 2, 3, 4, 5}));
        QCOMPARE(reihe(m, 3, 5), QList<int>({3, 4, 5, 1, 2}));
        QCOMPARE(reihe(m, 5, 5), QList<int>({5, 1, 2, 3, 4}));
        ZielMatrix club;
        // With the club flag set, a single parcours of five yields the same rows as without it.
        InitKarten(kopf, true, club, k1, k2);
        for (int g = 1; g <= 5; ++g)
            QCOMPARE(reihe(club, g, 5), reihe(m, g, 5));
        BerechneSchießKarte(5, kopf, false, k1, k2);
        // Five targets are split into 1 to 3 on the left and 4 to 5 on the right; the height 35.2
        // matches the size table row for 5.
        QCOMPARE(k1.LinksVon, 1);
        QCOMPARE(k1.LinksBis, 3);
        QCOMPARE(k1.RechtsVon, 4);
        QCOMPARE(k1.RechtsBis, 5);
        QCOMPARE(double(k1.Höhe), 35.2);
    }

    void zweiKurseVierZiele()
    {
        ZielMatrix m;
        TKartenAufteilung k1, k2;
        const ZielKopf kopf{8, 4, 4, 2, 2};
        InitKarten(kopf, false, m, k1, k2);
        // Two parcours of four rotate separately: groups 1 to 4 stay within targets 1 to 4, groups
        // 5 to 8 within 5 to 8, e.g. group 6 gives 6, 7, 8, 5.
        const QList<QList<int>> erwartet = {{1, 2, 3, 4}, {2, 3, 4, 1}, {3, 4, 1, 2}, {4, 1, 2, 3},
                                            {5, 6, 7, 8}, {6, 7, 8, 5}, {7, 8, 5, 6}, {8, 5, 6, 7}};
        for (int g = 1; g <= 8; ++g)
            QCOMPARE(reihe(m, g, 4), erwartet[g - 1]);
        BerechneSchießKarte(8, kopf, false, k1, k2);
        // For eight targets with this header, k2 covers 1 to 2 on the left and 3 to 4 on the right
        // at height 52.8.
        QCOMPARE(k2.LinksBis, 2);
        QCOMPARE(k2.RechtsVon, 3);
        QCOMPARE(k2.RechtsBis, 4);
        QCOMPARE(double(k2.Höhe), 52.8);
    }

    void groessenUndSchrift_data()
    {
        QTest::addColumn<int>("ziele");
        QTest::addColumn<bool>("zweiRunden");
        QTest::addColumn<double>("höhe");
        QTest::addColumn<int>("schrift");
        // Heights fall as the target count rises; the font stays at 25 up to 20 targets and drops
        // to 19 at 21.
        QTest::newRow("5") << 5 << false << 35.2 << 25;
        QTest::newRow("20") << 20 << false << 10.56 << 25;
        QTest::newRow("21") << 21 << false << 9.6 << 19;
        QTest::newRow("22") << 22 << false << 9.6 << 19;
        QTest::newRow("24") << 24 << false << 8.8 << 18;
        QTest::newRow("28") << 28 << false << 7.543 << 15;
        QTest::newRow("32") << 32 << false << 6.6 << 13;
        QTest::newRow("40") << 40 << false << 5.28 << 11;
        // With zweiRunden the height equals that of twice as many targets in one round: 10 gives
        // 10.56 as 20 does, 20 gives 5.28 as 40 does.
        QTest::newRow("2R 10") << 10 << true << 10.56 << 25;
        QTest::newRow("2R 20") << 20 << true << 5.28 << 11;
        QTest::newRow("2R 22") << 22 << true << 4.8 << 10;
    }
    void groessenUndSchrift()
    {
        QFETCH(int, ziele);
        QFETCH(bool, zweiRunden);
        QFETCH(double, höhe);
        QFETCH(int, schrift);
        TKartenAufteilung k1, k2;
        BerechneSchießKarte(ziele, ZielKopf{ziele, ziele, 0, 1, 1}, zweiRunden, k1, k2);
        // The tolerance allows for rounded table values such as 7.543 for 28 targets.
        QVERIFY(qAbs(double(k1.Höhe) - höhe) < 0.001);
        const ZeilenZelle z = zielZelle(20, Kartenspalten::Nummer, 2, double(k1.Höhe));
        QCOMPARE(z.schriftPunkte, schrift);
        // For these arguments the cell's top is the row height plus 5 and its left edge 15
        // whatever the height; only the font size follows the table.
        QVERIFY(qAbs(z.oben - (double(k1.Höhe) + 5)) < 1e-9);
        QCOMPARE(z.links, 15.0);
        QCOMPARE(geparkteZelle(20, 10.1).oben, -505.0);
    }

    void kopfwerteAusserhalbLaufenNichtUeber_data()
    {
        QTest::addColumn<int>("ges");
        QTest::addColumn<int>("p1");
        QTest::addColumn<int>("p2");
        QTest::addColumn<int>("parcours");
        QTest::addColumn<int>("dauer");
        // The int extremes probe arithmetic on the header for overflow in both directions.
        constexpr int max = std::numeric_limits<int>::max(), min = std::numeric_limits<int>::min();
        QTest::newRow("100000 Ziele") << 100000 << 100000 << 0 << 1 << 1;
        QTest::newRow("größte Zahl") << max << max << max << 2 << 2;
        QTest::newRow("kleinste Zahl") << min << min << min << 2 << 2;
        QTest::newRow("negativ") << -1 << -5 << 0 << 2 << 2;
        QTest::newRow("P1 über Gesamt") << 10 << max << 0 << 2 << 2;
        QTest::newRow("P2 riesig") << 20 << 10 << max << 1 << 2;
    }
    void kopfwerteAusserhalbLaufenNichtUeber()
    {
        // A damaged or crafted header: no overflow (the sanitizers of the test build stop
        // on one), no run-away matrix, and the cells stay within the matrix.
        QFETCH(int, ges);
        QFETCH(int, p1);
        QFETCH(int, p2);
        QFETCH(int, parcours);
        QFETCH(int, dauer);
        const ZielKopf kopf{ges, p1, p2, parcours, dauer};
        for (const bool club : {false, true}) {
            ZielMatrix m;
            TKartenAufteilung k1, k2;
            InitKarten(kopf, club, m, k1, k2);
            // Whatever the header, the matrix stays at most 256 wide, and every cell from column 1
            // up holds a value below that size.
            QVERIFY(m.größe() <= 256);
            for (int r = 0; r < m.größe(); ++r)
                for (int c = 1; c < m.größe(); ++c)
                    QVERIFY(m.zelle(r, c) < m.größe());
            BerechneSchießKarte(ges, kopf, club, k1, k2);
            // The computed count must stay between 0 and 510, even for negative or huge headers.
            QVERIFY(k1.Anzahl >= 0 && k1.Anzahl <= 510);
        }
    }

    void achtundzwanzigZiele()
    {
        ZielMatrix m;
        TKartenAufteilung k1, k2;
        // At 28 targets the same wrap-around rule holds: group 28 starts at 28, continues 1, 2 and
        // ends at 27.
        InitKarten(ZielKopf{28, 28, 0, 1, 1}, false, m, k1, k2);
        QList<int> g28 = reihe(m, 28, 28);
        QCOMPARE(g28.mid(0, 3), QList<int>({28, 1, 2}));
        QCOMPARE(g28.last(), 27);
    }
};

VENDREL_TEST_MAIN(TestZielmatrix)
#include "tst_zielmatrix.moc"
