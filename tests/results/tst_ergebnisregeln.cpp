// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ergebnisregeln.h"

#include "core/cursor.h"
#include "core/datenbank.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QApplication>

using namespace Ergebnis;

// Unit tests for the results rules: the ID reader that collects prefixed keystrokes with
// timestamps, the question asked before stored points are overwritten, which day columns show and
// which column gets the cursor, the group list and default column widths, and the "without points"
// and group filters run on a real tournament file. The data-driven slots pair a _data table with a
// body that fetches each column by name and checks one row at a time. The filter test writes
// points and groups through Datenbank, then reads the matching IDs back through a fresh Cursor for
// each filter, so it relies on the generated file holding seven archers with IDs 1 to 7.
Q_DECLARE_METATYPE(Ergebnis::Tagesspalten)

class TstErgebnisregeln : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each step: characters (with '\r' for Enter) at a time in ms. Result of the last step.
    void kennungsleser_data()
    {
        // Each entry is one step; all its characters are fed one by one with that step's time.
        QTest::addColumn<QStringList>("eingaben");
        QTest::addColumn<QList<int>>("zeiten");
        QTest::addColumn<int>("kennung"); // -1: ended without an ID, -2: still collecting, -3: no entry
        // Expected gestört flag of the result, checked only when the reader has ended.
        QTest::addColumn<bool>("gestoert");
        QTest::newRow("Scanner") << QStringList{"$", "1", "2", "\r"} << QList<int>{0, 5, 10, 15} << 12 << false;
        // '#' ends input like Enter, and a '/' start still yields 7 after gaps of 900 and 4100 ms.
        QTest::newRow("Raute beendet") << QStringList{"/", "7", "#"} << QList<int>{0, 900, 5000} << 7 << false;
        // With a '-' start, gaps of three seconds between typed digits still give 42.
        QTest::newRow("Minus von Hand langsam") << QStringList{"-", "4", "2", "\r"} << QList<int>{0, 3000, 6000, 9000} << 42 << false;
        // Repeated leading '$' characters are absorbed and do not reach the ID.
        QTest::newRow("mehrere Dollar") << QStringList{"$", "$", "$", "5", "\r"} << QList<int>{0, 1, 2, 3, 4} << 5 << false;
        // The second '$' nine seconds later restarts collection: the stale "1" is dropped and only
        // 3 remains.
        QTest::newRow("Scan ohne Enter, dann neuer Scan")
            << QStringList{"$", "1", "$", "3", "\r"} << QList<int>{0, 5, 9000, 9005, 9010} << 3 << false;
        // The same stale "1" continued by digits typed without a new prefix ends without an ID and
        // sets gestört.
        QTest::newRow("Scan ohne Enter, dann getippt")
            << QStringList{"$", "1", "2", "0", "\r"} << QList<int>{0, 5, 8000, 8200, 8400} << -1 << true;
        QTest::newRow("ohne Ziffern") << QStringList{"$", "\r"} << QList<int>{0, 5} << -1 << false;
        // Eleven digits exceed the range and end without an ID.
        QTest::newRow("zu lang") << QStringList{"$", "99999999999", "\r"} << QList<int>{0, 5, 10} << -1 << false;
        // 2147483647 is still accepted, so the limit is the signed 32-bit range.
        QTest::newRow("Grenze 32 Bit") << QStringList{"$", "2147483647", "\r"} << QList<int>{0, 5, 10} << 2147483647 << false;
        // Letters between digits are skipped, so "1a2" reads as 12.
        QTest::newRow("Buchstaben fallen weg") << QStringList{"$", "1", "a", "2", "\r"} << QList<int>{0, 1, 2, 3, 4} << 12 << false;
        // Without Enter the reader stays active and holds "1", which the -2 branch checks.
        QTest::newRow("noch offen") << QStringList{"$", "1"} << QList<int>{0, 1} << -2 << false;
        // Digits or Enter with no prefix character before them give KeineEingabe.
        QTest::newRow("keine Eingabe") << QStringList{"1"} << QList<int>{0} << -3 << false;
        QTest::newRow("Enter ohne Eingabe") << QStringList{"\r"} << QList<int>{0} << -3 << false;
    }
    void kennungsleser()
    {
        QFETCH(QStringList, eingaben);
        QFETCH(QList<int>, zeiten);
        QFETCH(int, kennung);
        QFETCH(bool, gestoert);
        Kennungsleser l;
        Kennungsleser::Ergebnis e;
        // Only the result of the very last key is kept; earlier ones are overwritten.
        for (int i = 0; i < eingaben.size(); ++i)
            for (QChar c : eingaben[i])
                e = l.taste(c, c == QLatin1Char('\r'), zeiten[i]);
        // The negative sentinels of kennung pick which Schritt and reader state are expected.
        switch (kennung) {
        case -3:
            QCOMPARE(e.schritt, Kennungsleser::Schritt::KeineEingabe);
            QVERIFY(!l.aktiv());
            break;
        case -2:
            QCOMPARE(e.schritt, Kennungsleser::Schritt::Gesammelt);
            QVERIFY(l.aktiv());
            QCOMPARE(l.puffer(), QStringLiteral("1"));
            break;
        default:
            QCOMPARE(e.schritt, Kennungsleser::Schritt::Beendet);
            // An ID must be present exactly when a non-negative one is expected.
            QCOMPARE(e.kennung.has_value(), kennung >= 0);
            if (kennung >= 0)
                QCOMPARE(*e.kennung, kennung);
            QCOMPARE(e.gestört, gestoert);
            // After ending, the reader is inactive and its buffer is cleared for the next scan.
            QVERIFY(!l.aktiv());
            QVERIFY(l.puffer().isEmpty());
        }
    }

    // Typing over stored points asks first; an equal value or empty stored points does not.
    void ersetzen_data()
    {
        QTest::addColumn<QVariant>("alt");
        QTest::addColumn<QVariant>("neu");
        QTest::addColumn<bool>("fragen");
        // Null or 0 stored counts as nothing to lose, so no question is asked.
        QTest::newRow("nothing stored") << QVariant() << QVariant(344) << false;
        QTest::newRow("0 stored") << QVariant(0) << QVariant(344) << false;
        QTest::newRow("other value") << QVariant(348) << QVariant(344) << true;
        QTest::newRow("same value") << QVariant(348) << QVariant(348) << false;
        // Clearing real points or setting them to 0 does ask.
        QTest::newRow("emptied") << QVariant(348) << QVariant() << true;
        QTest::newRow("set to 0") << QVariant(348) << QVariant(0) << true;
    }
    void ersetzen()
    {
        QFETCH(QVariant, alt);
        QFETCH(QVariant, neu);
        QFETCH(bool, fragen);
        // mussFragen decides from the old and the new value alone.
        QCOMPARE(mussFragen(alt, neu), fragen);
        QCOMPARE(ersetzenFrage(1, QStringLiteral("Lea Walter"), 348, 344),
                 QStringLiteral("Punkte Tag 1 von Lea Walter: 348 durch 344 ersetzen?"));
        // An empty new value is written as "nichts" in the question.
        QCOMPARE(ersetzenFrage(2, QStringLiteral("Lea Walter"), 348, QVariant()),
                 QStringLiteral("Punkte Tag 2 von Lea Walter: 348 durch nichts ersetzen?"));
    }

    void tagesspalten()
    {
        // Day code 1 shows only the first day, 2 only the second, each selecting its column; 12
        // shows both with no selection (-1).
        QCOMPARE(nachBlättern(1), (Tagesspalten{true, false, SpTag1}));
        QCOMPARE(nachBlättern(2), (Tagesspalten{false, true, SpTag2}));
        QCOMPARE(nachBlättern(12), (Tagesspalten{true, true, -1}));
        // Codes 0 and 3 give a default-constructed Tagesspalten.
        QCOMPARE(nachBlättern(0), Tagesspalten{});
        QCOMPARE(nachBlättern(3), Tagesspalten{});
        // Both days: the working day's column, whatever the other day holds.
        QCOMPARE(nachEnter(12, 1, SpTag2).auswahl, int(SpTag1));
        QCOMPARE(nachEnter(12, 2, SpTag1).auswahl, int(SpTag2));
        // With a single day the selection is that day's column whatever working day is passed.
        QCOMPARE(nachEnter(1, 2, SpTag2).auswahl, int(SpTag1));
        QCOMPARE(nachEnter(2, 1, SpTag1).auswahl, int(SpTag2));
        // Code 0 leaves both flags false but keeps the column passed in.
        QCOMPARE(nachEnter(0, 1, SpTag2), (Tagesspalten{false, false, SpTag2}));
        // Column entry: with two days only the day columns, with one day never the hidden day 2.
        const QList<int> zwei = {5, 5, 5, 5, 5, 5, 6, 6, 6};
        const QList<int> eins = {5, 5, 5, 5, 5, 5, 5, 7, 8};
        // Two days: columns 0 to 5 go to 5 and 6 to 8 go to 6; one day: 0 to 6 go to 5, 7 and 8
        // keep their place, and 6 is never returned.
        for (int s = 0; s < 9; ++s) {
            QCOMPARE(spalteBeimEintritt(s, true), zwei[s]);
            QCOMPARE(spalteBeimEintritt(s, false), eins[s]);
        }
    }

    void gruppenUndBreiten()
    {
        // Groups are sorted by number (12 after 3), duplicates dropped, null and 0 left out, each
        // written as "Gruppe n".
        QCOMPARE(gruppenListe({QVariant(3), QVariant(), QVariant(0), QVariant(1), QVariant(3), QVariant(12)}),
                 (QStringList{"Gruppe 1", "Gruppe 3", "Gruppe 12"}));
        QVERIFY(gruppenListe({QVariant(0), QVariant()}).isEmpty());
        // The number is read back from "Gruppe n"; any other entry such as "Alle" gives no group.
        QCOMPARE(gruppeAusEintrag(QStringLiteral("Gruppe 12")), std::optional<int>(12));
        QVERIFY(!gruppeAusEintrag(QStringLiteral("Alle")));
        const QList<int> üblich = {70, 60, 50, 55, 55, 55, 50};
        // Columns 2 to 8 take fixed widths that do not depend on the total of 1000.
        for (int s = 2; s <= 8; ++s)
            QCOMPARE(vorgabeBreite(s, 1000, true), üblich[s - 2]);
        // 1000 - 40 - 345 = 615 shared by name and club; never below 100.
        QCOMPARE(vorgabeBreite(0, 1000, true), 307);
        // Of the 615, column 0 gets 307 and column 1 the odd pixel, 308.
        QCOMPARE(vorgabeBreite(1, 1000, true), 308);
        QCOMPARE(vorgabeBreite(0, 1000, false), 335);
        // At 300 the share falls below 100 and is raised to 100.
        QCOMPARE(vorgabeBreite(1, 300, true), 100);
        // Letters including umlauts and ß count; digits, the prefix characters, space and é do
        // not.
        for (QChar c : QStringLiteral("AZazÄÖÜßäöü"))
            QVERIFY(istSuchbuchstabe(c));
        for (QChar c : QStringLiteral("0$-/# é"))
            QVERIFY(!istSuchbuchstabe(c));
    }

    // The "without points" filters on real rows: empty counts as no points.
    void ohnePunkteFilter()
    {
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("f")) + QStringLiteral("/f.tm4"), {}, 7);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        const QVariant leer;
        // Row i sets Punkte1 and Punkte2 of archer i+1; leer is a null QVariant and is stored as
        // NULL.
        const QList<QVariantList> punkte = {{leer, leer}, {0, 150}, {150, leer}, {150, 160}, {1, 1}, {-3, 200}, {0, 0}};
        for (int i = 0; i < punkte.size(); ++i)
            db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\"=?, \"Punkte2\"=? WHERE \"ID\"=?"),
                         {punkte[i][0], punkte[i][1], i + 1});
        // Each call opens a fresh cursor on the ByID index with the filter's expression, values
        // and on flag and returns the IDs in order.
        auto ids = [&](const Filter& f) {
            Cursor c(db, QStringLiteral("Schütze"));
            c.setzeIndex(QStringLiteral("ByID"));
            c.setzeFilter(f.ausdruck, f.werte);
            c.setzeGefiltert(f.an);
            c.öffnen();
            QList<int> l;
            for (int i = 0; i < c.anzahl(); ++i)
                l << int(c.wertIn(i, QStringLiteral("ID")).toLongLong());
            return l;
        };
        // With true, archers lacking points on either day match: 1 (both null), 2 (0), 3 (day 2
        // null), 6 (-3) and 7; 0 and negative count as no points.
        QCOMPARE(ids(filterOhnePunkte(true)), (QList<int>{1, 2, 3, 6, 7}));
        // With false only day 1 is checked, so 3 with 150 on day 1 drops out.
        QCOMPARE(ids(filterOhnePunkte(false)), (QList<int>{1, 2, 6, 7}));
        QCOMPARE(ids(filterAlle()).size(), 7);
        db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\"=NULL WHERE \"ID\"=1"));
        db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\"=0 WHERE \"ID\"=2"));
        db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\"=5 WHERE \"ID\" IN (3, 7)"));
        // NULL and 0 groups are left out, removing archers 1 and 2.
        QCOMPARE(ids(filterInGruppen()), (QList<int>{3, 4, 5, 6, 7}));
        QCOMPARE(ids(filterGruppe(5)), (QList<int>{3, 5, 7})); // 5 had group 5 already
    }
};

VENDREL_TEST_MAIN(TstErgebnisregeln)
#include "tst_ergebnisregeln.moc"
