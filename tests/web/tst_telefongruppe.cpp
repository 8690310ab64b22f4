// SPDX-License-Identifier: GPL-3.0-or-later
// The store of a whole group's day from its phone: what is stored, what is refused, and that
// it is one transaction.
#include "core/datenbank.h"
#include "results/telefonprotokoll.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"
#include "tests/web/anfrage.h"
#include "tests/web/erfassungsanfrage.h"
#include "web/erfassung.h"
#include "web/erfassungsrouten.h"
#include "web/erfassungsseite.h"
#include "web/netzserver.h"
#include "web/telefongruppe.h"
#include "web/telefonsitzung.h"
#include "web/zugang.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
using Art = Telefongruppe::Antwort::Art;
using Einzelart = Telefongruppe::Einzeln::Art;
const Zugang::Eintrag G1{1, 1, {}};
const QDateTime Zeit(QDate(2026, 5, 3), QTime(11, 40, 0));

// 28 targets, 60 archers: group 1 holds archers 1, 29 and 57, group 2 archers 2, 30, 58.
std::unique_ptr<Datenbank> öffneTurnier(const QString& name)
{
    const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(name) + QStringLiteral("/t.tm4"), {}, 60);
    auto db = std::make_unique<Datenbank>(pfad);
    if (!db->öffnen({QStringLiteral("Schütze")}))
        qFatal("Turnier nicht geöffnet");
    return db;
}

QVariant punkte(Datenbank& db, qint64 id)
{
    QVariant v;
    db.liesZeilen(QStringLiteral("SELECT \"Punkte1\" FROM \"Schütze\" WHERE \"ID\" = ?"), {id},
                  [&v](const Zeilenleser::Zeile& z) { v = z.wert(0); });
    return v;
}

// 28 values adding up to `summe` with `kill` 20s and one 16: the rest 10s, 8s and 0s.
QVector<int> karte(int erster)
{
    QVector<int> w(28, 10);
    w[0] = erster;
    w[1] = 16;
    w[2] = 0;
    return w; // erster + 16 + 250
}

// "1", "29:nb", "57:17" (a value the pad lacks at target 3), "2" (another group's archer)
Telefongruppe::Schützenwerte schütze(const QString& text)
{
    const QStringList t = text.split(QLatin1Char(':'));
    Telefongruppe::Schützenwerte s;
    s.id = t[0].toLongLong();
    if (t.value(1) == QLatin1String("nb"))
        s.nichtBeendet = true;
    else {
        s.werte = karte(20);
        if (!t.value(1).isEmpty())
            s.werte[2] = t[1].toInt();
    }
    return s;
}

// JSON written with ' for ".
QByteArray json(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

int zeilen(Datenbank& db, const QString& tabelle)
{
    if (!db.sql().tables().contains(tabelle))
        return 0;
    int n = 0;
    db.liesZeilen(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabelle), {},
                  [&n](const Zeilenleser::Zeile& z) { n = z.wert(0).toInt(); });
    return n;
}
} // namespace

class TstTelefongruppe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a scorer expects of one "Absenden": refusals that only a broken or forged page
    // can cause refuse the whole group; a desk value or "nicht beendet" concerns that archer.
    void regeln_data()
    {
        QTest::addColumn<QStringList>("gesendet");
        QTest::addColumn<qint64>("gegenzeichner");
        QTest::addColumn<bool>("telefonFremd");   // another phone holds the group
        QTest::addColumn<qint64>("tischErfasst"); // archer with 300 points typed at the desk before
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("arten");           // per archer: g stored, b already, n not finished
        QTest::addColumn<QList<int>>("punkteDanach"); // Punkte1 of 1, 29, 57 afterwards (-1: none)

        const QStringList alle = {QStringLiteral("1"), QStringLiteral("29"), QStringLiteral("57")};
        QTest::newRow("ganze Gruppe") << alle << qint64(29) << false << qint64(0) << 200 << "ggg" << QList<int>{286, 286, 286};
        QTest::newRow("einer nicht beendet") << QStringList{"1", "29", "57:nb"} << qint64(57) << false << qint64(0) << 200 << "ggn"
                                             << QList<int>{286, 286, -1};
        QTest::newRow("einer am Tisch erfasst") << alle << qint64(1) << false << qint64(29) << 200 << "gbg" << QList<int>{286, 300, 286};
        QTest::newRow("alle nicht beendet") << QStringList{"1:nb", "29:nb", "57:nb"} << qint64(1) << false << qint64(0) << 200 << "nnn"
                                            << QList<int>{-1, -1, -1};
        QTest::newRow("fremder Schütze") << QStringList{"1", "2", "57"} << qint64(1) << false << qint64(0) << 403 << ""
                                         << QList<int>{-1, -1, -1};
        QTest::newRow("Wert nicht auf der Tastatur")
            << QStringList{"1", "29", "57:17"} << qint64(1) << false << qint64(0) << 422 << "" << QList<int>{-1, -1, -1};
        QTest::newRow("Gegenzeichner fremd") << alle << qint64(2) << false << qint64(0) << 422 << "" << QList<int>{-1, -1, -1};
        QTest::newRow("Schütze doppelt") << QStringList{"1", "29", "1"} << qint64(1) << false << qint64(0) << 422 << ""
                                         << QList<int>{-1, -1, -1};
        QTest::newRow("anderes Telefon") << alle << qint64(1) << true << qint64(0) << 423 << "" << QList<int>{-1, -1, -1};
    }
    void regeln()
    {
        QFETCH(QStringList, gesendet);
        QFETCH(qint64, gegenzeichner);
        QFETCH(bool, telefonFremd);
        QFETCH(qint64, tischErfasst);
        QFETCH(int, status);
        QFETCH(QString, arten);
        QFETCH(QList<int>, punkteDanach);
        auto db = öffneTurnier(QStringLiteral("regeln-") + QString::number(qHash(QString::fromUtf8(QTest::currentDataTag()))));
        const Erfassung::Kopf k = Erfassung::leseKopf(*db, false, false);
        if (tischErfasst)
            db->ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 300 WHERE \"ID\" = ?"), {tischErfasst});
        if (telefonFremd)
            Telefonsitzung::belege(*db, 1, 1, QStringLiteral("anderes-telefon"), 5, false, Zeit);

        Telefongruppe::Eingabe e;
        for (const QString& s : gesendet)
            e.schützen.append(schütze(s));
        e.gegenzeichner = gegenzeichner;
        e.einreichung = QStringLiteral("gruppe-1-einreichung");
        e.gerät = QStringLiteral("dieses-telefon");
        e.adresse = QStringLiteral("127.0.0.1");
        const Telefongruppe::Antwort a = Telefongruppe::einreichen(*db, k, G1, e, Zeit);
        QCOMPARE(Erfassungsseite::status(a), status);

        QString gesehen;
        for (const Telefongruppe::Einzeln& x : a.schützen)
            gesehen += x.art == Einzelart::Gespeichert      ? QLatin1Char('g')
                       : x.art == Einzelart::BereitsErfasst ? QLatin1Char('b')
                                                            : QLatin1Char('n');
        QCOMPARE(gesehen, arten);
        const QList<qint64> ids{1, 29, 57};
        for (int i = 0; i < ids.size(); ++i) {
            const QVariant p = punkte(*db, ids[i]);
            QCOMPARE(p.isNull() ? -1 : p.toInt(), punkteDanach[i]);
        }
        if (status != 200) {
            // Refused as a whole: nothing stored, no counter-signature, the desk sees why.
            QCOMPARE(zeilen(*db, QStringLiteral("Telefoneingabe")), 0);
            QCOMPARE(zeilen(*db, QStringLiteral("Gegenzeichnung")), 0);
            QVERIFY(a.protokolliert);
            QVERIFY(!Telefonprotokoll::abgewiesene(*db).isEmpty());
            QCOMPARE(Telefonprotokoll::abgewiesene(*db).first().grund, a.meldung);
            return;
        }
        // Stored: one log row per stored archer, one counter-signature naming who signed.
        QCOMPARE(zeilen(*db, QStringLiteral("Telefoneingabe")), int(arten.count(QLatin1Char('g'))));
        QCOMPARE(a.gespeicherte().size(), arten.count(QLatin1Char('g')));
        const auto zeichen = Telefonprotokoll::gegenzeichnungen(*db);
        QCOMPARE(zeichen.size(), 1);
        QCOMPARE(zeichen[0].gegenzeichner, gegenzeichner);
        QCOMPARE(zeichen[0].name, QStringLiteral("Schütze %1").arg(gegenzeichner, 4, 10, QLatin1Char('0')));
        QCOMPARE(zeichen[0].gespeichert, a.gespeicherte());
        QCOMPARE(zeichen[0].zeit, Zeit);
        QCOMPARE(zeichen[0].nichtBeendet.size(), arten.count(QLatin1Char('n')));
        if (tischErfasst) {
            // The desk's value stays; the phone's values wait in the desk's list as a conflict.
            const auto abgewiesen = Telefonprotokoll::abgewiesene(*db);
            QCOMPARE(abgewiesen.size(), 1);
            QCOMPARE(abgewiesen[0].schützeId, tischErfasst);
            QVERIFY(abgewiesen[0].konflikt);
            QCOMPARE(abgewiesen[0].werte, karte(20));
            QCOMPARE(a.schützen[1].meldung, Telefoneingabe::bereitsErfasst(300));
        }
    }

    // The answer to the first send was lost; the phone sends the same submission again and
    // hears the same per-archer outcome, with nothing written twice.
    void erneutGesendet()
    {
        auto db = öffneTurnier(QStringLiteral("erneut"));
        const Erfassung::Kopf k = Erfassung::leseKopf(*db, false, false);
        db->ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 300 WHERE \"ID\" = 57"));
        Telefongruppe::Eingabe e;
        e.schützen = {schütze(QStringLiteral("1")), schütze(QStringLiteral("29:nb")), schütze(QStringLiteral("57"))};
        e.schützen[0].werte[0] = 18;
        e.gegenzeichner = 29;
        e.einreichung = QStringLiteral("0123456789abcdef0123456789abcdef");
        e.gerät = QStringLiteral("dieses-telefon");
        const auto erste = Telefongruppe::einreichen(*db, k, G1, e, Zeit);
        QCOMPARE(erste.art, Art::Gespeichert);
        QVERIFY(!erste.erneut);
        // Meanwhile another phone took the group: the re-send still hears its first answer.
        Telefonsitzung::belege(*db, 1, 1, QStringLiteral("anderes-telefon"), 5, true, Zeit);
        const auto zweite = Telefongruppe::einreichen(*db, k, G1, e, Zeit.addSecs(5));
        QCOMPARE(zweite.art, Art::Gespeichert);
        QVERIFY(zweite.erneut);
        QVERIFY(zweite.gespeicherte().isEmpty()); // nothing new to announce
        QCOMPARE(zweite.meldung, erste.meldung);
        QCOMPARE(zweite.schützen.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(zweite.schützen[i].art, erste.schützen[i].art);
            QCOMPARE(zweite.schützen[i].punkte, erste.schützen[i].punkte);
            QCOMPARE(zweite.schützen[i].kill, erste.schützen[i].kill);
            QCOMPARE(zweite.schützen[i].meldung, erste.schützen[i].meldung);
        }
        QCOMPARE(zweite.schützen[0].meldung, QStringLiteral("Gespeichert: 284 Punkte"));
        QCOMPARE(punkte(*db, 1).toInt(), 284);
        QCOMPARE(zeilen(*db, QStringLiteral("Telefoneingabe")), 1);
        QCOMPARE(zeilen(*db, QStringLiteral("Gegenzeichnung")), 1);
        QCOMPARE(Telefonprotokoll::abgewiesene(*db).size(), 1); // archer 57 once, not again

        // The same id on another group's link is no re-send.
        e.schützen = {schütze(QStringLiteral("2"))};
        e.gegenzeichner = 2;
        const auto fremd = Telefongruppe::einreichen(*db, k, {2, 1, {}}, e, Zeit);
        QCOMPARE(Erfassungsseite::status(fremd), 422);
        QVERIFY(punkte(*db, 2).isNull());
    }

    // A write failing after some archers were written leaves the file as before: no archer,
    // no log row, no counter-signature. (A trigger makes the last write of the store fail.)
    void eineTransaktion()
    {
        auto db = öffneTurnier(QStringLiteral("transaktion"));
        const Erfassung::Kopf k = Erfassung::leseKopf(*db, false, false);
        db->ausführen(QStringLiteral("CREATE TABLE \"Gegenzeichnung\" (\"Kennung\" VARCHAR(64) PRIMARY KEY, \"Zeit\" VARCHAR(19), "
                                     "\"Gruppe\" BYTE, \"Tag\" BYTE, \"SchützeID\" INTEGER, \"Name\" VARCHAR(100), \"Gespeichert\" TEXT, "
                                     "\"NichtBeendet\" TEXT, \"Adresse\" VARCHAR(45))"));
        db->ausführen(
            QStringLiteral("CREATE TRIGGER \"kaputt\" BEFORE INSERT ON \"Gegenzeichnung\" BEGIN SELECT RAISE(ABORT, 'voll'); END"));
        Telefongruppe::Eingabe e;
        e.schützen = {schütze(QStringLiteral("1")), schütze(QStringLiteral("29")), schütze(QStringLiteral("57"))};
        e.gegenzeichner = 1;
        e.einreichung = QStringLiteral("einreichung-mit-fehler");
        QVERIFY_THROWS_EXCEPTION(DatenbankFehler, Telefongruppe::einreichen(*db, k, G1, e, Zeit));
        QCOMPARE(db->transaktionsTiefe(), 0);
        for (qint64 id : {1, 29, 57})
            QVERIFY(punkte(*db, id).isNull());
        QCOMPARE(zeilen(*db, QStringLiteral("Telefoneingabe")), 0);
        QCOMPARE(zeilen(*db, QStringLiteral("Telefoneinreichung")), 0);
        // Mended, the same submission goes through.
        db->ausführen(QStringLiteral("DROP TRIGGER \"kaputt\""));
        QCOMPARE(Telefongruppe::einreichen(*db, k, G1, e, Zeit).gespeicherte(), (QVector<qint64>{1, 29, 57}));
    }

    // Over HTTP as the phone sends it: the store's transaction never holds the desk's event
    // loop; one announcement for the group, made after the commit (a new connection sees the
    // points, no transaction is open); the re-send hears the same answer and announces nothing.
    void ueberHttp()
    {
        auto db = öffneTurnier(QStringLiteral("http"));
        Zugang::sichere(*db, 28, 1);
        const QByteArray token = Zugang::tokenVon(*db, 1, 1).toLatin1();
        QList<QList<qint64>> gruppen;
        QList<qint64> einzeln;
        bool nachDemCommit = true;
        NetzServer server;
        Erfassungsumgebung u{[&db] { return db.get(); }, [] { return false; }, [] { return false; },
                             [&einzeln](qint64 id) { einzeln << id; }};
        u.gruppeGespeichert = [&](const QVector<qint64>& ids) {
            gruppen << QList<qint64>(ids.begin(), ids.end());
            Datenbank neu(db->pfad(), Datenbank::Modus::NurLesen);
            nachDemCommit = nachDemCommit && neu.öffnen({QStringLiteral("Schütze")}) && punkte(neu, ids.first()).toInt() > 0 &&
                            db->transaktionsTiefe() == 0;
        };
        richteErfassung(server, u);
        QVERIFY(server.starten(QHostAddress::LocalHost, 0));
        const auto anfrage = [&](const QByteArray& body) -> QByteArray {
            return "POST /erfassen/" + token +
                   " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                   "Content-Length: " +
                   QByteArray::number(body.size()) + "\r\n\r\n" + body;
        };
        const auto poste = [&](const QByteArray& body) { return sende(server.port(), anfrage(body)); };
        const auto gruppe = [](const char* kennung) { return gruppeEinsAbsenden(QString::fromLatin1(kennung), karte(20)); };

        // The group's transaction runs off the desk's thread. A reader of this program keeps
        // its commit waiting: meanwhile the desk's event loop turns, the transaction stays
        // open, and the phone hears nothing until the commit returned.
        Datenbank leser(db->pfad(), Datenbank::Modus::NurLesen);
        QVERIFY(leser.öffnen({QStringLiteral("Schütze")}));
        leser.beginne();
        QVERIFY(punkte(leser, 1).isNull()); // holds a shared lock of the file from here on
        Datenbank probe(db->pfad(), Datenbank::Modus::LesenSchreiben, 0);
        QVERIFY(probe.öffnen({QStringLiteral("Schütze")}));
        const auto schreibtGerade = [&probe] {
            try {
                probe.beginne();
            } catch (const DatenbankFehler&) {
                return true; // another connection holds the write lock
            }
            probe.zurückrollen();
            return false;
        };
        int takte = 0;
        QTimer tischuhr;
        tischuhr.setInterval(0);
        connect(&tischuhr, &QTimer::timeout, this, [&takte] { ++takte; });
        tischuhr.start();
        QTcpSocket telefon;
        QByteArray empfangen;
        connect(&telefon, &QTcpSocket::readyRead, this, [&] { empfangen += telefon.readAll(); });
        QVERIFY(verbindeUndSende(telefon, server.port(), anfrage(gruppe("erste-sendung"))));
        QTRY_VERIFY(schreibtGerade());
        const int bisher = takte;
        QTRY_VERIFY(takte > bisher + 20);
        QVERIFY(schreibtGerade());
        QVERIFY(empfangen.isEmpty());
        QVERIFY(gruppen.isEmpty());
        leser.bestätige();
        Antwort erste;
        QTRY_VERIFY(vollständig(empfangen, erste));
        tischuhr.stop();
        QCOMPARE(erste.status, 200);
        const QJsonObject o = QJsonDocument::fromJson(erste.körper).object();
        QCOMPARE(o.value(QStringLiteral("meldung")).toString(), QStringLiteral("Gespeichert: 2 Schützen"));
        const QJsonArray schützen = o.value(QStringLiteral("schuetzen")).toArray();
        QCOMPARE(schützen.size(), 3);
        QCOMPARE(schützen[0].toObject().value(QStringLiteral("punkte")).toInt(), 286);
        QCOMPARE(schützen[0].toObject().value(QStringLiteral("kill")).toInt(), 1);
        QCOMPARE(schützen[2].toObject().value(QStringLiteral("art")).toString(), QStringLiteral("nichtBeendet"));
        QCOMPARE(gruppen, (QList<QList<qint64>>{{1, 29}}));
        QVERIFY(nachDemCommit);
        QVERIFY(einzeln.isEmpty());

        const Antwort nochmal = poste(gruppe("erste-sendung"));
        QCOMPARE(nochmal.status, 200);
        QCOMPARE(nochmal.körper, erste.körper);
        QCOMPARE(gruppen.size(), 1);

        QCOMPARE(Telefonprotokoll::gegenzeichnungen(*db).size(), 1);
    }

    void gruppeLesen_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("gelesen");
        QTest::addColumn<QString>("fehler");
        const QByteArray kopf = json("{'aktion':'absenden','einreichung':'abcdef0123456789','geraet':'telefon-1','gegenzeichner':");
        QTest::newRow("gut") << kopf + json("7,'schuetzen':[{'id':1,'werte':[20,0]},{'id':7,'nichtBeendet':true}]}") << true << QString();
        QTest::newRow("ohne Gegenzeichner") << json("{'aktion':'absenden','einreichung':'abcdef0123456789','geraet':'telefon-1',"
                                                    "'schuetzen':[{'id':1,'werte':[20]}]}")
                                            << false << QStringLiteral("Bitte wählen, wer gegenzeichnet.");
        QTest::newRow("Kennung zu lang") << json("{'aktion':'absenden','einreichung':'") + QByteArray(41, 'a') +
                                                json("','geraet':'telefon-1','gegenzeichner':1,'schuetzen':[{'id':1,'werte':[20]}]}")
                                         << false << QStringLiteral("Die Eingabe ist nicht lesbar.");
        QTest::newRow("riesige Id") << kopf + json("1,'schuetzen':[{'id':1e300,'werte':[20]}]}") << false
                                    << QStringLiteral("Die Eingabe ist nicht lesbar.");
        QTest::newRow("Bruch als Wert") << kopf + json("1,'schuetzen':[{'id':1,'werte':[19.5]}]}") << false
                                        << QStringLiteral("Ein Wert ist keine Zahl der Wertung.");
        QTest::newRow("keine Schützen") << kopf + json("1,'schuetzen':[]}") << false << QStringLiteral("Die Eingabe ist nicht lesbar.");
    }
    void gruppeLesen()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, gelesen);
        QFETCH(QString, fehler);
        QVERIFY(Erfassungsseite::istGruppe(body));
        QString grund;
        const auto e = Erfassungsseite::leseGruppe(body, &grund);
        QCOMPARE(e.has_value(), gelesen);
        QCOMPARE(grund, fehler);
        if (e) {
            QCOMPARE(e->gegenzeichner, 7);
            QCOMPARE(e->schützen.size(), 2);
            QCOMPARE(e->schützen[0].werte, (QVector<int>{20, 0}));
            QVERIFY(e->schützen[1].nichtBeendet);
        }
    }
};

VENDREL_TEST_MAIN(TstTelefongruppe)
#include "tst_telefongruppe.moc"
