// SPDX-License-Identifier: GPL-3.0-or-later
// Load on the results server over loopback: 50 clients poll every 5 seconds (rankings as
// JSON and as a page, the big screen's list) while the desk stores a score every second.
// Prints request latency, the longest time one handler held the event loop, and the longest
// stall of the desk's event loop, for 500 and 2,000 archers.
// Usage: bench_netz [seconds per size = 30] [clients = 50]
#include "bench/benchturnier.h"
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/listenfeld.h"
#include "results/wertung.h"
#include "web/ergebnisquelle.h"
#include "web/ergebnisseiten.h"
#include "web/netzserver.h"
#include "bench/stauuhr.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {
using Benchturnier::kBogen;
using Benchturnier::kKlassen;
using Benchturnier::turnier;

// The clients: own thread, own event loop, keep-alive connections.
class Klienten : public QObject
{
public:
    Klienten(quint16 port, int anzahl) : m_port(port), m_anzahl(anzahl) {}

    // Each client gets its own socket and poll timer, all parented to this object, so the call has
    // to run in the thread the object was moved to. Start times are staggered by i * 5000 / anzahl
    // ms, so with 50 clients one first request goes out every 100 ms and the polls spread over the
    // 5-second period.
    void starte()
    {
        for (int i = 0; i < m_anzahl; ++i) {
            // The shared pointer keeps each Klient alive for the lambdas that capture it and for
            // m_klienten.
            auto k = std::make_shared<Klient>();
            k->socket = new QTcpSocket(this);
            k->socket->connectToHost(QHostAddress::LocalHost, m_port);
            QObject::connect(k->socket, &QTcpSocket::readyRead, this, [this, k] { lies(*k); });
            auto* takt = new QTimer(this);
            QObject::connect(takt, &QTimer::timeout, this, [this, k, i] { frage(*k, i); });
            QTimer::singleShot(i * 5000 / m_anzahl, this, [takt, this, k, i] {
                frage(*k, i);
                takt->start(5000);
            });
            m_klienten.push_back(k);
        }
    }
    // Returns a copy taken under the lock, because the main thread reads the times while the
    // client thread may still be appending.
    std::vector<double> zeiten() const
    {
        std::lock_guard<std::mutex> l(m_sperre);
        return m_zeiten;
    }
    int fehler() const { return m_fehler; }

private:
    struct Klient
    {
        QTcpSocket* socket = nullptr;
        QElapsedTimer uhr;
        QByteArray puffer;
        bool wartet = false;
        int runde = 0;
    };

    // The route cycles with (nummer + runde) % 5. Art 0 asks for "Alle"; arts 1 and 2 fetch JSON
    // for this client's class and bow; art 3 fetches the HTML page; art 4 fetches the screen list.
    // For example, client 5 asks for art 0 first, then art 1 with kKlassen[1] and kBogen[1].
    void frage(Klient& k, int nummer)
    {
        if (k.wartet)
            return; // the last answer is still out: a phone would wait too
        QByteArray pfad;
        const int art = (nummer + k.runde++) % 5;
        const QByteArray klasse = QUrl::toPercentEncoding(art == 0 ? QStringLiteral("Alle") : kKlassen[nummer % 4]);
        const QByteArray bogen = QUrl::toPercentEncoding(art == 0 ? QStringLiteral("Alle") : kBogen[(nummer / 4) % 4]);
        if (art == 4)
            pfad = "/api/anzeige";
        else if (art == 3)
            pfad = "/?klasse=" + klasse + "&bogen=" + bogen;
        else
            pfad = "/api/ergebnisse?klasse=" + klasse + "&bogen=" + bogen;
        // The latency clock starts just before the write and stops in lies once the full body is
        // in.
        k.puffer.clear();
        k.wartet = true;
        k.uhr.start();
        k.socket->write("GET " + pfad + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
    // A response counts only when the header block has ended, it holds a Content-Length header,
    // and that many body bytes have arrived. Until then wartet stays set and frage skips this
    // client.
    void lies(Klient& k)
    {
        k.puffer += k.socket->readAll();
        const qsizetype ende = k.puffer.indexOf("\r\n\r\n");
        if (ende < 0)
            return;
        const qsizetype l = k.puffer.toLower().indexOf("content-length:");
        if (l < 0 || l > ende)
            return;
        const qsizetype zeilenEnde = k.puffer.indexOf("\r\n", l);
        // The offset 15 skips "content-length:". It matches the original buffer because toLower
        // keeps the byte positions.
        const qint64 länge = k.puffer.mid(l + 15, zeilenEnde - l - 15).trimmed().toLongLong();
        if (k.puffer.size() < ende + 4 + länge)
            return;
        // A non-200 answer still records its latency; it is counted separately in m_fehler.
        if (!k.puffer.startsWith("HTTP/1.1 200"))
            ++m_fehler;
        std::lock_guard<std::mutex> s(m_sperre);
        m_zeiten.push_back(k.uhr.nsecsElapsed() / 1e6);
        k.wartet = false;
    }

    quint16 m_port;
    int m_anzahl;
    std::vector<std::shared_ptr<Klient>> m_klienten;
    mutable std::mutex m_sperre;
    std::vector<double> m_zeiten;
    std::atomic<int> m_fehler{0};
};

// Nearest-rank percentile on a sorted copy. With 11 values, p 0.95 gives index int(9.5 + 0.5) =
// 10, the maximum, and p 0.5 gives index 5. An empty list yields 0.
double anteil(std::vector<double> w, double p)
{
    if (w.empty())
        return 0;
    std::sort(w.begin(), w.end());
    return w[std::min(w.size() - 1, size_t(p * (w.size() - 1) + 0.5))];
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // A missing or non-numeric argument gives atoi 0, which the clamp raises to 5 seconds or 1
    // client.
    const int sekunden = std::clamp(argc > 1 ? atoi(argv[1]) : 30, 5, 300);
    const int anzahl = std::clamp(argc > 2 ? atoi(argv[2]) : 50, 1, 200);
    QTemporaryDir tmp;
    for (int n : {500, 2000}) {
        const QString pfad = turnier(tmp.path() + QStringLiteral("/netz%1.tm4").arg(n), n);
        Datenbank db(pfad);
        db.öffnen({QStringLiteral("Schütze")});
        Ergebnisquelle quelle([&db] { return &db; }, [] { return 1; });
        NetzServer server;
        Verbindungsgrenzen grenzen;
        // Both limits leave room for every polling client plus ten.
        grenzen.verbindungen = anzahl + 10;
        grenzen.zuschauer = anzahl + 10;
        server.setzeGrenzen(grenzen);
        richteErgebnisseiten(server, quelle);
        double längsterHandler = 0;
        QString längsterPfad;
        std::vector<double> handler;
        // The server calls this once per handled request with its path and the time in ns. All
        // times are kept, in ms, and the slowest path is remembered.
        server.setzeMessung([&](const QString& p, qint64 ns) {
            handler.push_back(ns / 1e6);
            if (ns / 1e6 > längsterHandler) {
                längsterHandler = ns / 1e6;
                längsterPfad = p;
            }
        });
        // Port 0 lets the system choose; server.port() reports the chosen port to the clients
        // later.
        if (!server.starten(QHostAddress::LocalHost, 0))
            return 1;

        // The desk: one score a second through the rating rule, as the results window posts it.
        Cursor schütze(db, QStringLiteral("Schütze"));
        // The rating rule runs before each save, so every desk post pays for it as the results
        // window does.
        schütze.reaktionen.vorSpeichern = [](Cursor& c) { wendeWertungAn(c); };
        schütze.öffnen();
        // The fixed seed gives the same sequence of archers and scores for each size.
        QRandomGenerator zufall{7};
        int gespeichert = 0;
        double längsterPost = 0;
        QTimer desk;
        QObject::connect(&desk, &QTimer::timeout, [&] {
            QElapsedTimer post;
            post.start();
            // bounded returns 0 to anzahl - 1, and the +1 maps that onto the cursor's positions
            // starting at 1.
            schütze.gehezu(1 + int(zufall.bounded(schütze.anzahl())));
            schütze.bearbeiten();
            schütze.setze(QStringLiteral("Punkte2"), 150 + int(zufall.bounded(250)));
            schütze.speichern();
            ++gespeichert;
            längsterPost = std::max(längsterPost, post.nsecsElapsed() / 1e6);
        });
        desk.start(1000);

        Stauuhr stau;
        stau.starte();

        QThread faden;
        // Klienten has no parent so it can be moved to the thread; deleteLater frees it when the
        // thread finishes.
        auto* klienten = new Klienten(server.port(), anzahl);
        klienten->moveToThread(&faden);
        QObject::connect(&faden, &QThread::finished, klienten, &QObject::deleteLater);
        faden.start();
        // The functor is queued to the object's thread, so the sockets and timers in starte are
        // created there.
        QMetaObject::invokeMethod(klienten, [klienten] { klienten->starte(); });

        QTimer::singleShot(sekunden * 1000, &app, &QCoreApplication::quit);
        app.exec();
        stau.halte();
        desk.stop();
        // The times and errors are read while the thread still runs; zeiten takes the lock against
        // a late answer.
        const std::vector<double> z = klienten->zeiten();
        const int fehler = klienten->fehler();
        // The thread must be stopped and joined before faden goes out of scope at the end of this
        // iteration.
        faden.quit();
        faden.wait();
        std::printf("%d archers, %d clients, %d s: %zu requests (%d not 200), %d scores stored\n", n, anzahl, sekunden, z.size(), fehler,
                    gespeichert);
        std::printf("  latency ms: median %.2f, p95 %.2f, p99 %.2f, max %.2f\n", anteil(z, 0.5), anteil(z, 0.95), anteil(z, 0.99),
                    anteil(z, 1.0));
        std::printf("  handler ms (time a request held the event loop): median %.2f, p95 %.2f, max %.2f (%s)\n", anteil(handler, 0.5),
                    anteil(handler, 0.95), längsterHandler, qPrintable(längsterPfad));
        std::printf("  longest event-loop stall: %.2f ms (the desk's own longest score post: %.2f ms)\n", stau.längster(), längsterPost);
    }
    return 0;
}
