// SPDX-License-Identifier: GPL-3.0-or-later
// Phones, pages and the desk on one tournament at the same time, over a real server on
// 127.0.0.1: the desk works through its own connection as it does in the program, the
// server's requests arrive while the desk holds a transaction open or another program
// holds a lock on the file.
#include "core/datenbank.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"
#include "tests/web/anfrage.h"
#include "tests/web/erfassungsanfrage.h"
#include "web/eigeneverbindung.h"
#include "web/erfassung.h"
#include "web/erfassungsrouten.h"
#include "web/ergebnisquelle.h"
#include "web/ergebnisseiten.h"
#include "web/netzserver.h"
#include "web/telefoneingabe.h"
#include "web/zugang.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSqlQuery>
#include <QThread>

#include <memory>
#include <vector>

namespace {
// 28 values: 20, 16, 14 and zeros: 50 points, 1 kill, 1 body hit.
// 28 values: 20, 16, 14 and 0s, 50 points.
QVector<int> fünfzig()
{
    QVector<int> werte(28, 0);
    werte[0] = 20;
    werte[1] = 16;
    werte[2] = 14;
    return werte;
}

QByteArray eingabe(qint64 id, const QString& kennung = {})
{
    QJsonArray werte;
    for (int v : fünfzig())
        werte.append(v);
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("werte"), werte}};
    if (!kennung.isEmpty())
        o.insert(QStringLiteral("einreichung"), kennung);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QVariant wert(const QString& pfad, const QString& anweisung)
{
    Datenbank db(pfad, Datenbank::Modus::NurLesen);
    if (!db.öffnen({QStringLiteral("Schütze")}))
        return QStringLiteral("<nicht geöffnet>");
    QSqlQuery q(db.sql());
    if (!q.exec(anweisung) || !q.next())
        return QStringLiteral("<keine Zeile>");
    return q.value(0);
}

QByteArray kopf(const Antwort& a, const QByteArray& name)
{
    for (const QByteArray& zeile : a.köpfe.split('\n'))
        if (zeile.toLower().startsWith(QByteArray(name.toLower() + ":")))
            return zeile.mid(name.size() + 1).trimmed();
    return {};
}
} // namespace

class TstGleichzeitig : public QObject
{
    Q_OBJECT
    QString m_pfad;
    std::unique_ptr<Datenbank> m_desk;
    std::unique_ptr<Ergebnisquelle> m_quelle;
    std::unique_ptr<NetzServer> m_server;
    std::unique_ptr<QThread> m_faden;
    std::unique_ptr<Datenbank> m_tischImFaden;
    std::unique_ptr<QObject> m_träger;
    bool m_imFaden = false;
    quint16 m_port = 0;
    QMutex m_meldungen;
    std::vector<qint64> m_gemeldet;
    std::vector<qint64> m_abgewiesen;

    // 60 archers on 28 targets: group 1 holds archers 1, 29 and 57. With imFaden the server
    // runs in a thread of its own, so this thread may hold a desk transaction open while
    // requests are answered without delivering a single event here.
    void starte(const QString& name, int dauer = 1, int schützen = 60, bool imFaden = false)
    {
        Testdaten::Turnier t;
        t.dauer = dauer;
        m_pfad = Testdaten::turnier(Testumgebung::neuerOrdner(name) + QStringLiteral("/t.tm4"), t, schützen);
        m_desk = std::make_unique<Datenbank>(m_pfad);
        m_desk->erlaubeLangeTransaktionen(); // as the desk's connection is
        QVERIFY(m_desk->öffnen({QStringLiteral("Schütze")}));
        Zugang::sichere(*m_desk, 28, dauer);
        m_gemeldet.clear();
        m_abgewiesen.clear();
        m_imFaden = imFaden;
        const auto baue = [this] {
            // A connection belongs to its thread: the server's thread sees the desk's file
            // through one of its own, and the desk's transaction only by its lock.
            Datenbank* tisch = m_desk.get();
            if (m_imFaden) {
                m_tischImFaden = std::make_unique<Datenbank>(m_pfad);
                m_tischImFaden->öffnen({QStringLiteral("Schütze")});
                tisch = m_tischImFaden.get();
            }
            m_quelle = std::make_unique<Ergebnisquelle>([tisch] { return tisch; }, [] { return 1; });
            m_server = std::make_unique<NetzServer>();
            richteErgebnisseiten(*m_server, *m_quelle);
            richteErfassung(
                *m_server,
                {[tisch] { return tisch; }, [] { return false; }, [] { return false; },
                 [this](qint64 id) {
                     // Announced after the commit: a new connection sees it.
                     const bool sichtbar = wert(m_pfad, QStringLiteral("SELECT \"Punkte1\" > 0 OR \"Punkte2\" > 0 "
                                                                       "FROM \"Schütze\" WHERE \"ID\" = %1")
                                                            .arg(id))
                                               .toInt() == 1;
                     QMutexLocker l(&m_meldungen);
                     m_gemeldet.push_back(sichtbar ? id : -id);
                 },
                 [this](qint64 id) {
                     // A refusal: announced once its log row is committed.
                     const int zeilen =
                         wert(m_pfad, QStringLiteral("SELECT COUNT(*) FROM \"Telefonabweisung\" WHERE \"SchützeID\" = %1").arg(id)).toInt();
                     QMutexLocker l(&m_meldungen);
                     m_abgewiesen.push_back(zeilen > 0 ? id : -id);
                 }});
            m_server->starten(QHostAddress::LocalHost, 0);
            m_port = m_server->port();
        };
        if (imFaden) {
            m_faden = std::make_unique<QThread>();
            m_träger = std::make_unique<QObject>();
            m_träger->moveToThread(m_faden.get());
            m_faden->start();
            QMetaObject::invokeMethod(m_träger.get(), baue, Qt::BlockingQueuedConnection);
        } else {
            baue();
        }
        QVERIFY(m_port != 0);
    }
    Antwort poste(const QString& token, const QByteArray& body)
    {
        const QByteArray anfrage =
            "POST /erfassen/" + token.toLatin1() +
            " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
            "\r\n\r\n" + body;
        return m_imFaden ? sendeBlockierend(m_port, anfrage) : sende(m_port, anfrage);
    }
    Antwort hole(const QByteArray& pfad)
    {
        const QByteArray anfrage = "GET " + pfad + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        return m_imFaden ? sendeBlockierend(m_port, anfrage) : sende(m_port, anfrage);
    }
    std::vector<qint64> gemeldet()
    {
        QMutexLocker l(&m_meldungen);
        return m_gemeldet;
    }
    std::vector<qint64> abgewiesen()
    {
        QMutexLocker l(&m_meldungen);
        return m_abgewiesen;
    }
    QString token(int gruppe, int tag = 1) { return Zugang::tokenVon(*m_desk, gruppe, tag); }
    QVariant punkte1(qint64 id) { return wert(m_pfad, QStringLiteral("SELECT \"Punkte1\" FROM \"Schütze\" WHERE \"ID\" = %1").arg(id)); }

private Q_SLOTS:
    void cleanup()
    {
        const auto abbauen = [this] {
            m_server.reset();
            m_quelle.reset();
            m_tischImFaden.reset();
        };
        if (m_faden) {
            QMetaObject::invokeMethod(m_träger.get(), abbauen, Qt::BlockingQueuedConnection);
            m_faden->quit();
            m_faden->wait();
            m_träger.reset();
            m_faden.reset();
        }
        abbauen();
        m_desk.reset();
        m_port = 0;
    }

    // A phone's store never runs inside the desk's transaction: while one is open (an import
    // of many lines) the phone is told to come back, and neither a store nor a refusal
    // touches the desk's work.
    void telefonWartetAufDieTransaktionDesTisches()
    {
        starte(QStringLiteral("import"), 1, 60, true);
        m_desk->ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 300, \"PunkteGes\" = 300 WHERE \"ID\" = 1"));
        m_desk->beginne();
        for (int i = 0; i < 100; ++i)
            m_desk->ausführen(QStringLiteral("INSERT INTO \"Schütze\" (\"Name\", \"AnwTage\") VALUES (?, 1)"),
                              {QStringLiteral("Import %1").arg(i)});

        // The desk's import holds the file's write lock: the phone is told at once to come
        // back, also for the refusal of an archer stored already, which cannot be logged for
        // the desk now; neither touches the import.
        const Antwort neu = poste(token(1), eingabe(29));
        QCOMPARE(neu.status, 503);
        QCOMPARE(kopf(neu, "Retry-After"), QByteArray("2"));
        QCOMPARE(poste(token(1), eingabe(1)).status, 503);
        const QString gruppe = QStringLiteral("gruppe-1-absenden");
        const Antwort ganzeGruppe = poste(token(1), gruppeEinsAbsenden(gruppe, fünfzig()));
        QCOMPARE(ganzeGruppe.status, 503);
        QCOMPARE(kopf(ganzeGruppe, "Retry-After"), QByteArray("2"));
        const QByteArray belegen = R"({"aktion":"belegen","geraet":"telefon-der-gruppe","ziel":3,"uebernehmen":false})";
        QCOMPARE(poste(token(1), belegen).status, 503);

        m_desk->bestätige(); // throws if a phone's refusal had rolled it back
        QCOMPARE(wert(m_pfad, QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"Name\" LIKE 'Import %'")).toInt(), 100);
        QVERIFY(punkte1(29).isNull());
        QCOMPARE(wert(m_pfad, QStringLiteral("SELECT COUNT(*) FROM \"Telefonsitzung\"")), QVariant(QStringLiteral("<keine Zeile>")));
        QVERIFY(gemeldet().empty());
        QVERIFY(abgewiesen().empty());

        // The page sends again: now the group is claimed, the archer stored and announced,
        // and the refusal logged and announced after its commit.
        const Antwort belegt = poste(token(1), belegen);
        QCOMPARE(belegt.status, 200);
        QCOMPARE(belegt.körper, QByteArray(R"({"ok":true})"));
        QCOMPARE(wert(m_pfad, QStringLiteral("SELECT \"Ziel\" FROM \"Telefonsitzung\"")).toInt(), 3);
        QCOMPARE(poste(token(1), eingabe(29)).status, 200);
        QCOMPARE(punkte1(29).toInt(), 50);
        QCOMPARE(gemeldet(), std::vector<qint64>{29});
        QCOMPARE(poste(token(1), eingabe(1)).status, 409);
        QCOMPARE(punkte1(1).toInt(), 300);
        QCOMPARE(abgewiesen(), std::vector<qint64>{1});
        QCOMPARE(gemeldet(), std::vector<qint64>{29});
        // The group's send comes again: archer 1 keeps the desk's 300, 29 was stored by its own
        // send before, 57 did not finish; only the counter-signature is new.
        const Antwort gruppeDanach = poste(token(1), gruppeEinsAbsenden(gruppe, fünfzig()));
        QCOMPARE(gruppeDanach.status, 200);
        QVERIFY(gruppeDanach.körper.contains("Gespeichert: kein Sch\xc3\xbctze"));
        QCOMPARE(punkte1(1).toInt(), 300);
        QVERIFY(punkte1(57).isNull());
        QCOMPARE(wert(m_pfad, QStringLiteral("SELECT \"SchützeID\" FROM \"Gegenzeichnung\"")).toInt(), 57);
    }

    // The answer to a store got lost: the page sends the same submission again and hears
    // "Gespeichert" again; another submission for the archer is refused as before.
    void gleicheEinreichungIstWiederGespeichert()
    {
        starte(QStringLiteral("wieder"));
        const QString kennung = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
        const Antwort erste = poste(token(1), eingabe(29, kennung));
        QCOMPARE(erste.status, 200);
        const Antwort zweite = poste(token(1), eingabe(29, kennung));
        QCOMPARE(zweite.status, 200);
        QCOMPARE(zweite.körper, erste.körper);
        QVERIFY(zweite.körper.contains("Gespeichert: 50 Punkte"));
        QCOMPARE(wert(m_pfad, QStringLiteral("SELECT COUNT(*) FROM \"Telefoneingabe\"")).toInt(), 1);
        QCOMPARE(gemeldet().size(), size_t(1));

        QCOMPARE(poste(token(1), eingabe(29, QStringLiteral("anderes-geraet-01"))).status, 409);
        // A known id for another archer is no re-send.
        QCOMPARE(poste(token(1), eingabe(57, kennung)).status, 422);
        QVERIFY(punkte1(57).isNull());
    }

    // Another program holds a read lock: the phone hears 503 at once instead of the desk
    // waiting for SQLite's busy timeout (2 s) on its event loop; its values arrive later.
    void gesperrteDateiAntwortetSofort()
    {
        starte(QStringLiteral("sperre"));
        const QString kennung = QStringLiteral("abcdef0123456789");
        {
            Lesesperre sperre(m_pfad);
            QVERIFY(sperre.hält());
            const Antwort a = poste(token(1), eingabe(29, kennung));
            QCOMPARE(a.status, 503);
            QCOMPARE(kopf(a, "Retry-After"), QByteArray("2"));
            // "At once": the web side's connections never wait for a lock (the desk's event
            // loop would wait with them), whatever a loaded machine takes for the round trip.
            for (const auto modus : {Datenbank::Modus::LesenSchreiben, Datenbank::Modus::NurLesen}) {
                EigeneVerbindung verbindung(modus);
                Datenbank* db = verbindung.zu(m_pfad);
                QVERIFY(db);
                QCOMPARE(db->wartezeit(), 0);
            }
            // Pages read on: a read lock does not keep readers out.
            QCOMPARE(hole("/api/ergebnisse").status, 200);
        }
        QVERIFY(punkte1(29).isNull());
        QVERIFY(gemeldet().empty());
        QCOMPARE(poste(token(1), eingabe(29, kennung)).status, 200);
        QCOMPARE(punkte1(29).toInt(), 50);
    }

    // Pages show committed values only: what a desk transaction wrote and rolled back never
    // appears, and a page read after a commit shows the file's values.
    void seitenZeigenNurGespeichertes()
    {
        starte(QStringLiteral("seiten"), 1, 10, true);
        const auto zeigt = [this](int punkte) {
            const Antwort a = hole("/api/ergebnisse");
            return a.status == 200 && a.körper.contains(QByteArray("\"punkte\":\"" + QByteArray::number(punkte) + '"'));
        };
        QCOMPARE(hole("/api/ergebnisse").status, 200);
        QCOMPARE(hole("/").status, 200);

        m_desk->beginne();
        m_desk->ausführen(
            QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 333, \"PunkteGes\" = 333, \"Wertung\" = 333 WHERE \"ID\" = 3"));
        QVERIFY(!zeigt(333));
        QVERIFY(!hole("/").körper.contains(">333<"));
        m_desk->zurückrollen();
        QVERIFY(!zeigt(333));
        QVERIFY(!hole("/").körper.contains(">333<"));

        m_desk->ausführen(
            QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 334, \"PunkteGes\" = 334, \"Wertung\" = 334 WHERE \"ID\" = 3"));
        QVERIFY(zeigt(334));
        QVERIFY(hole("/").körper.contains(">334<"));
    }

    // A tournament switched to one day while the server runs: the day-2 links are refused at
    // once, GET and POST, and nothing is stored; day 1 works on.
    void linkEinesVerschwundenenTagesGiltNicht()
    {
        starte(QStringLiteral("eintag"), 2);
        const QString tag2 = token(1, 2);
        QCOMPARE(hole("/erfassen/" + tag2.toLatin1()).status, 200);
        m_desk->ausführen(QStringLiteral("UPDATE \"Turnier\" SET \"Dauer\" = 1"));
        QCOMPARE(hole("/erfassen/" + tag2.toLatin1()).status, 404);
        const Antwort a = poste(tag2, eingabe(1));
        QCOMPARE(a.status, 404);
        QVERIFY(a.körper.contains("Dieser Link gilt nicht mehr."));
        QVERIFY(wert(m_pfad, QStringLiteral("SELECT \"Punkte2\" FROM \"Schütze\" WHERE \"ID\" = 1")).isNull());
        QVERIFY(gemeldet().empty());
        QCOMPARE(poste(token(1, 1), eingabe(1)).status, 200);
    }

    // Clients that send request after request without reading an answer are closed; what
    // waits unsent in the desk's memory stays bounded by the guard's limits all along.
    void nichtLesendeKlientenWerdenGetrennt_data()
    {
        QTest::addColumn<int>("jeSchub");
        QTest::newRow("drei auf einmal") << 3;
        QTest::newRow("vierzig auf einmal") << 40;
    }
    void nichtLesendeKlientenWerdenGetrennt()
    {
        QFETCH(int, jeSchub);
        starte(QStringLiteral("pipeline%1").arg(jeSchub), 1, 60);
        const Antwort probe = hole("/api/ergebnisse");
        QCOMPARE(probe.status, 200);
        const qint64 antwort = probe.köpfe.size() + probe.körper.size() + 4;
        const Verbindungsgrenzen g = m_server->grenzen();

        QByteArray schub;
        for (int i = 0; i < jeSchub; ++i)
            schub += "GET /api/ergebnisse HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        std::vector<std::unique_ptr<QTcpSocket>> klienten;
        for (int i = 0; i < 64; ++i) {
            klienten.push_back(std::make_unique<QTcpSocket>());
            klienten.back()->setReadBufferSize(1); // reads (almost) nothing
            klienten.back()->connectToHost(QHostAddress::LocalHost, m_server->port());
        }
        // The server's sockets hang below the HTTP server, beside the guard.
        const auto unversandt = [this] {
            qint64 summe = 0;
            for (const QTcpSocket* s : m_server->wächter()->parent()->findChildren<QTcpSocket*>())
                summe += s->bytesToWrite();
            return summe;
        };
        qint64 höchstens = 0;
        for (int runde = 0; runde < 300; ++runde) {
            for (auto& k : klienten)
                if (k->state() == QAbstractSocket::ConnectedState)
                    k->write(schub);
            QTest::qWait(5);
            höchstens = std::max(höchstens, unversandt());
        }
        const qint64 grenze = 64 * (g.unversandt + (g.imVoraus + 1) * antwort);
        qInfo("höchstens %lld Bytes unversandt (Grenze %lld)", höchstens, grenze);
        QVERIFY2(höchstens <= grenze, qPrintable(QStringLiteral("%1 > %2").arg(höchstens).arg(grenze)));
        QTRY_VERIFY_WITH_TIMEOUT(m_server->wächter()->offen() == 0, 20000);
        for (auto& k : klienten)
            QTRY_COMPARE(k->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(hole("/api/ergebnisse").status, 200);
    }

    // Seventy open results pages polling: the spectators' share of connections is full, the
    // group's phone is still served.
    void zuschauerLassenDemTelefonPlatz()
    {
        starte(QStringLiteral("zuschauer"));
        std::vector<std::unique_ptr<QTcpSocket>> seiten;
        int bedient = 0;
        for (int i = 0; i < 70; ++i) {
            seiten.push_back(std::make_unique<QTcpSocket>());
            auto* s = seiten.back().get();
            connect(s, &QTcpSocket::readyRead, this, [s, &bedient] {
                if (s->readAll().startsWith("HTTP/1.1 200"))
                    ++bedient;
            });
            s->connectToHost(QHostAddress::LocalHost, m_server->port());
            s->write("GET /api/stand HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_server->wächter()->zuschauer(), m_server->grenzen().zuschauer, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(bedient >= m_server->grenzen().zuschauer, 20000);
        for (int versuch = 0; versuch < 5; ++versuch) {
            QCOMPARE(hole("/erfassen/" + token(1).toLatin1()).status, 200);
            QCOMPARE(hole("/api/stand").status, 503);
        }
        QCOMPARE(poste(token(1), eingabe(29)).status, 200);
        QCOMPARE(punkte1(29).toInt(), 50);
    }
};

VENDREL_TEST_MAIN(TstGleichzeitig)
#include "tst_gleichzeitig.moc"
