// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/testumgebung.h"
#include "tests/web/anfrage.h"
#include "web/html.h"
#include "web/netzserver.h"

#include <QApplication>
#include <QTcpServer>

#include <memory>
#include <vector>

class TestNetzserver : public QObject
{
    Q_OBJECT
    NetzServer* m_server = nullptr;
    // Calls of the "/" handler; tests of refused or cut-off requests require it to stay 0, proving
    // that no handler ran.
    int m_aufrufe = 0;

    quint16 port() const { return m_server->port(); }

private Q_SLOTS:
    void init()
    {
        // Deleted again in cleanup, so every test gets a new server, guard and counters.
        m_server = new NetzServer(this);
        m_aufrufe = 0;
        m_server->get(QStringLiteral("/"), [this](const QHttpServerRequest& r) {
            ++m_aufrufe;
            // The value is fully percent-decoded before html escapes it, so the paragraph shows
            // what both decoding and escaping made of it.
            return htmlAntwort(htmlSeite(QStringLiteral("Start"), {},
                                         QStringLiteral("<p id=\"w\">") +
                                             html(r.query().queryItemValue(QStringLiteral("w"), QUrl::FullyDecoded)) +
                                             QStringLiteral("</p>")));
        });
        // Limits chosen for the tests: idleConnectionsCannotBlockTheServer expects exactly 20 as
        // the peak of open connections, and the short request and idle deadlines make stalled
        // clients close within the tests' waiting times.
        Verbindungsgrenzen g;
        g.verbindungen = 20;
        g.anfrageFrist = 1500;
        g.ruheFrist = 3000;
        m_server->setzeGrenzen(g);
        QString fehler;
        // Port 0 lets the system pick a free port; port() reads back the one actually bound.
        QVERIFY2(m_server->starten(QHostAddress::LocalHost, 0, &fehler), qPrintable(fehler));
        QVERIFY(port() != 0);
    }
    void cleanup()
    {
        delete m_server;
        m_server = nullptr;
    }

    void escapingCoversMarkupAndQuotes()
    {
        // Angle brackets, ampersand and both kinds of quote are replaced by entities.
        QCOMPARE(html(QStringLiteral("<script>alert('x')</script> & \"y\"")),
                 QStringLiteral("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;y&quot;"));
        // Non-ASCII letters pass through unchanged.
        QCOMPARE(html(QStringLiteral("Müller")), QStringLiteral("Müller"));
    }

    void answersHtmlAsUtf8WithSafetyHeaders()
    {
        // %3Cscript%3E decodes to "<script>" and %C3%BC is the UTF-8 for ü, so the body must hold
        // the escaped tag followed by a real ü.
        const Antwort a = hole(port(), "/?w=%3Cscript%3E%C3%BC");
        QCOMPARE(a.status, 200);
        QVERIFY(a.köpfe.contains("Content-Type: text/html; charset=utf-8"));
        QVERIFY(a.köpfe.contains("Content-Security-Policy: default-src 'none'"));
        QVERIFY(a.köpfe.contains("Cache-Control: no-store"));
        QVERIFY(a.körper.contains(QStringLiteral("<p id=\"w\">&lt;script&gt;ü</p>").toUtf8()));
    }

    // Unknown paths, escapes from the root, other methods and odd input: a short German
    // error page or a closed connection, never a file and never a handler call.
    void refusesWhatIsNotARoute_data()
    {
        QTest::addColumn<QByteArray>("anfrage");
        QTest::addColumn<int>("status");
        const QByteArray ende = " HTTP/1.1\r\nHost: x\r\n\r\n";
        QTest::newRow("unbekannt") << QByteArray("GET /nichts" + ende) << 404;
        // Both the plain and the percent-encoded dot segments must end in 404, not in a file
        // outside the root.
        QTest::newRow("punkte") << QByteArray("GET /../../etc/passwd" + ende) << 404;
        QTest::newRow("punkte kodiert") << QByteArray("GET /%2e%2e/%2e%2e/etc/passwd" + ende) << 404;
        QTest::newRow("datei") << QByteArray("GET /CMakeLists.txt" + ende) << 404;
        // Only GET is routed for "/", so other methods on an existing path give 405 rather than
        // 404.
        QTest::newRow("post") << QByteArray("POST /" + ende) << 405;
        QTest::newRow("delete") << QByteArray("DELETE /" + ende) << 405;
    }
    void refusesWhatIsNotARoute()
    {
        QFETCH(QByteArray, anfrage);
        QFETCH(int, status);
        const Antwort a = sende(port(), anfrage);
        QCOMPARE(a.status, status);
        QVERIFY(a.köpfe.contains("text/html; charset=utf-8"));
        // "root:" would only appear if a system password file had been served.
        QVERIFY(!a.körper.contains("root:"));
        QCOMPARE(m_aufrufe, 0);
    }

    void invalidUtf8InTheQueryIsHarmless()
    {
        // The same invalid UTF-8 sent once percent-encoded and once as raw bytes in the request
        // line; both must still give the page.
        for (const QByteArray& q : {QByteArray("/?w=%ff%fe%C3%28"), QByteArray("/?w=\xff\xfe\xc3")}) {
            const Antwort a = hole(port(), q);
            QCOMPARE(a.status, 200);
            QVERIFY(a.körper.contains("<p id=\"w\">"));
        }
    }

    void oversizedRequestsAreCutOff_data()
    {
        QTest::addColumn<QByteArray>("anfrage");
        // 1 << 20 is a 1,048,576-byte URL; 10 << 20 is 10,485,760 bytes, matching the declared
        // Content-Length.
        QTest::newRow("lange URL") << QByteArray("GET /?w=" + QByteArray(1 << 20, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n");
        QTest::newRow("10 MB Inhalt") << QByteArray("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 10485760\r\n\r\n" +
                                                    QByteArray(10 << 20, 'x'));
        QTest::newRow("10 MB GET") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 10485760\r\n\r\n" +
                                                 QByteArray(10 << 20, 'x'));
    }
    void oversizedRequestsAreCutOff()
    {
        QFETCH(QByteArray, anfrage);
        const Antwort a = sende(port(), anfrage);
        // A closed connection with status 0 means no status line was ever received.
        QVERIFY(a.geschlossen);
        QCOMPARE(a.status, 0);
        QCOMPARE(m_aufrufe, 0);
        QCOMPARE(hole(port(), "/").status, 200); // the server goes on
        QVERIFY(m_server->wächter()->abgebrochen() >= 1);
    }

    // 200 connections that never send: beyond the limit they get 503, the rest is closed
    // after the request deadline, and then the server answers again.
    void idleConnectionsCannotBlockTheServer()
    {
        std::vector<std::unique_ptr<QTcpSocket>> leer;
        for (int i = 0; i < 200; ++i) {
            leer.push_back(std::make_unique<QTcpSocket>());
            leer.back()->connectToHost(QHostAddress::LocalHost, port());
        }
        const Verbindungswächter* w = m_server->wächter();
        // Every one of the 200 sockets ends up either accepted or refused; the peak of 20 equals
        // the limit set in init.
        QTRY_COMPARE_WITH_TIMEOUT(w->angenommen() + w->abgewiesen(), 200, 20000);
        QCOMPARE(w->spitze(), 20);
        QVERIFY(w->abgewiesen() > 0);
        // Accepted sockets that never send are closed by the request deadline until none is open.
        QTRY_COMPARE_WITH_TIMEOUT(w->offen(), 0, 30000);
        for (auto& s : leer)
            QTRY_VERIFY_WITH_TIMEOUT(s->state() == QAbstractSocket::UnconnectedState, 10000);
        QCOMPARE(hole(port(), "/").status, 200);
    }

    void aSlowSenderIsClosedAtTheDeadline()
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port());
        QVERIFY(s.waitForConnected(5000));
        // One byte at a time keeps the line busy but never finishes the request.
        QElapsedTimer uhr;
        uhr.start();
        const QByteArray teil = "GET / HTTP/1.1\r\nX-Langsam: ";
        int i = 0;
        // Sends one byte every 100 ms, cycling through the header fragment, until the server
        // closes the socket or 60 s pass.
        while (s.state() == QAbstractSocket::ConnectedState && uhr.elapsed() < 60000) {
            s.write(teil.mid(i % teil.size(), 1));
            ++i;
            QTest::qWait(100);
        }
        QCOMPARE(s.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(m_aufrufe, 0);
    }

    void keepAliveClientsGetManyAnswersOnOneConnection()
    {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port());
        QVERIFY(s.waitForConnected(5000));
        for (int i = 0; i < 3; ++i) {
            s.write("GET /?w=" + QByteArray::number(i) + " HTTP/1.1\r\nHost: x\r\n\r\n");
            // peek looks at up to 64 KiB without consuming, waiting for the whole page; readAll
            // then empties the buffer so the next round sees only its own answer.
            QTRY_VERIFY_WITH_TIMEOUT(s.bytesAvailable() > 0 && s.peek(1 << 16).contains("</html>"), 10000);
            QVERIFY(s.readAll().contains(QByteArray("<p id=\"w\">" + QByteArray::number(i) + "</p>")));
        }
        QCOMPARE(m_aufrufe, 3);
    }

    // An answer made elsewhere comes later; the connection's answers still leave in the
    // order of its requests, and one for a connection that is gone is dropped.
    void laterAnswersKeepTheirPlaceOnTheConnection()
    {
        std::vector<std::pair<QString, NetzServer::Antworten>> offen;
        // The handler keeps the query value and the responder instead of answering; the test calls
        // the responders later.
        m_server->getSpäter(QStringLiteral("/spaet"), [&offen](const QHttpServerRequest& r, const NetzServer::Antworten& antworte) {
            offen.emplace_back(r.query().queryItemValue(QStringLiteral("w")), antworte);
        });
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port());
        QVERIFY(s.waitForConnected(5000));
        s.write("GET /spaet?w=a HTTP/1.1\r\nHost: x\r\n\r\nGET /?w=b HTTP/1.1\r\nHost: x\r\n\r\n"
                "GET /spaet?w=c HTTP/1.1\r\nHost: x\r\n\r\n");
        // a and c are held while b is answered at once (one handler call), yet no byte may leave
        // because a is still due first.
        QTRY_COMPARE_WITH_TIMEOUT(offen.size(), std::size_t(2), 10000);
        QTRY_COMPARE(m_aufrufe, 1);
        QTest::qWait(50);
        QCOMPARE(s.bytesAvailable(), 0); // b waits behind a
        const auto antwort = [](const QString& w) { return htmlAntwort(QStringLiteral("<p id=\"w\">") + w + QStringLiteral("</p>")); };
        // Answering c before a checks that the server holds c back and sends in request order.
        offen[1].second(antwort(offen[1].first)); // c first
        offen[0].second(antwort(offen[0].first));
        QByteArray alles;
        // Reads accumulate until all three paragraphs have arrived.
        QTRY_VERIFY_WITH_TIMEOUT((alles += s.readAll()).count("</p>") == 3, 10000);
        const qsizetype a = alles.indexOf("<p id=\"w\">a</p>"), b = alles.indexOf("<p id=\"w\">b</p>"),
                        c = alles.indexOf("<p id=\"w\">c</p>");
        QVERIFY2(a >= 0 && a < b && b < c, alles.constData());
        QCOMPARE(alles.count("HTTP/1.1 200"), 3);
        // Deferred answers carry the same security header as direct ones.
        QVERIFY(alles.contains("Content-Security-Policy: default-src 'none'"));

        // The client left before its answer was ready.
        QTcpSocket weg;
        weg.connectToHost(QHostAddress::LocalHost, port());
        QVERIFY(weg.waitForConnected(5000));
        weg.write("GET /spaet?w=d HTTP/1.1\r\nHost: x\r\n\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(offen.size(), std::size_t(3), 10000);
        weg.abort();
        // Only the first socket remains open once the aborted one is noticed.
        QTRY_COMPARE(m_server->wächter()->offen(), 1);
        // Answering for the vanished connection must be dropped without harm; the next request
        // proves the server still works.
        offen[2].second(antwort(offen[2].first));
        QCOMPARE(hole(port(), "/?w=e").status, 200);
    }

    void stoppingFreesThePortAndStartingAgainKeepsTheRoutes()
    {
        const quint16 alt = port();
        m_server->stoppen();
        QVERIFY(!m_server->läuft());
        QTcpServer frei;
        // After stoppen another listener can bind the old port, showing it was released.
        QVERIFY2(frei.listen(QHostAddress::LocalHost, alt), "port still taken");
        frei.close();
        // The "/" route from init still answers after restarting on the same port.
        QVERIFY(m_server->starten(QHostAddress::LocalHost, alt));
        QCOMPARE(hole(alt, "/").status, 200);

        QTcpServer belegt;
        QVERIFY(belegt.listen(QHostAddress::LocalHost, 0));
        NetzServer zweiter;
        QString fehler;
        // Starting on a port taken by another listener fails, and the error text names that port.
        QVERIFY(!zweiter.starten(QHostAddress::LocalHost, belegt.serverPort(), &fehler));
        QVERIFY(fehler.contains(QString::number(belegt.serverPort())));
        QVERIFY(!zweiter.läuft());
    }
};

VENDREL_TEST_MAIN(TestNetzserver)
#include "tst_netzserver.moc"
