// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/stationslink.h"
#include "evaluation/auswahl.h"
#include "evaluation/ergebnisliste.h"
#include "evaluation/platzierung.h"
#include "results/wertung.h"
#include "tests/evaluation/schuetzenfixture.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QSqlQuery>

#include <algorithm>

namespace {
using Schütze = Testschütze;

QStringList spalte(Cursor& c, const QString& feld)
{
    QStringList werte;
    for (int i = 0; i < c.anzahl(); ++i)
        werte << c.wertIn(i, feld).toString();
    return werte;
}
} // namespace

class TestPlatzierung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row feeds the archers in a shuffled order and expects the names as the ByWertung index
    // lists them, with places in competition ranking: equal ratings share a place and the next
    // place skips by the size of the tie.
    void plaetzeNachWertung_data()
    {
        QTest::addColumn<QVector<Schütze>>("schützen");
        QTest::addColumn<QStringList>("namen"); // in index order
        QTest::addColumn<QStringList>("plätze");
        auto w = [](const char* n, double wertung) {
            Schütze s;
            s.name = QString::fromUtf8(n);
            s.punkte1 = int(wertung);
            s.wertung = wertung;
            return s;
        };
        // A and B tie at 312.0507 and both get 1, so C gets 3 rather than 2; D and E tie at 0 and
        // both get 4.
        QTest::newRow("gleichstand teilt den platz")
            << QVector<Schütze>{w("E", 0), w("B", 312.0507), w("C", 310.1), w("A", 312.0507), w("D", 0)}
            << QStringList{"A", "B", "C", "D", "E"} << QStringList{"1", "1", "3", "4", "4"};
        // Both have the same first value; the expected order puts the four-kill archer first, so
        // the fourth member outranks the fifth even when the fifth is larger.
        Schütze vierKill{QStringLiteral("Zora"), 300, {}, 4, 0};
        Schütze dreiKill{QStringLiteral("Anna"), 300, {}, 3, 99};
        QTest::newRow("300.04 vor 300.0399") << QVector<Schütze>{dreiKill, vierKill} << QStringList{"Zora", "Anna"}
                                             << QStringList{"1", "2"};
        QTest::newRow("ein schütze") << QVector<Schütze>{w("Allein", 0)} << QStringList{"Allein"} << QStringList{"1"};
        // B has no rating at all and still shares place 2 with C at 0, so a missing rating ranks
        // as 0.
        QTest::newRow("ohne wertung teilt mit 0") << QVector<Schütze>{w("A", 12), Schütze{QStringLiteral("B")}, w("C", 0)}
                                                  << QStringList{"A", "B", "C"} << QStringList{"1", "2", "2"};
    }
    // Places are checked twice: once through the cursor that did the numbering, and once through a
    // new cursor that has to read them back from the database.
    void plaetzeNachWertung()
    {
        QFETCH(QVector<Schütze>, schützen);
        QFETCH(QStringList, namen);
        QFETCH(QStringList, plätze);
        Datenbank db(turnierMit(QStringLiteral("plaetze"), schützen));
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.setzeIndex(QStringLiteral("ByWertung"));
        s.öffnen();
        NichtVerbunden station;
        UpdateRecords(s, station);
        QCOMPARE(spalte(s, QStringLiteral("Name")), namen);
        QCOMPARE(spalte(s, QStringLiteral("Platz")), plätze);
        // After numbering, the test expects nummer() on the cursor to read 1.
        QCOMPARE(s.nummer(), 1);
        // Stored, not only in the cursor's memory.
        Cursor frisch(db, QStringLiteral("Schütze"));
        frisch.setzeIndex(QStringLiteral("ByWertung"));
        frisch.öffnen();
        QCOMPARE(spalte(frisch, QStringLiteral("Platz")), plätze);
    }

    // Numbering again writes only the rows whose place changed, and leaves exactly the places
    // a full numbering gives: in the cursor (without reading again) and in the file.
    void erneutNummerierenSchreibtNurGeaenderte()
    {
        QVector<Schütze> schützen;
        for (int i = 0; i < 40; ++i)
            schützen << Schütze{QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')), 100 + (i * 7) % 13, {}, i % 3, 0};
        Datenbank db(turnierMit(QStringLiteral("erneut"), schützen));
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.setzeIndex(QStringLiteral("ByWertung"));
        s.öffnen();
        NichtVerbunden station;
        // SQLite's total_changes() counts the rows this connection has changed since it opened.
        // The difference between two readings is the number of rows one run wrote.
        auto änderungen = [&db] {
            QSqlQuery q(db.sql());
            q.exec(QStringLiteral("SELECT total_changes()"));
            q.next();
            return q.value(0).toLongLong();
        };
        // Competition ranking straight from the file: one more than the better ratings.
        auto vollständig = [&db] {
            QSqlQuery q(db.sql());
            // Each row's stored place is paired with 1 plus the number of strictly better ratings,
            // with nulls read as 0. Ratings 312, 312 and 310 give 1, 1 and 3.
            q.exec(QStringLiteral("SELECT s.\"Platz\", 1 + (SELECT COUNT(*) FROM \"Schütze\" t WHERE IFNULL(t.\"Wertung\", 0) > "
                                  "IFNULL(s.\"Wertung\", 0)) FROM \"Schütze\" s ORDER BY s.\"ID\""));
            QList<QPair<qint64, qint64>> paare;
            while (q.next())
                paare << qMakePair(q.value(0).toLongLong(), q.value(1).toLongLong());
            return paare;
        };
        // This is true only if every stored place equals its computed rank.
        auto gleich = [](const QList<QPair<qint64, qint64>>& paare) {
            return std::all_of(paare.cbegin(), paare.cend(), [](const auto& p) { return p.first == p.second; });
        };

        UpdateRecords(s, station);
        // The first run has to produce the full ranking, and a second run over unchanged data must
        // write no rows.
        QVERIFY(gleich(vollständig()));
        qint64 vorher = änderungen();
        UpdateRecords(s, station);
        QCOMPARE(änderungen() - vorher, 0); // nothing changed, nothing written

        // S05 moves to the top: it, the archers it passes and those it was tied with get new
        // places; the archers below keep theirs.
        QSqlQuery q(db.sql());
        // This counts S05 itself together with every archer rated at least as well. These are the
        // rows whose place the test expects to change once S05 moves to the top.
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"Wertung\" >= (SELECT \"Wertung\" FROM \"Schütze\" "
                                      "WHERE \"Name\" = 'S05')")) &&
                q.next());
        const qint64 betroffen = q.value(0).toLongLong();
        // The check keeps the case meaningful: at least one other row has to move, and some rows
        // must stay untouched.
        QVERIFY(betroffen > 1 && betroffen < 40);
        // The rating is changed past the cursor, so aktualisieren() has to re-read before
        // numbering sees it.
        db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Wertung\" = 200 WHERE \"Name\" = 'S05'"));
        s.aktualisieren();
        vorher = änderungen();
        UpdateRecords(s, station);
        QCOMPARE(änderungen() - vorher, betroffen);
        QVERIFY(gleich(vollständig()));
        // The places are captured from the cursor's memory before re-reading. Comparing them
        // afterwards shows that the in-memory values matched what was written.
        const QStringList imCursor = spalte(s, QStringLiteral("Platz"));
        s.aktualisieren();
        QCOMPARE(spalte(s, QStringLiteral("Platz")), imCursor);
        Cursor frisch(db, QStringLiteral("Schütze"));
        frisch.setzeIndex(QStringLiteral("ByWertung"));
        frisch.öffnen();
        QCOMPARE(spalte(frisch, QStringLiteral("Platz")), imCursor);
        QCOMPARE(spalte(frisch, QStringLiteral("Name")), spalte(s, QStringLiteral("Name")));
    }

    // Progress texts, one transaction, timer paused and reactions suspended during the run,
    // both restored afterwards; only the filtered selection is numbered.
    void laufMitRueckmeldungImFilter()
    {
        QVector<Schütze> schützen;
        for (const char* n : {"Carl", "Anton", "Berta"})
            schützen.append(Schütze{QString::fromUtf8(n), 100, {}, 0, 0});
        // Fremd is in class Damen while the filter asks for Herren, so it is outside the selection
        // and must keep the fixture's place.
        Schütze fremd{QStringLiteral("Fremd"), 50};
        fremd.klasse = QStringLiteral("Damen");
        schützen.append(fremd);
        Datenbank db(turnierMit(QStringLiteral("lauf"), schützen));
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.setzeIndex(QStringLiteral("ByWertung"));
        const Auswahlfilter f = klassenFilter(QStringLiteral("Herren"), kAlle);
        s.setzeFilter(f.ausdruck, f.werte);
        s.setzeGefiltert(true);
        s.öffnen();
        // These counters record whether navigation and before-save reactions fire while
        // UpdateRecords runs. The test expects both to stay at 0.
        int blättern = 0, vorSpeichern = 0;
        s.reaktionen.nachBlättern = [&](Cursor&) { ++blättern; };
        s.reaktionen.vorSpeichern = [&](Cursor&) { ++vorSpeichern; };

        NichtVerbunden station;
        station.setzeTimer(true);
        QStringList texte;
        QList<int> tiefen;
        QList<bool> timer;
        QList<int> balken;
        Platzrückmeldung r;
        // Each status report records its text, the transaction depth and the station timer state
        // at that moment. This lets the test check what holds during the run and what holds at its
        // end.
        r.status = [&](const QString& t) {
            texte << t;
            tiefen << db.transaktionsTiefe();
            timer << station.timerLäuft();
        };
        // Packing pos * 10 + max into one int keeps each call comparable. For example, 13 means
        // position 1 of 3, and the final 3 means position 0 of 3.
        r.balken = [&](int pos, int max) { balken << pos * 10 + max; };
        UpdateRecords(s, station, r);

        // There is one report before the loop, one per filtered row as "(i / n)", and a final
        // empty text.
        QCOMPARE(texte, (QStringList{"Berechne Ergebnisse...", "Berechne Ergebnisse (1 / 3)", "Berechne Ergebnisse (2 / 3)",
                                     "Berechne Ergebnisse (3 / 3)", ""}));
        // The three per-row reports happen inside one transaction at depth 1. By the last report
        // the transaction is closed.
        QCOMPARE(tiefen.mid(1, 3), (QList<int>{1, 1, 1}));
        QCOMPARE(tiefen.last(), 0);
        QVERIFY(!timer.contains(true));
        // The timer was on before the run, is off in every report, and runs again afterwards.
        QVERIFY(station.timerLäuft());
        QCOMPARE(balken, (QList<int>{13, 23, 33, 3})); // position * 10 + maximum
        QCOMPARE(blättern, 0);
        QCOMPARE(vorSpeichern, 0);
        // All three Herren archers have equal ratings, so they share place 1.
        QCOMPARE(spalte(s, QStringLiteral("Platz")), (QStringList{"1", "1", "1"}));
        QSqlQuery q(db.sql());
        QVERIFY(q.exec(QStringLiteral("SELECT \"Platz\" FROM \"Schütze\" WHERE \"Name\" = 'Fremd'")) && q.next());
        QCOMPARE(q.value(0).toInt(), 99);

        s.nächster();
        QCOMPARE(blättern, 1); // reactions are back
        station.setzeTimer(false);
        // This filter matches no row. With an empty selection, only the opening and closing texts
        // appear.
        s.setzeFilter(QStringLiteral("\"Klasse\" = ?"), {QStringLiteral("Keine")});
        s.setzeGefiltert(true);
        texte.clear();
        UpdateRecords(s, station, r);
        QCOMPARE(texte, (QStringList{"Berechne Ergebnisse...", ""}));
        // The timer was off before this run and stays off, so the run restores the earlier state
        // instead of always restarting it.
        QVERIFY(!station.timerLäuft());

        // Counting only: the same reports, and no place written.
        QVERIFY(q.exec(QStringLiteral("UPDATE \"Schütze\" SET \"Platz\" = 99")));
        s.setzeFilter(f.ausdruck, f.werte);
        s.aktualisieren();
        texte.clear();
        balken.clear();
        // In nurZählen mode, progress is reported exactly as in a full run, but no place is
        // written to the cursor or the database.
        UpdateRecords(s, station, r, Plätze::nurZählen);
        QCOMPARE(texte, (QStringList{"Berechne Ergebnisse...", "Berechne Ergebnisse (1 / 3)", "Berechne Ergebnisse (2 / 3)",
                                     "Berechne Ergebnisse (3 / 3)", ""}));
        QCOMPARE(balken, (QList<int>{13, 23, 33, 3}));
        QCOMPARE(spalte(s, QStringLiteral("Platz")), (QStringList{"99", "99", "99"}));
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"Platz\" = 99")) && q.next());
        // Every one of the four rows, including Fremd, still holds 99.
        QCOMPARE(q.value(0).toInt(), schützen.size());
    }

    void leerePlaetzeLeertAlle()
    {
        // A has a rating and B has none. leerePlätze has to clear both, regardless of rating.
        Datenbank db(turnierMit(QStringLiteral("leeren"), {Schütze{QStringLiteral("A"), 10}, Schütze{QStringLiteral("B")}}));
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.öffnen();
        // The spalte helper turns a null value into an empty string, so cleared places read as "".
        leerePlätze(s);
        QCOMPARE(spalte(s, QStringLiteral("Platz")), (QStringList{"", ""}));
        // The place in the cursor's current row is really null, not an empty string.
        QVERIFY(s.istNull(QStringLiteral("Platz")));
    }

    void gescheiterterCommitNummeriertNichts()
    {
        // Another program holds the file: the German reason comes out as an error, no new
        // place is in the file or the cursor, and the timer runs again.
        Datenbank db(turnierMit(QStringLiteral("sperre"), {Schütze{QStringLiteral("A"), 10}, Schütze{QStringLiteral("B"), 20}}));
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.setzeIndex(QStringLiteral("ByWertung"));
        s.öffnen();
        NichtVerbunden station;
        station.setzeTimer(true);
        {
            // The lock on the database file is held only inside this block, so the checks after it
            // run with the file released.
            Lesesperre sperre(db.pfad());
            QVERIFY(sperre.hält());
            try {
                UpdateRecords(s, station);
                // Reaching this line means UpdateRecords returned normally, which the test treats
                // as failure.
                QFAIL("kein Fehler");
            } catch (const DatenbankFehler& f) {
                QCOMPARE(f.art(), DatenbankFehler::Art::Speichern);
                QVERIFY2(f.meldung().contains(QStringLiteral("Die Datei wird von einem anderen Programm benutzt.")),
                         qPrintable(f.meldung()));
            }
        }
        // The timer is running again even though UpdateRecords left through an exception.
        QVERIFY(station.timerLäuft());
        // The fixture's places (99) stay, in the file and in the cursor.
        QCOMPARE(spalte(s, QStringLiteral("Platz")), (QStringList{"99", "99"}));
        QSqlQuery q(db.sql());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"Platz\" <> 99")) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // Names go in as bound values: a quote in a class or bow class neither breaks the
    // filter nor widens it.
    void filterMitAnfuehrungszeichen_data()
    {
        QTest::addColumn<QString>("klasse");
        QTest::addColumn<QString>("bogen");
        QTest::addColumn<QStringList>("namen");
        QTest::newRow("alle alle") << kAlle << kAlle << QStringList{"A", "B", "C", "D"};
        QTest::newRow("klasse mit quote") << QStringLiteral("O'Neil \"Jugend\"") << kAlle << QStringList{"B", "C"};
        QTest::newRow("bogen mit quote") << kAlle << QStringLiteral("Lang'bogen") << QStringList{"C", "D"};
        QTest::newRow("beide") << QStringLiteral("O'Neil \"Jugend\"") << QStringLiteral("Lang'bogen") << QStringList{"C"};
        // This class value tries to extend the condition with OR. It must match nothing, since it
        // is compared as one literal value.
        QTest::newRow("einschleusen") << QStringLiteral("x' OR '1'='1") << kAlle << QStringList{};
    }
    void filterMitAnfuehrungszeichen()
    {
        QFETCH(QString, klasse);
        QFETCH(QString, bogen);
        QFETCH(QStringList, namen);
        auto s = [](const char* n, const char* k, const char* b) {
            Schütze x{QString::fromUtf8(n), 10};
            x.klasse = QString::fromUtf8(k);
            x.bogen = QString::fromUtf8(b);
            return x;
        };
        Datenbank db(turnierMit(QStringLiteral("quote"), {s("A", "Herren", "Compound"), s("B", "O'Neil \"Jugend\"", "Compound"),
                                                          s("C", "O'Neil \"Jugend\"", "Lang'bogen"), s("D", "Herren", "Lang'bogen")}));
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor c(db, QStringLiteral("Schütze"));
        c.setzeIndex(QStringLiteral("ByName"));
        const Auswahlfilter f = klassenFilter(klasse, bogen);
        c.setzeFilter(f.ausdruck, f.werte);
        c.setzeGefiltert(true);
        c.öffnen();
        QCOMPARE(spalte(c, QStringLiteral("Name")), namen);
    }

    // The archers differ in their second and third values, including empty ones, and the test
    // checks which of them schonerFilter keeps in BySchoner order for the argument 2 and then 1.
    void schonerFilterJeTurnierdauer()
    {
        QVector<Schütze> schützen{{QStringLiteral("Zwei"), 2, 5},
                                  {QStringLiteral("Eins"), 1, 50},
                                  {QStringLiteral("Leer"), {}, 50},
                                  {QStringLiteral("Drei"), 30, 3},
                                  {QStringLiteral("Tag2Leer"), 4, {}}};
        Datenbank db(turnierMit(QStringLiteral("schoner"), schützen));
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor c(db, QStringLiteral("Schütze"));
        c.setzeIndex(QStringLiteral("BySchoner"));
        Auswahlfilter f = schonerFilter(2);
        c.setzeFilter(f.ausdruck, f.werte);
        c.setzeGefiltert(true);
        c.öffnen();
        // With 2, only Zwei and Drei remain.
        QCOMPARE(spalte(c, QStringLiteral("Name")), (QStringList{"Zwei", "Drei"}));
        f = schonerFilter(1);
        c.setzeFilter(f.ausdruck, f.werte);
        c.aktualisieren();
        // With 1, Tag2Leer, whose third value is empty, joins the selection. aktualisieren()
        // applies the new filter without reopening.
        QCOMPARE(spalte(c, QStringLiteral("Name")), (QStringList{"Tag2Leer", "Zwei", "Drei"}));
    }

    void texteDerAuswahl()
    {
        // Class and bow are joined with four spaces; with an empty class, only the bow is left.
        QCOMPARE(klassenZeile(QStringLiteral("Herren"), QStringLiteral("Compound")), QStringLiteral("Herren    Compound"));
        QCOMPARE(klassenZeile(QString(), QStringLiteral("Compound")), QStringLiteral("Compound"));
        QCOMPARE(auswertungsTitel(false, QStringLiteral("Alle Alle")), QStringLiteral("Auswertung (Alle Alle)"));
        QCOMPARE(auswertungsTitel(true, QStringLiteral("Punkteübersicht")), QStringLiteral("Vorschau (Punkteübersicht)"));
    }

    // Each row chooses an index and whether places, kills and day columns appear, then lists the
    // expected fields of every line in index order.
    void listenzeilen_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<bool>("platzUndKill");
        QTest::addColumn<bool>("tage");
        QTest::addColumn<QStringList>("erwartet"); // per line: platz|name|tag1|tag2|punkte|kill|pt|fett|px
        // Anna and Bert tie at 310 and share place 1, Carl gets 3 and Dora 4. The lines at places
        // 1 and 3 use 14 pt, bold and a 30 px band; the others use 12 pt and 27 px. Emil has no
        // points and shows "-" with empty points and kill.
        QTest::newRow("klassenwertung") << QStringLiteral("ByWertung") << true << true
                                        << QStringList{"1|Anna|150|160|310|4|14|1|30", "1|Bert|100|210|310|4|14|1|30",
                                                       "3|Carl|10||10|0|14|1|30", "4|Dora|5||5|0|12|0|27", "-|Emil|||||12|0|27"};
        // Without places, the place and kill columns are empty, the name carries the bow in
        // brackets, and with tage off only the total points appear.
        QTest::newRow("übersicht eintägig") << QStringLiteral("ByName") << false << false
                                            << QStringList{"|Anna (Blank)|||310||12|0|27", "|Bert (Blank)|||310||12|0|27",
                                                           "|Carl (Blank)|||10||12|0|27", "|Dora (Blank)|||5||12|0|27",
                                                           "|Emil (Blank)|||||12|0|27"};
        // For BySchoner, the name carries the class in brackets and both day columns are filled,
        // with the order set by that index.
        QTest::newRow("scheibenschoner") << QStringLiteral("BySchoner") << false << true
                                         << QStringList{"|Emil (Jugend)|||||12|0|27", "|Dora (Jugend)|5||5||12|0|27",
                                                        "|Carl (Jugend)|10||10||12|0|27", "|Anna (Jugend)|150|160|310||12|0|27",
                                                        "|Bert (Jugend)|100|210|310||12|0|27"};
    }
    void listenzeilen()
    {
        QFETCH(QString, index);
        QFETCH(bool, platzUndKill);
        QFETCH(bool, tage);
        QFETCH(QStringList, erwartet);
        auto s = [](const char* n, QVariant p1, QVariant p2, qint64 kill) {
            Schütze x{QString::fromUtf8(n), p1, p2, kill, 0};
            x.klasse = QStringLiteral("Jugend");
            x.bogen = QStringLiteral("Blank");
            return x;
        };
        Datenbank db(turnierMit(QStringLiteral("zeilen"), {s("Anna", 150, 160, 4), s("Bert", 100, 210, 4), s("Carl", 10, {}, 0),
                                                           s("Dora", 5, {}, 0), s("Emil", {}, {}, 3)}));
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor c(db, QStringLiteral("Schütze"));
        c.setzeIndex(index);
        c.öffnen();
        NichtVerbunden station;
        // Places are numbered only when the list shows them; otherwise the place column of each
        // line stays empty.
        if (platzUndKill)
            UpdateRecords(c, station);
        Listenkopf kopf;
        kopf.platzUndKill = platzUndKill;
        kopf.tage = tage;
        QStringList ist;
        for (const Listenzeile& z : leseListenzeilen(c, kopf))
            ist << QStringList{z.platz,
                               z.name,
                               z.tag1,
                               z.tag2,
                               z.punkte,
                               z.kill,
                               QString::number(z.schriftPt),
                               QString::number(int(z.fett)),
                               QString::number(z.bandPx)}
                       .join(QLatin1Char('|'));
        QCOMPARE(ist, erwartet);
    }

    void seitenaufteilung()
    {
        // The first page loses the title's height. Each page holds as many 27 px lines as fit,
        // with the pixel height converted to millimetres and the count rounded down.
        const double titel = Listenmaß::nutzHöhe - Listenmaß::titelHöhe;
        const int proErster = int(titel / pixelZuMm(27));
        const int proSeite = int(Listenmaß::nutzHöhe / pixelZuMm(27));
        // Even with no lines there is one page, which carries the title band.
        QCOMPARE(teileSeiten({}).size(), 1); // the title band alone
        // One line more than two pages can hold forces a third page. That page contains only the
        // index proErster + proSeite.
        QVector<Listenzeile> zeilen(proErster + proSeite + 1);
        auto seiten = teileSeiten(zeilen);
        QCOMPARE(seiten.size(), 3);
        QCOMPARE(seiten[0].size(), proErster);
        QCOMPARE(seiten[1].size(), proSeite);
        QCOMPARE(seiten[2], QVector<int>{proErster + proSeite});
        // With the second argument at 1, the result is a single page that holds just what fits on
        // the first page.
        seiten = teileSeiten(zeilen, 1);
        QCOMPARE(seiten.size(), 1);
        QCOMPARE(seiten[0].size(), proErster);
        // Taller bands for the first three places leave room for fewer lines.
        for (int i = 0; i < 3; ++i)
            zeilen[i].bandPx = 30;
        const int mitGrossen = teileSeiten(zeilen)[0].size();
        // The three 30 px bands are subtracted from the first page's height, the remainder is
        // filled with 27 px lines, and the three tall lines are added back to the count.
        QCOMPARE(mitGrossen, int((titel - 3 * pixelZuMm(30)) / pixelZuMm(27)) + 3);
    }
};

VENDREL_TEST_MAIN(TestPlatzierung)
#include "tst_platzierung.moc"
