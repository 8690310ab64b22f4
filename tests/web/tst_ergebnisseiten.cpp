// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/stationslink.h"
#include "evaluation/platzierung.h"
#include "results/wertung.h"
#include "tests/evaluation/schuetzenfixture.h"
#include "tests/web/anfrage.h"
#include "web/ergebnisquelle.h"
#include "web/ergebnisseiten.h"
#include "web/netzserver.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

#include <zlib.h>

namespace {
// SHA-256 over the whole file, taken before the requests and again after the connection closes, to
// show the pages wrote nothing.
QByteArray prüfsumme(const QString& pfad)
{
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Stores day-1 points, kill and body hits the way the results entry window posts them.
void speichere(Datenbank& db, const QString& name, int punkte, int kill, int körper)
{
    Cursor s(db, QStringLiteral("Schütze"));
    s.reaktionen.vorSpeichern = [](Cursor& c) { wendeWertungAn(c); };
    s.öffnen();
    // QVERIFY returns only from this helper: a missing name marks the test failed, but the calling
    // slot goes on and its next checks report the knock-on errors.
    QVERIFY(s.finde(QStringLiteral("Name"), name));
    s.bearbeiten();
    s.setze(QStringLiteral("Punkte1"), punkte);
    s.setze(QStringLiteral("Kill"), kill);
    s.setze(QStringLiteral("Körper"), körper);
    s.speichern();
}
} // namespace

// The pages and their JSON over a real server on 127.0.0.1, reading a fixture tournament
// through the one shared connection, as the desk does.
class TestErgebnisseiten : public QObject
{
    Q_OBJECT
    QString m_pfad;
    // The one connection the pages read and speichere writes through. m_quelle's lambda reads
    // m_db.get() on each call, and starte and cleanup destroy server, source and database in that
    // order, since each one uses the next.
    std::unique_ptr<Datenbank> m_db;
    // The day the source reports; it is read per request, so changing it between requests changes
    // the answers, as the groups slot does.
    int m_tag = 1;
    std::unique_ptr<Ergebnisquelle> m_quelle;
    std::unique_ptr<NetzServer> m_server;

    // Tears down any earlier server and source before replacing m_db, then opens the file and
    // starts a fresh server on a system-chosen port.
    void starte(const QString& pfad)
    {
        m_server.reset();
        m_quelle.reset();
        m_db = std::make_unique<Datenbank>(pfad);
        QVERIFY(m_db->öffnen({QStringLiteral("Schütze")}));
        m_pfad = pfad;
        m_quelle = std::make_unique<Ergebnisquelle>([this] { return m_db.get(); }, [this] { return m_tag; });
        m_server = std::make_unique<NetzServer>();
        richteErgebnisseiten(*m_server, *m_quelle);
        QVERIFY(m_server->starten(QHostAddress::LocalHost, 0));
    }
    QJsonObject json(const QByteArray& pfad)
    {
        const Antwort a = hole(m_server->port(), pfad);
        // QCOMPARE returns from the function it sits in, and json must return an object; inside
        // the void lambda a wrong status records the failure while parsing still goes ahead and
        // yields an empty object.
        [&] { QCOMPARE(a.status, 200); }();
        return QJsonDocument::fromJson(a.körper).object();
    }
    // Pulls one field from every row of "zeilen" as text; a missing or non-string field becomes an
    // empty string.
    static QStringList spalte(const QJsonObject& o, const QString& feld)
    {
        QStringList werte;
        for (const QJsonValue& z : o.value(QStringLiteral("zeilen")).toArray())
            werte << z.toObject().value(feld).toString();
        return werte;
    }

private Q_SLOTS:
    // Runs after every slot, so each one starts with no server, no connection and day 1.
    void cleanup()
    {
        m_server.reset();
        m_quelle.reset();
        m_db.reset();
        m_tag = 1;
    }

    // Places, ties and archers without points as the evaluation numbers them; the file is
    // not touched by any request.
    void rankingMatchesTheEvaluationAndWritesNothing()
    {
        // Ranked in Herren/Compound: Mayer leads on 310 despite 0 kills, so points come first.
        // Adler and Zander tie on 300, 5, 7 and share place 2, Adler listed first; place 3 is
        // skipped, and Vier takes 4 with 4 kills against Dreineun's 3. Äbert and Ohne have no
        // points and get "-", Äbert before Ohne. Dame is in Damen and left out.
        const QVector<Testschütze> schützen = {
            {QStringLiteral("Zander"), 300, 0, 5, 7},
            {QStringLiteral("Adler"), 300, 0, 5, 7},
            {QStringLiteral("Mayer"), 310, {}, 0, 0, QStringLiteral("Herren"), QStringLiteral("Compound"), 310.1},
            {QStringLiteral("Ohne"), {}, {}},
            {QStringLiteral("Äbert"), {}, {}},
            {QStringLiteral("Vier"), 300, 0, 4, 0},
            {QStringLiteral("Dreineun"), 300, 0, 3, 99},
            {QStringLiteral("Dame"), 200, 0, 0, 0, QStringLiteral("Damen")},
        };
        const QString pfad = turnierMit(QStringLiteral("rang"), schützen);
        starte(pfad);
        const QByteArray vorher = prüfsumme(pfad);

        const QJsonObject o = json("/api/ergebnisse?klasse=Herren&bogen=Compound");
        QCOMPARE(spalte(o, QStringLiteral("name")), QStringList({"Mayer", "Adler", "Zander", "Vier", "Dreineun", "Äbert", "Ohne"}));
        QCOMPARE(spalte(o, QStringLiteral("platz")), QStringList({"1", "2", "2", "4", "5", "-", "-"}));
        QCOMPARE(spalte(o, QStringLiteral("kill")), QStringList({"0", "5", "5", "4", "3", "", ""}));
        // Body hits beside the kills: they decide ties, so 99 body hits behind 4 kills stay fifth.
        QCOMPARE(spalte(o, QStringLiteral("koerper")), QStringList({"0", "7", "7", "0", "99", "", ""}));
        QStringList oben;
        for (const QJsonValue& z : o.value(QStringLiteral("zeilen")).toArray())
            oben << (z.toObject().value(QStringLiteral("oben")).toBool() ? QStringLiteral("fett") : QString());
        // Only the rows on places 1 and 2 are flagged oben; Vier on place 4 and every row after it
        // are not.
        QCOMPARE(oben, QStringList({"fett", "fett", "fett", "", "", "", ""}));
        const QString seite = QString::fromUtf8(hole(m_server->port(), "/?klasse=Herren&bogen=Compound").körper);
        QVERIFY(seite.contains(QStringLiteral("<th class=\"z\">Kill</th><th class=\"z\">Körper</th>")));
        QVERIFY(seite.contains(QStringLiteral("<td class=\"z\">3</td><td class=\"z\">99</td>")));
        // The day-1 column repeats the points; archers without points get empty text.
        QCOMPARE(spalte(o, QStringLiteral("tag1")), QStringList({"310", "300", "300", "300", "300", "", ""}));
        QCOMPARE(o.value(QStringLiteral("klasse")).toString(), QStringLiteral("Herren"));

        // "Alle" ranks everyone together, the "Damen" archer included.
        const QJsonObject alle = json("/api/ergebnisse?klasse=Alle&bogen=Alle");
        // Alle ranks all eight; with 200 points Dame comes after the five Herren with 300 or more
        // and before the two without points, at index 5.
        QCOMPARE(spalte(alle, QStringLiteral("name")).size(), schützen.size());
        QCOMPARE(spalte(alle, QStringLiteral("name")).at(5), QStringLiteral("Dame"));

        // Every page and API path answers 200 before the file is checked.
        for (const QByteArray& p : {QByteArray("/"), QByteArray("/anzeige"), QByteArray("/gruppen"), QByteArray("/api/turnier"),
                                    QByteArray("/api/anzeige"), QByteArray("/api/gruppen")})
            QCOMPARE(hole(m_server->port(), p).status, 200);
        // Server, source and database are closed first, so the second checksum reads the file as
        // the pages left it.
        m_server.reset();
        m_quelle.reset();
        m_db.reset();
        QCOMPARE(prüfsumme(pfad), vorher);

        // The evaluation itself, numbering the same selection in the file, agrees for
        // every archer with points.
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        // Numbers the same Herren/Compound selection through the ByWertung index and
        // UpdateRecords, after the checksum comparison, so any places it writes cannot affect that
        // check.
        s.setzeIndex(QStringLiteral("ByWertung"));
        s.setzeFilter(QStringLiteral("\"Klasse\" = ? AND \"Bogen\" = ?"), {QStringLiteral("Herren"), QStringLiteral("Compound")});
        s.setzeGefiltert(true);
        s.öffnen();
        NichtVerbunden station;
        UpdateRecords(s, station);
        // Only the first five rows have points; the two without points show "-" in the JSON.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(s.wertIn(i, QStringLiteral("Platz")).toString(), spalte(o, QStringLiteral("platz")).at(i));
    }

    void namesAndClubsAreEscapedOnEveryPage()
    {
        // A name made of script markup, and below a club that opens with a quote and bracket; the
        // inner block closes its connection before starte opens the file.
        Testschütze böse{QStringLiteral("<script>alert(1)</script>"), 250, 0, 3, 1};
        const QString pfad = turnierMit(QStringLiteral("böse"), {böse});
        {
            Datenbank db(pfad);
            QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
            db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Verein\" = ?"), {QStringLiteral("\"><img src=x onerror=alert(2)>")});
        }
        starte(pfad);
        for (const QByteArray& p :
             {QByteArray("/"), QByteArray("/?klasse=Herren&bogen=Compound"), QByteArray("/anzeige"), QByteArray("/gruppen")}) {
            const Antwort a = hole(m_server->port(), p);
            QCOMPARE(a.status, 200);
            QVERIFY2(!a.körper.contains("<script>alert") && !a.körper.contains("<img"), p.constData());
            if (p == "/anzeige")
                continue; // its boards are built by the script, with textContent only
            // On the other pages the text must appear escaped: < and > as &lt; and &gt;, and the
            // quote as &quot;.
            QVERIFY2(a.körper.contains("&lt;script&gt;alert(1)&lt;/script&gt;"), p.constData());
            QVERIFY2(a.körper.contains("&quot;&gt;&lt;img src=x onerror=alert(2)&gt;"), p.constData());
        }
        // The JSON returns the name exactly as stored, markup included.
        const QJsonObject o = json("/api/ergebnisse");
        QCOMPARE(spalte(o, QStringLiteral("name")), QStringList{böse.name});
    }

    // A score stored at the desk reaches the next request; a class that the tournament does
    // not know (or broken UTF-8) reads as "Alle" and never reaches a query.
    void storedScoresShowAtOnceAndOddChoicesFallBackToAlle()
    {
        // Zweiter starts without points, so before the save he is last with place "-".
        const QString pfad =
            turnierMit(QStringLiteral("neu"), {{QStringLiteral("Erster"), 280, 0, 2, 0}, {QStringLiteral("Zweiter"), {}, {}}});
        starte(pfad);
        const QJsonObject vorher = json("/api/ergebnisse?klasse=Herren&bogen=Compound");
        QCOMPARE(spalte(vorher, QStringLiteral("platz")), QStringList({"1", "-"}));
        QCOMPARE(json("/api/ergebnisse?klasse=Herren&bogen=Compound"), vorher); // cached, unchanged

        // Written through m_db, the connection the source reads; 290 points move Zweiter ahead of
        // Erster's 280 and raise the stand value.
        speichere(*m_db, QStringLiteral("Zweiter"), 290, 1, 0);
        const QJsonObject nachher = json("/api/ergebnisse?klasse=Herren&bogen=Compound");
        QCOMPARE(spalte(nachher, QStringLiteral("name")), QStringList({"Zweiter", "Erster"}));
        QCOMPARE(spalte(nachher, QStringLiteral("punkte")), QStringList({"290", "280"}));
        QVERIFY(nachher.value(QStringLiteral("stand")).toDouble() > vorher.value(QStringLiteral("stand")).toDouble());

        // Three unusable choices: a class of bytes that are not UTF-8, an unknown class with a
        // broken UTF-8 bow, and a class with a quote and SQL text. Each answer names Alle as the
        // class and lists both archers.
        for (const QByteArray& q : {QByteArray("klasse=%ff%fe&bogen=Compound"), QByteArray("klasse=Unbekannt&bogen=%C3%28"),
                                    QByteArray("klasse=Herren%27%20OR%201=1--")}) {
            const QJsonObject o = json("/api/ergebnisse?" + q);
            QVERIFY(o.value(QStringLiteral("klasse")).toString() == QStringLiteral("Alle"));
            QCOMPARE(spalte(o, QStringLiteral("name")).size(), 2);
        }
    }

    // The big screen cycles through the class and bow class pairs that have points, in the
    // order of the tournament's lists.
    void bigScreenListsCombinationsWithPoints()
    {
        // A in Herren/Compound with 100, B in Herren/Blank without points, C in Damen/Compound
        // with 90. Only two pairs have points, and Damen comes before Herren as in the
        // tournament's class list, though A was entered first.
        const QString pfad = turnierMit(QStringLiteral("anzeige"),
                                        {{QStringLiteral("A"), 100, 0, 0, 0, QStringLiteral("Herren"), QStringLiteral("Compound")},
                                         {QStringLiteral("B"), {}, {}, 0, 0, QStringLiteral("Herren"), QStringLiteral("Blank")},
                                         {QStringLiteral("C"), 90, 0, 0, 0, QStringLiteral("Damen"), QStringLiteral("Compound")}});
        starte(pfad);
        const QJsonArray k = json("/api/anzeige").value(QStringLiteral("kombinationen")).toArray();
        QCOMPARE(k.size(), 2);
        QCOMPARE(k[0].toObject().value(QStringLiteral("klasse")).toString(), QStringLiteral("Damen"));
        QCOMPARE(k[1].toObject().value(QStringLiteral("klasse")).toString(), QStringLiteral("Herren"));
        // A requested one second is raised to TAKT = 2000 milliseconds.
        const Antwort a = hole(m_server->port(), "/anzeige?sekunden=1");
        QVERIFY(a.körper.contains("var TAKT=2000;")); // at least two seconds
        // The boards carry only archers with points; the pair without any has no board.
        const QJsonArray tafeln = json("/api/anzeige").value(QStringLiteral("tafeln")).toArray();
        QCOMPARE(tafeln.size(), 2);
        // The second board is Herren/Compound, holding only A.
        const QJsonArray herren = tafeln[1].toObject().value(QStringLiteral("zeilen")).toArray();
        QCOMPARE(tafeln[1].toObject().value(QStringLiteral("bogen")).toString(), QStringLiteral("Compound"));
        QCOMPARE(herren.size(), 1);
        QCOMPARE(herren[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("A"));
        QVERIFY(herren[0].toObject().value(QStringLiteral("oben")).toBool());
        // Alone in his class without points: first in order, yet not bold.
        const QJsonArray blank = json("/api/ergebnisse?klasse=Herren&bogen=Blank").value(QStringLiteral("zeilen")).toArray();
        // B is the only row of Herren/Blank and the first in order, yet without points the row is
        // not flagged oben, in the JSON or on the page.
        QCOMPARE(blank.size(), 1);
        QVERIFY(!blank[0].toObject().value(QStringLiteral("oben")).toBool());
        QVERIFY(!hole(m_server->port(), "/?klasse=Herren&bogen=Blank").körper.contains("class=\"oben\""));
    }

    // Start groups of the day: the group number is the start target over both courses.
    void groupsOfTheDayWithTargetAndCourse()
    {
        // Two days on two courses, with three targets on course 1 and Bär, Wolf, Hirsch on course
        // 2. Group 5 lies past course 1's three targets, so it is course 2, target 5 − 3 = 2,
        // Wolf. Day 1 lists group 5 with Anton (AnwTage 1) and Berta (12); Carl (2) and Dora in
        // group 0 are absent.
        Testdaten::Turnier kopf;
        kopf.dauer = 2;
        kopf.parcours = 2;
        kopf.zieleP1 = 3;
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("gruppen")) + QStringLiteral("/t.tm4"), kopf, 0);
        {
            Datenbank db(pfad);
            QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
            const QString ein = QStringLiteral("INSERT INTO \"Schütze\" (\"Name\",\"Verein\",\"Gruppe\",\"AnwTage\") VALUES (?,?,?,?)");
            db.ausführen(ein, {QStringLiteral("Berta"), QStringLiteral("SV Ost"), 5, 12});
            db.ausführen(ein, {QStringLiteral("Anton"), QStringLiteral("SV West"), 5, 1});
            db.ausführen(ein, {QStringLiteral("Carl"), QStringLiteral("SV Nord"), 2, 2});
            db.ausführen(ein, {QStringLiteral("Dora"), QStringLiteral("SV Süd"), 0, 12});
            db.ausführen(QStringLiteral("UPDATE \"Turnier\" SET \"Ziele2\" = ?"), {QStringLiteral("Bär\r\nWolf\r\nHirsch\r\n")});
        }
        starte(pfad);
        QJsonArray g = json("/api/gruppen").value(QStringLiteral("gruppen")).toArray();
        QCOMPARE(g.size(), 1);
        QJsonObject fünf = g[0].toObject();
        QCOMPARE(fünf.value(QStringLiteral("gruppe")).toInt(), 5);
        QCOMPARE(fünf.value(QStringLiteral("parcours")).toInt(), 2);
        QCOMPARE(fünf.value(QStringLiteral("parcoursName")).toString(), QStringLiteral("Rot"));
        QCOMPARE(fünf.value(QStringLiteral("ziel")).toInt(), 2);
        QCOMPARE(fünf.value(QStringLiteral("zielName")).toString(), QStringLiteral("Wolf"));
        const QJsonArray namen = fünf.value(QStringLiteral("schuetzen")).toArray();
        QCOMPARE(namen.size(), 2);
        QCOMPARE(namen[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Anton"));
        QCOMPARE(namen[1].toObject().value(QStringLiteral("verein")).toString(), QStringLiteral("SV Ost"));
        QVERIFY(hole(m_server->port(), "/gruppen").körper.contains(QStringLiteral("Ziel 2 (Wolf), Parcours Rot").toUtf8()));

        m_tag = 2; // the score cards moved on to day 2
        g = json("/api/gruppen").value(QStringLiteral("gruppen")).toArray();
        QCOMPARE(g.size(), 2);
        // Day 2 lists group 2 with Carl and group 5 with Berta alone, Anton being registered for
        // day 1 only.
        QCOMPARE(g[0].toObject().value(QStringLiteral("gruppe")).toInt(), 2);
        QCOMPARE(g[1].toObject().value(QStringLiteral("schuetzen")).toArray().size(), 1);
    }

    // Open pages are told of each new state as soon as its answers are ready; beyond half of
    // the spectators' connections a stream is refused and the page polls.
    void openPagesArePushedEachNewState()
    {
        starte(turnierMit(QStringLiteral("strom"), {{QStringLiteral("Anna"), 300, 0, 4, 2}, {QStringLiteral("Bernd"), {}, {}, 0, 0}}));
        Verbindungsgrenzen g;
        // With zuschauer = 2, half of the spectator connections leaves room for exactly one
        // stream.
        g.zuschauer = 2;
        m_server->setzeGrenzen(g);
        QVERIFY(m_server->starten(QHostAddress::LocalHost, 0));
        QTcpSocket strom;
        QByteArray gelesen;
        // Appends whatever the stream has delivered and re-parses the whole buffer, returning
        // every state number from its "data: " lines so far; the count grows by one per pushed
        // state.
        const auto ereignisse = [&] {
            gelesen += strom.readAll();
            QList<int> stände;
            for (const QByteArray& zeile : gelesen.split('\n'))
                if (zeile.startsWith("data: "))
                    stände << zeile.mid(6).toInt();
            return stände;
        };
        QVERIFY(verbindeUndSende(strom, m_server->port(), "GET /api/ereignisse HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        // The stream sends the current state at once, which /api/stand must match.
        QTRY_COMPARE_WITH_TIMEOUT(ereignisse().size(), 1, 10000);
        QVERIFY(gelesen.startsWith("HTTP/1.1 200 OK\r\n"));
        QVERIFY(gelesen.contains("Content-Type: text/event-stream"));
        const int vorher = ereignisse().constFirst();
        QCOMPARE(json("/api/stand").value(QStringLiteral("stand")).toInt(), vorher);

        // A second stream finds no room.
        const Antwort voll = hole(m_server->port(), "/api/ereignisse");
        QCOMPARE(voll.status, 503);
        QVERIFY(voll.köpfe.contains("Retry-After: 2"));

        // Bernd's save is a new state, pushed as a second event with a different number.
        speichere(*m_db, QStringLiteral("Bernd"), 310, 3, 1);
        QTRY_COMPARE_WITH_TIMEOUT(ereignisse().size(), 2, 10000);
        const int nachher = ereignisse().constLast();
        QVERIFY(nachher != vorher);
        QCOMPARE(json("/api/stand").value(QStringLiteral("stand")).toInt(), nachher);
        QCOMPARE(spalte(json("/api/ergebnisse"), QStringLiteral("name")), (QStringList{QStringLiteral("Bernd"), QStringLiteral("Anna")}));
        // A rollback is no new state.
        m_db->beginne();
        // The update runs inside a transaction that is rolled back: points stay 310 and 300, and
        // no third event arrives.
        m_db->ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"PunkteGes\" = 999"));
        m_db->zurückrollen();
        QCOMPARE(spalte(json("/api/ergebnisse"), QStringLiteral("punkte")), (QStringList{QStringLiteral("310"), QStringLiteral("300")}));
        QCOMPARE(ereignisse().size(), 2);
    }

    // Browsers that accept gzip get the same bytes compressed; others get them as they are.
    void compressedOnlyWhenAccepted()
    {
        starte(turnierMit(QStringLiteral("gzip"), {{QStringLiteral("Anna"), 300, 0, 4, 2}}));
        // The same request is sent twice, once without and once with an Accept-Encoding that lists
        // gzip.
        const QByteArray frage = "GET /?klasse=Alle HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        const Antwort roh = sende(m_server->port(), frage + "\r\n");
        const Antwort gepackt = sende(m_server->port(), frage + "Accept-Encoding: gzip, deflate, br\r\n\r\n");
        QCOMPARE(roh.status, 200);
        QCOMPARE(gepackt.status, 200);
        QVERIFY(!roh.köpfe.contains("Content-Encoding"));
        QVERIFY(gepackt.köpfe.contains("Content-Encoding: gzip"));
        QVERIFY(gepackt.köpfe.contains("Content-Security-Policy: default-src 'none'"));
        QVERIFY(gepackt.körper.size() < roh.körper.size());
        // windowBits 15 + 16 makes zlib expect a gzip header. The output buffer is one byte larger
        // than the raw body, so an identical body fits and inflate reaches Z_STREAM_END;
        // truncating to total_out lets the comparison catch any difference in length.
        z_stream z{};
        QCOMPARE(inflateInit2(&z, 15 + 16), Z_OK);
        QByteArray entpackt(roh.körper.size() + 1, Qt::Uninitialized);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gepackt.körper.constData()));
        z.avail_in = uInt(gepackt.körper.size());
        z.next_out = reinterpret_cast<Bytef*>(entpackt.data());
        z.avail_out = uInt(entpackt.size());
        const int ergebnis = inflate(&z, Z_FINISH);
        entpackt.truncate(qsizetype(z.total_out));
        inflateEnd(&z);
        QCOMPARE(ergebnis, Z_STREAM_END);
        QCOMPARE(entpackt, roh.körper);
    }

    void withoutATournamentEveryPageSaysSo()
    {
        // Closes the connection while the source still points at it; each page then answers 503
        // with the German message.
        starte(turnierMit(QStringLiteral("zu"), {}));
        m_db->schließen();
        for (const QByteArray& p : {QByteArray("/"), QByteArray("/api/ergebnisse"), QByteArray("/gruppen")}) {
            const Antwort a = hole(m_server->port(), p);
            QCOMPARE(a.status, 503);
            QVERIFY(a.körper.contains(QStringLiteral("Es ist gerade kein Turnier geöffnet.").toUtf8()));
        }
    }
};

VENDREL_TEST_MAIN(TestErgebnisseiten)
#include "tst_ergebnisseiten.moc"
