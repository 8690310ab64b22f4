// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/kartenbelegung.h"
#include "cards/kartentexte.h"
#include "tests/support/testumgebung.h"

using namespace Kartentexte;

// Pure rule tests for the card texts and target layout; none of them opens a window or a file.
class TestKartenregeln : public QObject
{
    Q_OBJECT
private:
    // Targets of one half in row order.
    static QList<int> hälfte(const QVector<ZeilenPlatz>& plätze, int spalte)
    {
        // Keying by row sorts the targets in row order, and values() returns them in that order;
        // if two places of one half shared a row, only the last would be kept.
        QMap<int, int> zeilen;
        for (const ZeilenPlatz& p : plätze)
            if (p.spalte == spalte)
                zeilen.insert(p.zeile, p.ziel);
        return zeilen.values();
    }

private Q_SLOTS:
    void gruppenText_data()
    {
        QTest::addColumn<int>("parcours");
        QTest::addColumn<QString>("gruppe");
        QTest::addColumn<bool>("ohneNamen");
        QTest::addColumn<QString>("erwartet");
        // Each row uses 28 targets per course: group 31 is above 28 and so belongs to the second
        // course ("Rot"), while 5 and 28 belong to the first. With a single course only "Gruppe:"
        // is printed. An empty group, group 0, or the no-names flag all give an empty text.
        QTest::newRow("Kurs 2") << 2 << "31" << false << "Rot (Scheibe: 31)";
        QTest::newRow("Kurs 1") << 2 << "5" << false << "Gelb (Scheibe: 5)";
        QTest::newRow("letzte von Kurs 1") << 2 << "28" << false << "Gelb (Scheibe: 28)";
        QTest::newRow("ein Kurs") << 1 << "5" << false << "Gruppe: 5";
        QTest::newRow("keine Gruppe") << 1 << "" << false << "";
        QTest::newRow("Gruppe 0") << 2 << "0" << false << "";
        QTest::newRow("ohne Namen") << 2 << "31" << true << "";
    }
    void gruppenText()
    {
        QFETCH(int, parcours);
        QFETCH(QString, gruppe);
        QFETCH(bool, ohneNamen);
        QFETCH(QString, erwartet);
        // The same course names and target count serve every row; only the course count comes from
        // the data.
        const Parcoursnamen p{parcours, 28, QStringLiteral("Gelb"), QStringLiteral("Rot")};
        QCOMPARE(Kartentexte::gruppenText(gruppe, p, ohneNamen), erwartet);
    }

    void uebersichtUndDatum()
    {
        // With one course the overview names just the group; with two, group 31 is shown as the
        // second course's name followed by its target.
        QCOMPARE(übersichtGruppe(5, {1, 28, {}, {}}), QStringLiteral("Gruppe  5"));
        QCOMPARE(übersichtGruppe(31, {2, 28, QStringLiteral("Gelb"), QStringLiteral("Rot")}), QStringLiteral("Rot / Scheibe 31"));
        const QStringList tage = {"Mo.", "Di.", "Mi.", "Do.", "Fr.", "Sa.", "So."};
        for (int i = 0; i < 7; ++i) // 2026-12-14 is a Monday
            QCOMPARE(wochentag(QDate(2026, 12, 14).addDays(i)), tage[i]);
        // stand puts the weekday of the given date in front of the text passed in; the text itself
        // is not computed from the date.
        QCOMPARE(stand(QDate(2026, 12, 20), QStringLiteral("20.12.26")), QStringLiteral("Stand: So. 20.12.26"));
    }

    void namenUndBarcode()
    {
        // The bracketed second part appears only when the flag is true.
        QCOMPARE(kartenName(QStringLiteral("Anna"), QStringLiteral("Blank"), true), QStringLiteral("Anna (Blank)"));
        QCOMPARE(kartenName(QStringLiteral("Anna"), QStringLiteral("Blank"), false), QStringLiteral("Anna"));
        QCOMPARE(gedruckterName(kartenName({}, {}, true), false, true), QString()); // club card without name and bow
        QCOMPARE(gedruckterName(QStringLiteral("Anna"), true, true), QString());
        QCOMPARE(gedruckterName(QStringLiteral("Anna"), false, false), QString());
        QCOMPARE(gedruckterName(QStringLiteral("Anna"), false, true), QStringLiteral("Anna"));
        // The expected text is the ID after a dollar sign, between asterisks; the print tests
        // later read the code back as "$4701", without the asterisks.
        QCOMPARE(barcodeText(4711), QStringLiteral("*$4711*"));
    }

    void tagesgruppen()
    {
        // With two courses of 28, the other day moves a group to the other course: 3 becomes 31,
        // 31 becomes 3, and 56 becomes 28. With one course the group stays the same, and group 0
        // stays 0.
        QCOMPARE(gruppeAmTag(3, 2, 28), 31);
        QCOMPARE(gruppeAmTag(31, 2, 28), 3);
        QCOMPARE(gruppeAmTag(56, 2, 28), 28);
        QCOMPARE(gruppeAmTag(31, 1, 28), 31);
        QCOMPARE(gruppeAmTag(0, 2, 28), 0);
        // 28 is the last group of course 1 and 29 the first of course 2.
        QCOMPARE(parcoursVon(28, 28), 1);
        QCOMPARE(parcoursVon(29, 28), 2);
    }

    void belegung()
    {
        ZielMatrix m;
        TKartenAufteilung k1, k2;
        // One course of 5: group 3 starts left with 3, 4, 5 and continues right with 1, 2.
        ZielKopf kopf{5, 5, 0, 1, 1};
        InitKarten(kopf, false, m, k1, k2);
        BerechneSchießKarte(5, kopf, false, k1, k2);
        // For group 3, the left half holds the targets from 3 to the end of the course and the
        // right half wraps around to the targets before it.
        auto p = kartenBelegung(m, k1, 3, {false, 5, false});
        QCOMPARE(hälfte(p, 0), QList<int>({3, 4, 5}));
        QCOMPARE(hälfte(p, 1), QList<int>({1, 2}));
        // Without a selection the targets are not rotated; group 0 counts as group 1.
        p = kartenBelegung(m, k1, 3, {false, 5, true});
        QCOMPARE(hälfte(p, 0), QList<int>({1, 2, 3}));
        QCOMPARE(hälfte(kartenBelegung(m, k1, 0, {false, 5, false}), 1), QList<int>({4, 5}));

        // 28 targets: group 28 starts with 28, 1, 2 ...; 14 rows per half.
        kopf = {28, 28, 0, 1, 1};
        InitKarten(kopf, false, m, k1, k2);
        BerechneSchießKarte(28, kopf, false, k1, k2);
        // The start wraps at once: group 28 reads 28, 1, 2, and the right half ends with 27, the
        // target just before the start.
        p = kartenBelegung(m, k1, 28, {false, 28, false});
        QCOMPARE(hälfte(p, 0).size(), 14);
        QCOMPARE(hälfte(p, 0).mid(0, 3), QList<int>({28, 1, 2}));
        QCOMPARE(hälfte(p, 1).last(), 27);

        // Two-round card: the course twice, round 2 in the cells beyond ZieleP1.
        kopf = {5, 5, 0, 1, 1};
        InitKarten(kopf, true, m, k1, k2);
        BerechneSchießKarte(5, kopf, true, k1, k2);
        p = kartenBelegung(m, k1, 2, {true, 5, false});
        // Round 2 repeats the rotated order with 5 added to each target, so 2, 3, 4, 5, 1 becomes
        // 7, 8, 9, 10, 6.
        QCOMPARE(hälfte(p, 0), QList<int>({2, 3, 4, 5, 1}));
        QCOMPARE(hälfte(p, 1), QList<int>({7, 8, 9, 10, 6}));

        // The same geometry outside club mode (converted one-day file): split in halves
        // instead of putting every row into the right half.
        p = kartenBelegung(m, k1, 2, {false, 5, false});
        QCOMPARE(hälfte(p, 0), QList<int>({2, 3, 4}));
        QCOMPARE(hälfte(p, 1), QList<int>({5, 1}));
    }
};

VENDREL_TEST_MAIN(TestKartenregeln)
#include "tst_kartenregeln.moc"
