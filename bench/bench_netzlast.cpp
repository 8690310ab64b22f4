// SPDX-License-Identifier: GPL-3.0-or-later
// The results server under hostile and heavy load while a group's phone stores a score
// every second, at 500 and 2,000 archers:
//   "nicht lesend": 64 clients send requests for the full ranking without reading the
//                   answers (and come back when they are dropped);
//   "70 Seiten":    70 open results pages poll every second (state, then the ranking).
// Prints the desk's memory before, at its peak and after the clients are gone, the longest
// stall of the desk's event loop, and what the phone heard (every answer should be 200).
// Usage: bench_netzlast [seconds per run = 20]
//        bench_netzlast tabelle [seconds = 20] [gruppe]
//            2,000 archers, 50 pages polling every route ("Alle" included) while the phone
//            stores every second; prints the table rows "TABELLE|figure|product|anchor|ratio"
//            of the longest handler time on the desk's thread and the longest stall. With
//            "gruppe" each store is a whole group's send after the review: 6 archers of 28
//            targets each in one transaction, one of them counter-signing.
//        bench_netzlast dienst
//            the server over 2,000 archers for bench_push.py: prints "PORT <n>", then one
//            line "TELEFON <id> <name> <token>" per archer without day-2 points, "BEREIT",
//            and serves until stdin closes.
#include "bench/stauuhr.h"
#include "core/datenbank.h"
#include "core/listenfeld.h"
#include "results/wertung.h"
#include "web/erfassungsrouten.h"
#include "web/ergebnisdienst.h"
#include "web/ergebnisquelle.h"
#include "web/ergebnisseiten.h"
#include "web/netzserver.h"
#include "web/zugang.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {
const QStringList kKlassen = {QStringLiteral("Damen"), QStringLiteral("Herren"), QStringLiteral("Jugend"), QStringLiteral("Senioren")};
const QStringList kBogen = {QStringLiteral("Blank"), QStringLiteral("Compound"), QStringLiteral("Langbogen"), QStringLiteral("Recurve")};

double speicherMB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> teile = f.readAll().split(' ');
    return teile.size() > 1 ? teile[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Two days on 28 targets, every archer shooting both; day 2 without points for the even
// IDs, which the phone stores.
void turnier(const QString& pfad, int n)
{
    schreibeVorlage(QStringLiteral("DATABASE"), pfad);
    Datenbank db(pfad);
    db.öffnen({QStringLiteral("Schütze")});
    QRandomGenerator zufall{quint32(n)};
    Transaktion tx(db);
    db.ausführen(QStringLiteral("INSERT INTO \"Turnier\" (\"Name\",\"Dauer\",\"Parcours\",\"ZieleP1\",\"ZieleGes\",\"Klassen\",\"Bogen\") "
                                "VALUES ('Bench',2,1,28,28,?,?)"),
                 {listeZuText(kKlassen), listeZuText(kBogen)});
    for (int i = 1; i <= n; ++i) {
        const int p1 = 150 + int(zufall.bounded(250));
        const QVariant p2 = i % 2 ? QVariant(150 + int(zufall.bounded(250))) : QVariant();
        const int kill = int(zufall.bounded(20)), körper = int(zufall.bounded(20));
        const int gesamt = p1 + p2.toInt();
        db.ausführen(QStringLiteral("INSERT INTO \"Schütze\" (\"Name\",\"Verein\",\"Klasse\",\"Bogen\",\"AnwTage\",\"Gruppe\",\"Punkte1\","
                                    "\"Punkte2\",\"PunkteGes\",\"Kill\",\"Körper\",\"Wertung\") VALUES (?,?,?,?,12,?,?,?,?,?,?,?)"),
                     {QStringLiteral("Schütze %1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Verein %1").arg(i % 60),
                      kKlassen[i % kKlassen.size()], kBogen[(i / 4) % kBogen.size()], (i - 1) % 28 + 1, p1, p2, gesamt, kill, körper,
                      berechneWertung(gesamt, kill, körper)});
    }
    tx.bestätigen();
    Zugang::sichere(db, 28, 2);
}

// Reads one HTTP answer from a buffer; returns its status once complete, else 0.
int vollständig(QByteArray& puffer)
{
    const qsizetype ende = puffer.indexOf("\r\n\r\n");
    if (ende < 0)
        return 0;
    const qsizetype l = puffer.toLower().indexOf("content-length:");
    qint64 länge = 0;
    if (l >= 0 && l < ende)
        länge = puffer.mid(l + 15, puffer.indexOf("\r\n", l) - l - 15).trimmed().toLongLong();
    if (puffer.size() < ende + 4 + länge)
        return 0;
    const int status = puffer.mid(9, 3).toInt();
    puffer.remove(0, ende + 4 + länge);
    return status;
}

// All clients in their own thread with their own event loop.
class Last : public QObject
{
public:
    enum class Art { NichtLesend, Seiten };
    // Each phone send: the archers it stores and its group's token; a single archer is sent as
    // an older page does, several as a group's "Absenden".
    using Sendung = QPair<QVector<qint64>, QString>;
    Last(quint16 port, Art art, int anzahl, QVector<Sendung> telefon)
        : m_port(port), m_art(art), m_anzahl(anzahl), m_telefon(std::move(telefon))
    {}

    void starte()
    {
        const int anzahl = m_anzahl;
        for (int i = 0; i < anzahl; ++i)
            QTimer::singleShot(i * 1000 / anzahl, this, [this] { neuerKlient(); });
        auto* takt = new QTimer(this);
        connect(takt, &QTimer::timeout, this, [this] { telefoniere(); });
        takt->start(1000);
    }
    void halte()
    {
        m_halt = true;
        for (QTcpSocket* s : findChildren<QTcpSocket*>())
            s->abort();
    }

    std::atomic<int> gesendet{0}, gespeichert{0}, besetzt{0}, abgewiesen{0}, anderes{0}, ohneAntwort{0}, seitenAntworten{0};
    std::atomic<int> längsteTelefonMs{0};

private:
    void neuerKlient()
    {
        if (m_halt)
            return;
        auto* s = new QTcpSocket(this);
        if (m_art == Art::NichtLesend)
            s->setReadBufferSize(1);
        s->connectToHost(QHostAddress::LocalHost, m_port);
        auto* takt = new QTimer(s);
        auto puffer = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            s->deleteLater();
            QTimer::singleShot(200, this, [this] { neuerKlient(); }); // it comes back
        });
        if (m_art == Art::NichtLesend) {
            connect(takt, &QTimer::timeout, s, [s] {
                s->write("GET /api/ergebnisse HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nGET /api/ergebnisse HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
                         "GET /api/ergebnisse HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
            });
            takt->start(10);
        } else {
            // As a browser: one request at a time on its connection, compressed answers welcome. Every second the state,
            // then the full ranking, then in turn one of the other routes.
            auto offen = std::make_shared<QList<QByteArray>>();
            const auto nächste = [s, offen] {
                if (!offen->isEmpty())
                    s->write("GET " + offen->takeFirst() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip, deflate\r\n\r\n");
            };
            connect(s, &QTcpSocket::readyRead, s, [this, s, puffer, nächste] {
                *puffer += s->readAll();
                while (vollständig(*puffer) != 0) {
                    ++seitenAntworten;
                    nächste();
                }
            });
            auto nr = std::make_shared<int>(int(findChildren<QTcpSocket*>().size()));
            connect(takt, &QTimer::timeout, s, [nr, offen, nächste] {
                static const char* const weitere[] = {"/",
                                                      "/anzeige",
                                                      "/gruppen",
                                                      "/api/turnier",
                                                      "/api/anzeige",
                                                      "/api/gruppen",
                                                      "/api/ergebnisse?klasse=Damen",
                                                      "/?klasse=Herren&bogen=Blank"};
                if (!offen->isEmpty())
                    return; // the last round is not through yet
                *offen = {"/api/stand", "/api/ergebnisse", weitere[(*nr)++ % std::size(weitere)]};
                nächste();
            });
            takt->start(1000);
        }
    }

    // One store a second: a fresh connection, as a phone after a walk to the next target.
    void telefoniere()
    {
        if (m_halt || m_nächster >= m_telefon.size())
            return;
        const auto [ids, token] = m_telefon[m_nächster++];
        QByteArray werte = "10";
        for (int i = 1; i < 28; ++i)
            werte += ",10";
        const QByteArray kennung = "\"einreichung\":\"bench-" + QByteArray::number(ids.first()) + "-abcdef\"";
        QByteArray body;
        if (ids.size() == 1) {
            body = "{\"id\":" + QByteArray::number(ids.first()) + ",\"werte\":[" + werte + "]," + kennung + "}";
        } else {
            QByteArray schützen;
            for (qint64 id : ids)
                schützen +=
                    (schützen.isEmpty() ? "" : ",") + QByteArray("{\"id\":") + QByteArray::number(id) + ",\"werte\":[" + werte + "]}";
            body = "{\"aktion\":\"absenden\"," + kennung +
                   ",\"geraet\":\"bench-telefon\",\"gegenzeichner\":" + QByteArray::number(ids.first()) + ",\"schuetzen\":[" + schützen +
                   "]}";
        }
        auto* s = new QTcpSocket(this);
        auto uhr = std::make_shared<QElapsedTimer>();
        auto puffer = std::make_shared<QByteArray>();
        auto fertig = std::make_shared<bool>(false);
        uhr->start();
        ++gesendet;
        connect(s, &QTcpSocket::connected, s, [s, body, token] {
            s->write("POST /erfassen/" + token.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\n\r\n" + body);
        });
        connect(s, &QTcpSocket::readyRead, s, [this, s, uhr, puffer, fertig] {
            *puffer += s->readAll();
            const bool vomWächter = puffer->contains("Content-Length: 0\r\n"); // refused before any parsing
            const int status = vollständig(*puffer);
            if (status == 0 || *fertig)
                return;
            *fertig = true;
            (status == 200 ? gespeichert : status != 503 ? anderes : vomWächter ? abgewiesen : besetzt)++;
            längsteTelefonMs = std::max(längsteTelefonMs.load(), int(uhr->elapsed()));
            s->abort();
            s->deleteLater();
        });
        connect(s, &QTcpSocket::disconnected, s, [this, s, fertig] {
            if (!*fertig) {
                *fertig = true;
                ++ohneAntwort;
            }
            s->deleteLater();
        });
        s->connectToHost(QHostAddress::LocalHost, m_port);
    }

    quint16 m_port;
    Art m_art;
    int m_anzahl;
    QVector<Sendung> m_telefon;
    int m_nächster = 0;
    bool m_halt = false;
};

// Times every event the desk's thread delivers, so a stall can be pinned on its cause.
class Messanwendung : public QCoreApplication
{
public:
    using QCoreApplication::QCoreApplication;
    bool notify(QObject* empfänger, QEvent* e) override
    {
        if (!m_messen || QThread::currentThread() != thread())
            return QCoreApplication::notify(empfänger, e);
        QElapsedTimer uhr;
        uhr.start();
        const int typ = int(e->type());
        ++m_tiefe;
        const bool ok = QCoreApplication::notify(empfänger, e);
        --m_tiefe;
        const qint64 ns = uhr.nsecsElapsed();
        if (m_tiefe == 0)
            m_arbeit += ns; // nested deliveries are inside this one
        if (ns / 1e6 > m_längstes) {
            m_längstes = ns / 1e6;
            m_was = QStringLiteral("%1 \"%2\", Ereignis %3")
                        .arg(QString::fromLatin1(empfänger->metaObject()->className()), empfänger->objectName())
                        .arg(typ);
        }
        return ok;
    }
    // Time spent delivering events on this thread so far, in ns.
    qint64 arbeit() const { return m_arbeit; }
    void messe(bool an)
    {
        m_messen = an;
        if (an)
            m_längstes = 0;
    }
    double längstes() const { return m_längstes; }
    QString was() const { return m_was; }

private:
    bool m_messen = false;
    int m_tiefe = 0;
    qint64 m_arbeit = 0;
    double m_längstes = 0;
    QString m_was;
};

Messanwendung* anwendung()
{
    return static_cast<Messanwendung*>(QCoreApplication::instance());
}

struct Ergebnis
{
    double stau = 0;          // longest event-loop stall, ms
    double seitenHandler = 0; // longest handler of a page or API route, ms
    QString seitenPfad;
    double telefonHandler = 0; // longest phone store handler, ms
    int telefonGesendet = 0, telefon200 = 0;
};

// proGruppe archers of one group per send: even IDs, which have no day-2 points yet.
Ergebnis lauf(const QString& pfad, int n, Last::Art art, int sekunden, int klienten, int proGruppe = 1)
{
    Datenbank db(pfad);
    db.öffnen({QStringLiteral("Schütze")});
    QVector<Last::Sendung> telefon;
    for (int gruppe = 1; gruppe <= 28; ++gruppe) {
        QVector<qint64> ids;
        for (qint64 id = 2; id <= n; id += 2) {
            if (int((id - 1) % 28 + 1) != gruppe)
                continue;
            ids.append(id);
            if (ids.size() == proGruppe) {
                telefon.append({ids, Zugang::tokenVon(db, gruppe, 2)});
                ids.clear();
            }
        }
    }
    // By the first archer: the groups take turns.
    std::sort(telefon.begin(), telefon.end(),
              [](const Last::Sendung& a, const Last::Sendung& b) { return a.first.first() < b.first.first(); });

    Ergebnisquelle quelle([&db] { return &db; }, [] { return 2; });
    NetzServer server;
    Ergebnisdienst* dienst = richteErgebnisseiten(server, quelle);
    // As the desk's announcement of a phone's store does.
    richteErfassung(server, {[&db] { return &db; }, [] { return false; }, [] { return false; }, [dienst](qint64) { dienst->anstossen(); }});
    double längsterHandler = 0;
    QString längsterPfad;
    QHash<QString, double> jePfad;
    server.setzeMessung([&](const QString& p, qint64 ns) {
        double& m = jePfad[p];
        m = std::max(m, ns / 1e6);
        if (ns / 1e6 > längsterHandler) {
            längsterHandler = ns / 1e6;
            längsterPfad = p;
        }
    });
    if (!server.starten(QHostAddress::LocalHost, 0))
        return {};

    Stauuhr stau;
    const double vorher = speicherMB();
    double spitze = vorher;
    QTimer messen;
    QObject::connect(&messen, &QTimer::timeout, [&] { spitze = std::max(spitze, speicherMB()); });
    messen.start(100);

    QThread faden;
    auto* last = new Last(server.port(), art, klienten, telefon);
    last->moveToThread(&faden);
    QObject::connect(&faden, &QThread::finished, last, &QObject::deleteLater);
    faden.start();
    QMetaObject::invokeMethod(last, [last] { last->starte(); });
    // Beside the stall itself: how much of the longest gap between two ticks this thread
    // spent delivering events (the rest it waited for a CPU).
    QTimer puls;
    puls.setTimerType(Qt::PreciseTimer);
    QElapsedTimer tick;
    qint64 arbeitBeiTick = 0;
    double längsteLücke = 0, arbeitDarin = 0;
    QObject::connect(&puls, &QTimer::timeout, [&] {
        const double lücke = tick.nsecsElapsed() / 1e6 - 1.0;
        const qint64 arbeit = anwendung()->arbeit();
        if (lücke > längsteLücke) {
            längsteLücke = lücke;
            arbeitDarin = (arbeit - arbeitBeiTick) / 1e6;
        }
        arbeitBeiTick = arbeit;
        tick.restart();
    });
    QTimer::singleShot(300, [&] {
        stau.starte(); // the clients' start is not the desk's stall
        anwendung()->messe(true);
        tick.start();
        arbeitBeiTick = anwendung()->arbeit();
        puls.start(1);
    });

    QEventLoop schleife;
    QTimer::singleShot(sekunden * 1000, &schleife, &QEventLoop::quit);
    QElapsedTimer laufzeit;
    laufzeit.start();
    schleife.exec();
    const double belegt = double(anwendung()->arbeit()) / double(laufzeit.nsecsElapsed());
    stau.halte();
    puls.stop();
    anwendung()->messe(false);
    QMetaObject::invokeMethod(
        last, [last] { last->halte(); }, Qt::BlockingQueuedConnection);
    // Eleven seconds later: what the desk still holds once the clients are gone.
    QTimer::singleShot(11000, &schleife, &QEventLoop::quit);
    schleife.exec();
    const double danach = speicherMB();
    messen.stop();

    std::printf("%d archers, %d %s, %d s:\n", n, klienten, art == Last::Art::NichtLesend ? "clients not reading" : "pages polling",
                sekunden);
    std::printf("  desk memory MB: before %.1f, peak %.1f (+%.1f), 11 s after %.1f\n", vorher, spitze, spitze - vorher, danach);
    std::printf("  longest event-loop stall: %.2f ms; longest single request handler: %.2f ms (%s)\n", stau.längster(), längsterHandler,
                qPrintable(längsterPfad));
    std::printf("  longest single event on the desk's thread: %.2f ms (%s)\n", anwendung()->längstes(), qPrintable(anwendung()->was()));
    std::printf("  longest gap between two 1-ms ticks: %.2f ms, of it %.2f ms delivering events on the desk's thread; "
                "that thread busy %.0f %% of the run\n",
                längsteLücke, arbeitDarin, belegt * 100);
    std::printf("  phone: %d stores sent, %d answered 200, %d 503 file busy, %d 503 no connection free, %d other, %d without answer; "
                "longest answer %d ms\n",
                last->gesendet.load(), last->gespeichert.load(), last->besetzt.load(), last->abgewiesen.load(), last->anderes.load(),
                last->ohneAntwort.load(), last->längsteTelefonMs.load());
    if (art == Last::Art::Seiten)
        std::printf("  pages: %d answers\n", last->seitenAntworten.load());
    Ergebnis e;
    e.stau = stau.längster();
    for (auto it = jePfad.cbegin(); it != jePfad.cend(); ++it) {
        std::printf("  longest handler %-34s %.2f ms\n", qPrintable(it.key()), it.value());
        if (it.key().startsWith(QStringLiteral("/erfassen/"))) {
            e.telefonHandler = std::max(e.telefonHandler, it.value());
        } else if (it.value() > e.seitenHandler) {
            e.seitenHandler = it.value();
            e.seitenPfad = it.key();
        }
    }
    e.telefonGesendet = last->gesendet.load();
    e.telefon200 = last->gespeichert.load();
    if (const Verbindungswächter* w = server.wächter())
        std::printf("  guard: %d connections let through, %d refused with 503, %d closed (not reading, too slow, idle)\n", w->angenommen(),
                    w->abgewiesen(), w->abgebrochen());
    faden.quit();
    faden.wait();
    return e;
}

// The server alone, for the push benchmark in a browser.
int diene()
{
    QTemporaryDir tmp;
    const QString pfad = tmp.path() + QStringLiteral("/dienst.tm4");
    const int n = 2000;
    turnier(pfad, n);
    Datenbank db(pfad);
    db.öffnen({QStringLiteral("Schütze")});
    Ergebnisquelle quelle([&db] { return &db; }, [] { return 2; });
    NetzServer server;
    Ergebnisdienst* dienst = richteErgebnisseiten(server, quelle);
    richteErfassung(server, {[&db] { return &db; }, [] { return false; }, [] { return false; }, [dienst](qint64) { dienst->anstossen(); }});
    if (!server.starten(QHostAddress::LocalHost, 0))
        return 3;
    std::printf("PORT %d\n", server.port());
    for (qint64 id = 2; id <= n; id += 2)
        std::printf("TELEFON %lld Schütze %05lld %s\n", id, id, qPrintable(Zugang::tokenVon(db, int((id - 1) % 28 + 1), 2)));
    std::printf("BEREIT\n");
    std::fflush(stdout);
    QSocketNotifier eingabe(0, QSocketNotifier::Read);
    QObject::connect(&eingabe, &QSocketNotifier::activated, qApp, [] {
        char zeile[256];
        if (!std::fgets(zeile, sizeof zeile, stdin))
            qApp->quit();
    });
    return qApp->exec();
}
} // namespace

int main(int argc, char* argv[])
{
    Messanwendung app(argc, argv);
    const QByteArray modus = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (modus == "dienst")
        return diene();
    const bool tabelle = modus == "tabelle";
    const int sekunden = std::clamp(argc > (tabelle ? 2 : 1) ? atoi(argv[tabelle ? 2 : 1]) : 20, 5, 300);
    const bool gruppe = tabelle && argc > 3 && QByteArray(argv[3]) == "gruppe";
    QTemporaryDir tmp;
    if (tabelle) {
        const QString pfad = tmp.path() + QStringLiteral("/tabelle.tm4");
        turnier(pfad, 2000);
        const Ergebnis e = lauf(pfad, 2000, Last::Art::Seiten, sekunden, 50, gruppe ? 6 : 1);
        if (!gruppe) // the same pages as without groups
            std::printf("TABELLE|Seiten: längste Handlerzeit im Tisch-Faden, 2000 Schützen, mit \"Alle\" (%s)|%.1f ms|10 ms (Ziel)|%.2f\n",
                        qPrintable(e.seitenPfad), e.seitenHandler, e.seitenHandler / 10);
        std::printf("TABELLE|Seiten: längster Stau der Ereignisschleife, 50 Seiten + 1 %s/s, 2000 Schützen (Telefon %d/%d mit 200, "
                    "längste Speicherung %.1f ms)|%.1f ms|20 ms (Ziel)|%.2f\n",
                    gruppe ? "Gruppe (6 Schützen × 28 Ziele)" : "Telefon", e.telefon200, e.telefonGesendet, e.telefonHandler, e.stau,
                    e.stau / 20);
        return 0;
    }
    for (int n : {500, 2000}) {
        for (Last::Art art : {Last::Art::NichtLesend, Last::Art::Seiten}) {
            const QString pfad = tmp.path() + QStringLiteral("/last%1-%2.tm4").arg(n).arg(int(art));
            turnier(pfad, n);
            lauf(pfad, n, art, sekunden, art == Last::Art::NichtLesend ? 64 : 70);
        }
    }
    return 0;
}
