// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/datenbank.h"
#include "results/telefonprotokoll.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"
#include "web/telefongruppe.h"

#include <QSqlQuery>

using namespace Telefonprotokoll;

namespace {
// Two days, four archers; archer 1 has 348 on day 1 from the desk, archer 2 has 60 on day 1
// from a phone (values 20, 20, 20 logged as accepted).
QString turnier(const QString& name)
{
    // konflikt calls this with the same folder name for every data row and still expects exactly
    // one logged entry, so each call must leave a file without entries from an earlier row.
    const QString pfad = Testumgebung::neuerOrdner(name) + QStringLiteral("/t.tm4");
    Testdaten::Turnier kopf;
    // Two days and three targets on course 1 are set here; Testdaten::turnier fills the rest of
    // the header and creates four archers.
    kopf.dauer = 2;
    kopf.zieleP1 = 3;
    Testdaten::turnier(pfad, kopf, 4);
    Datenbank db(pfad);
    db.öffnen({QStringLiteral("Schütze")});
    // Archer 1 gets a day-1 total of 348 with no phone entry, so a rejected send for this archer
    // can only be compared with the stored total.
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 348, \"PunkteGes\" = 348 WHERE \"ID\" = 1"));
    // Archer 2's stored total of 60 matches the three phone values logged below (20 + 20 + 20).
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 60, \"PunkteGes\" = 60, \"Kill\" = 3 WHERE \"ID\" = 2"));
    // The phone entry table is created by hand so the file holds one accepted phone send before
    // any rejection is logged.
    db.ausführen(QStringLiteral("CREATE TABLE \"Telefoneingabe\" (\"Nr\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Zeit\" VARCHAR(19), "
                                "\"Gruppe\" BYTE, \"Tag\" BYTE, \"SchützeID\" INTEGER, \"Name\" VARCHAR(100), \"Punkte\" INTEGER, "
                                "\"Kill\" INTEGER, \"Körper\" INTEGER, \"Werte\" TEXT, \"Adresse\" VARCHAR(45))"));
    // One accepted send for archer 2, group 2, day 1. For an archer stored from a phone,
    // konflikt_data expects the sent values to be compared with these, not just with the total.
    db.ausführen(QStringLiteral("INSERT INTO \"Telefoneingabe\" (\"Zeit\", \"Gruppe\", \"Tag\", \"SchützeID\", \"Werte\") "
                                "VALUES ('2024-05-04 10:00:00', 2, 1, 2, '20,20,20')"));
    return pfad;
}

// Builds a rejected send with fixed time, sender address and the archer ID reused as group number.
// Konflikt and Nr are left unset because the test expects them to be filled from the file.
Abweisung abweisung(qint64 id, int tag, QVector<int> werte, qint64 gespeichert)
{
    Abweisung a;
    a.zeit = QDateTime(QDate(2024, 5, 4), QTime(10, 14, 5));
    a.gruppe = int(id);
    a.tag = tag;
    a.schützeId = id;
    // The ID is padded to four digits, e.g. 3 gives "Schütze 0003".
    a.name = QStringLiteral("Schütze %1").arg(id, 4, 10, QLatin1Char('0'));
    a.werte = std::move(werte);
    a.gespeichert = gespeichert;
    // The reason text carries the stored total, e.g. "Bereits erfasst: 348".
    a.grund = QStringLiteral("Bereits erfasst: %1").arg(gespeichert);
    a.adresse = QStringLiteral("127.0.0.1");
    return a;
}
} // namespace

class TestTelefonprotokoll : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What counts as a conflict: other values than the file holds for points above 0.
    void konflikt_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QVector<int>>("werte");
        QTest::addColumn<qint64>("gespeichert");
        QTest::addColumn<bool>("konflikt");
        // Archer 3 has nothing stored (0), so any values are accepted without conflict.
        QTest::newRow("refused, nothing stored") << qint64(3) << QVector<int>{20, 18, 16} << qint64(0) << false;
        // 20 + 18 + 16 = 54 differs from the desk total of 348.
        QTest::newRow("desk total differs") << qint64(1) << QVector<int>{20, 18, 16} << qint64(348) << true;
        // 200 + 148 = 348 equals the desk total, so even values that are not per-target scores are
        // not a conflict.
        QTest::newRow("desk total equal") << qint64(1) << QVector<int>{200, 148} << qint64(348) << false;
        // Exactly the values logged in the phone entry table.
        QTest::newRow("phone values re-sent") << qint64(2) << QVector<int>{20, 20, 20} << qint64(60) << false;
        // 20 + 16 + 24 is 60 like the stored total, but the values differ from the logged 20, 20,
        // 20, so this row is a conflict.
        QTest::newRow("phone: same total, other values") << qint64(2) << QVector<int>{20, 16, 24} << qint64(60) << true;
        // An empty value list is never a conflict, even against 348.
        QTest::newRow("no values sent") << qint64(1) << QVector<int>{} << qint64(348) << false;
    }
    void konflikt()
    {
        QFETCH(qint64, id);
        QFETCH(QVector<int>, werte);
        QFETCH(qint64, gespeichert);
        QFETCH(bool, konflikt);
        Datenbank db(turnier(QStringLiteral("konflikt")));
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        const Abweisung gesendet = abweisung(id, 1, werte, gespeichert);
        // The returned number must be the Nr read back for the same entry.
        const qint64 nr = protokolliereAbgewiesen(db, gesendet);
        const QVector<Abweisung> log = abgewiesene(db);
        QCOMPARE(log.size(), 1);
        const Abweisung& a = log.first();
        QCOMPARE(a.nr, nr);
        // Konflikt is not set in the sent record; the read-back value is computed from the file's
        // state for this archer.
        QCOMPARE(a.konflikt, konflikt);
        QCOMPARE(a.werte, werte);
        QCOMPARE(a.zeit, gesendet.zeit);
        QCOMPARE(a.name, gesendet.name);
        QCOMPARE(a.gespeichert, gespeichert);
        QCOMPARE(a.grund, gesendet.grund);
        QCOMPARE(a.adresse, gesendet.adresse);
        // A freshly logged entry has no takeover time.
        QVERIFY(!a.übernommen.isValid());
    }

    // Taking a conflict over stores the phone's values like the calculator, once.
    void uebernehmen()
    {
        Datenbank db(turnier(QStringLiteral("uebernehmen")));
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        // The fixture has no logged rejections yet, so the list is empty and no entry number
        // exists.
        QVERIFY(abgewiesene(db).isEmpty());
        QVERIFY(!übernehme(db, 1, 2)); // no log yet
        // Archer 3 has nothing stored, so this entry is not a conflict.
        const qint64 frei = protokolliereAbgewiesen(db, abweisung(3, 1, {20, 18}, 0));
        // 28 values of 16, then 20 and -2, 30 values in all; their sum is 448 + 20 - 2 = 466.
        const qint64 streit = protokolliereAbgewiesen(db, abweisung(1, 1, QVector<int>(28, 16) << 20 << -2, 348));
        // Day 2 is set after logging so the checks below show that taking over keeps Punkte2 and
        // adds it to the new total.
        db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte2\" = 300 WHERE \"ID\" = 1"));
        // A non-conflict entry cannot be taken over.
        QVERIFY(!übernehme(db, frei, 2));

        // A fixed time lets the stored takeover time be compared exactly.
        const QDateTime jetzt(QDate(2024, 5, 4), QTime(11, 0));
        QVERIFY(übernehme(db, streit, 2, jetzt));
        QSqlQuery q(db.sql());
        QVERIFY(q.exec(QStringLiteral("SELECT \"Punkte1\", \"Punkte2\", \"PunkteGes\", \"Kill\", \"Körper\", \"Wertung\" FROM \"Schütze\" "
                                      "WHERE \"ID\" = 1")));
        QVERIFY(q.next());
        // Day 1 becomes the sum of the sent values: 28 * 16 + 18 = 466.
        QCOMPARE(q.value(0).toInt(), 28 * 16 + 18);
        QCOMPARE(q.value(1).toInt(), 300);
        // The total is recomputed: 466 + 300 = 766.
        QCOMPARE(q.value(2).toInt(), 28 * 16 + 18 + 300);
        QCOMPARE(q.value(3).toInt(), 1);
        QCOMPARE(q.value(4).toInt(), 28);
        // Same formula as berechneWertung: 766 points plus 1 Kill times 0.01 plus 28 Körper times
        // 0.0001.
        QCOMPARE(q.value(5).toDouble(), 766 + 0.01 + 0.0028);
        QCOMPARE(abgewiesene(db).first().übernommen, jetzt);
        // An entry that already has a takeover time is refused.
        QVERIFY(!übernehme(db, streit, 2)); // taken over already
    }

    // Counter-signed group sends read back newest first, with the archers' names as the file
    // holds them now; a file from before group sends has no table and no signatures.
    void gegenzeichnungenLesen()
    {
        // 28 targets, 60 archers in groups round robin: group 1 holds 1, 29, 57; group 2 holds 2, 30, 58.
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("gegen")) + QStringLiteral("/t.tm4"), {}, 60);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        // Before the first group send there is nothing to read.
        QVERIFY(gegenzeichnungen(db).isEmpty());

        const Erfassung::Kopf k = Erfassung::leseKopf(db, false, false);
        const QDateTime zeit(QDate(2026, 5, 3), QTime(11, 40, 0));
        // Sends one group's values through the web path; true only when the answer is Gespeichert.
        const auto sende = [&](int gruppe, QVector<Telefongruppe::Schützenwerte> schützen, qint64 zeichner, const QString& kennung,
                               const QDateTime& jetzt) {
            Telefongruppe::Eingabe e;
            e.schützen = std::move(schützen);
            e.gegenzeichner = zeichner;
            e.einreichung = kennung;
            e.gerät = QStringLiteral("telefon-%1").arg(gruppe);
            e.adresse = QStringLiteral("127.0.0.%1").arg(gruppe + 10);
            return Telefongruppe::einreichen(db, k, {gruppe, 1, {}}, e, jetzt).art == Telefongruppe::Antwort::Art::Gespeichert;
        };
        // One value of 10 for each of the 28 targets.
        const QVector<int> karte(28, 10);
        // Group 1 sends archers 57, 29 and 1, countersigned by 29; archer 29 has no values and the
        // true flag, and is later expected among nichtBeendet rather than gespeichert.
        QVERIFY(sende(1, {{57, karte, false}, {29, {}, true}, {1, karte, false}}, 29, QStringLiteral("erste-sendung-01"), zeit));
        // Sent 75 seconds later, so it must come first in the newest-first list.
        QVERIFY(sende(2, {{2, karte, false}, {30, karte, false}}, 2, QStringLiteral("zweite-sendung-02"), zeit.addSecs(75)));
        // Renamed and deleted at the desk since: the list names the file's archers of now.
        db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Name\" = 'Lea Walter' WHERE \"ID\" = 1"));
        // A deleted archer has no name left in the file; the list falls back to "ID 57".
        db.ausführen(QStringLiteral("DELETE FROM \"Schütze\" WHERE \"ID\" = 57"));

        const QVector<Gegenzeichnung> g = gegenzeichnungen(db);
        QCOMPARE(g.size(), 2);
        // Newest first: the later send is at index 0.
        QCOMPARE(g[0].einreichung, QStringLiteral("zweite-sendung-02"));
        QCOMPARE(g[0].zeit, zeit.addSecs(75));
        QCOMPARE(g[0].gruppe, 2);
        QCOMPARE(g[0].gegenzeichner, qint64(2));
        QCOMPARE(g[0].name, QStringLiteral("Schütze 0002"));
        QCOMPARE(g[0].gespeichert, (QVector<qint64>{2, 30}));
        QCOMPARE(g[0].gespeichertNamen, (QStringList{"Schütze 0002", "Schütze 0030"}));
        QVERIFY(g[0].nichtBeendet.isEmpty() && g[0].nichtBeendetNamen.isEmpty());
        QCOMPARE(g[0].adresse, QStringLiteral("127.0.0.12"));

        QCOMPARE(g[1].einreichung, QStringLiteral("erste-sendung-01"));
        QCOMPARE(g[1].zeit, zeit);
        QCOMPARE(g[1].gruppe, 1);
        QCOMPARE(g[1].tag, 1);
        QCOMPARE(g[1].gegenzeichner, qint64(29));
        QCOMPARE(g[1].name, QStringLiteral("Schütze 0029"));
        QCOMPARE(g[1].gespeichert, (QVector<qint64>{57, 1})); // in the order sent
        // Names come from the file now: 57 is gone and 1 was renamed after the send.
        QCOMPARE(g[1].gespeichertNamen, (QStringList{"ID 57", "Lea Walter"}));
        QCOMPARE(g[1].nichtBeendet, QVector<qint64>{29});
        QCOMPARE(g[1].nichtBeendetNamen, QStringList{"Schütze 0029"});
        QCOMPARE(g[1].adresse, QStringLiteral("127.0.0.11"));
    }
};

VENDREL_TEST_MAIN(TestTelefonprotokoll)
#include "tst_telefonprotokoll.moc"
