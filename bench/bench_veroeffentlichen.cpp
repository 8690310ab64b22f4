// SPDX-License-Identifier: GPL-3.0-or-later
// Publishing 2,000 archers to a real WebDAV server (lighttpd over TLS on 127.0.0.1) every
// 10 seconds while the desk stores a score every 200 ms, as the results desk does. Prints
// the longest stall of the desk's event loop (with and without publishing), the longest
// desk commit, and the time of each run (reading, pages, result book, upload).
// Usage: bench_veroeffentlichen [seconds = 60] [archers = 2000] [sftp]
#include "bench/benchturnier.h"
#include "core/datenbank.h"
#include "core/inidatei.h"
#include "core/listenfeld.h"
#include "publish/buchpdf.h"
#include "publish/veroeffentlichung.h"
#include "results/wertung.h"
#include "tests/publish/testserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
using Benchturnier::kBogen;
using Benchturnier::kKlassen;
using Benchturnier::turnier;

// Gaps between ticks of a 5 ms timer: how long the event loop was held at once.
struct Stallmesser
{
    QElapsedTimer uhr;
    qint64 letzte = 0, längste = 0;
    QTimer takt;
    Stallmesser()
    {
        takt.setTimerType(Qt::PreciseTimer);
        QObject::connect(&takt, &QTimer::timeout, [this] {
            const qint64 jetzt = uhr.nsecsElapsed();
            längste = std::max(längste, jetzt - letzte);
            letzte = jetzt;
        });
    }
    void starte()
    {
        uhr.start();
        letzte = 0;
        längste = 0;
        takt.start(5);
    }
    double ms() const { return double(längste) / 1e6; }
};

void warte(int ms)
{
    QEventLoop schleife;
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const int sekunden = a.size() > 1 ? a[1].toInt() : 60;
    const int anzahl = a.size() > 2 ? a[2].toInt() : 2000;
    const bool sftp = a.contains(QStringLiteral("sftp"));

    std::unique_ptr<Testserver> server;
    if (sftp)
        server = std::make_unique<SftpTestserver>();
    else
        server = std::make_unique<DavTestserver>();
    if (!server->fehlt().isEmpty() || !server->starte()) {
        std::printf("Server fehlt oder startet nicht: %s\n", qPrintable(server->fehlt() + server->protokoll()));
        return 1;
    }
    QTemporaryDir dir;
    const QString pfad = turnier(dir.filePath(QStringLiteral("bench.tm4")), anzahl);
    IniDatei ini(dir.filePath(QStringLiteral("Einstellungen.ini")));
    Veroeffentlichung v(ini, dir.filePath(QStringLiteral("bekannte_server")), nullptr, ergebnisbuchPdf);
    v.turnierGeöffnet(pfad);
    Veröffentlichungsziel z;
    z.art = sftp ? Veröffentlichungsziel::Art::Sftp : Veröffentlichungsziel::Art::WebDav;
    z.rechner = QStringLiteral("127.0.0.1");
    z.port = server->port();
    z.ordner = QStringLiteral("verein/ergebnisse");
    z.intervall = 2;
    if (sftp) {
        auto* s = static_cast<SftpTestserver*>(server.get());
        z.benutzer = s->benutzer();
        z.schlüsselDatei = s->schlüsselDatei();
        v.setzeZiel(z);
        v.setzePasswort(SftpTestserver::passphrase(), false);
        v.bestätigeSchlüssel(s->fingerabdruck(), false);
    } else {
        auto* d = static_cast<DavTestserver*>(server.get());
        z.benutzer = DavTestserver::benutzer();
        z.zertifikate = d->ca();
        v.setzeZiel(z);
        v.setzePasswort(DavTestserver::passwort(), false);
    }

    // The desk: its own connection, a score stored every 200 ms in a transaction of its own.
    Datenbank desk(pfad);
    desk.öffnen({QStringLiteral("Schütze")});
    QRandomGenerator zufall(7);
    qint64 längsterCommit = 0;
    QTimer speichern;
    QObject::connect(&speichern, &QTimer::timeout, [&] {
        QElapsedTimer u;
        u.start();
        const int id = 1 + int(zufall.bounded(anzahl));
        const int p = 150 + int(zufall.bounded(250));
        Transaktion tx(desk);
        desk.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = ?, \"PunkteGes\" = ? + COALESCE(\"Punkte2\", 0) WHERE rowid = ?"),
                       {p, p, id});
        tx.bestätigen();
        längsterCommit = std::max(längsterCommit, u.nsecsElapsed());
    });

    Stallmesser messer;
    speichern.start(200);
    messer.starte();
    warte(5000);
    const double ohne = messer.ms();
    const qint64 commitOhne = längsterCommit;

    std::vector<Veroeffentlichung::Bericht> berichte;
    QObject::connect(&v, &Veroeffentlichung::beendet, [&] { berichte.push_back(v.letzterBericht()); });
    längsterCommit = 0;
    messer.starte();
    v.setzeTakt(10000);
    v.jetzt();
    warte(sekunden * 1000);
    while (v.läuft())
        warte(50);
    const double mit = messer.ms();
    speichern.stop();
    // The same without the desk's commits: what the runs cost the event loop by themselves
    // (a commit's fsync also waits for the disk the upload and the server write to).
    messer.starte();
    warte(std::min(sekunden, 30) * 1000);
    while (v.läuft())
        warte(50);
    const double nurLäufe = messer.ms();

    std::printf("bench_veroeffentlichen: %d Schützen, %s, alle 10 s, %d s\n", anzahl, sftp ? "SFTP" : "WebDAV über HTTPS", sekunden);
    std::printf("  längster Stillstand der Ereignisschleife: ohne Veröffentlichen %.1f ms, mit %.1f ms (Ziel <= 20 ms)\n", ohne, mit);
    std::printf("  längster Speichervorgang am Pult: ohne %.1f ms, mit %.1f ms\n", double(commitOhne) / 1e6, double(längsterCommit) / 1e6);
    std::printf("  längster Stillstand beim Veröffentlichen ohne Speichern am Pult: %.1f ms\n", nurLäufe);
    std::vector<qint64> dauer;
    for (const auto& b : berichte) {
        if (!b.ok)
            std::printf("  Lauf fehlgeschlagen: %s\n", qPrintable(b.meldung));
        else
            dauer.push_back(b.dauerMs);
    }
    if (!dauer.empty()) {
        std::sort(dauer.begin(), dauer.end());
        std::printf("  %zu Läufe, je %d Dateien, %.0f KB; Dauer (lesen, bauen, PDF, hochladen): min %lld ms, median %lld ms, max %lld ms\n",
                    dauer.size(), berichte.back().dateien, double(berichte.back().bytes) / 1024.0, static_cast<long long>(dauer.front()),
                    static_cast<long long>(dauer[dauer.size() / 2]), static_cast<long long>(dauer.back()));
    }
    return 0;
}
