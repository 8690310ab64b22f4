// SPDX-License-Identifier: GPL-3.0-or-later
// Kolventa from the first byte of a header and n archers to the complete board (200 boards),
// median of three runs, with the number of board rebuilds: a burst must not rebuild the
// board once per archer. Station and manager run in one process on loopback.
//
// bench_kolventa
#include "tests/station/stationstest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {
// Runs the event loop until the condition holds or the time is up.
bool warte(const std::function<bool()>& fertig, int ms)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!fertig()) {
        if (uhr.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

qint64 miss(int n, int* aktualisierungen)
{
    auto form = neueStation(QStringLiteral("leistung%1").arg(n));
    if (!warte([&] { return form->server().eigeneVerbindungSteht(); }, Testumgebung::WarteMs))
        return -1;
    TestManager m;
    if (!m.verbinde(form->server().tcpPort()))
        return -1;
    QList<TNetzwerkRecord> records{TNetzwerkRecord::turnierKopf(QStringLiteral("Massenstart"), 2, 100, 200)};
    for (int i = 1; i <= n; ++i)
        records << TNetzwerkRecord::schütze(QStringLiteral("Schütze %1").arg(i, 4, 10, QLatin1Char('0')), i, i % 201,
                                            i % 201 > 100 ? 2 : 1, -1, 12);
    if (!warte([&] { return form->server().verbindungen() >= 1; }, Testumgebung::WarteMs))
        return -1;
    const int vorher = form->brett().aktualisierungen();
    QElapsedTimer uhr;
    uhr.start();
    m.sende(records);
    // A plain event loop, as in the program, checked every millisecond.
    bool fertig = false;
    QEventLoop schleife;
    QTimer prüfen;
    QObject::connect(&prüfen, &QTimer::timeout, &schleife, [&] {
        if (form->brett().anzahlBretter() == 200 && namenGesamt(form->brett()) == n && form->tabelle().anzahl() == n) {
            fertig = true;
            schleife.quit();
        } else if (uhr.elapsed() > 120000) {
            schleife.quit();
        }
    });
    prüfen.start(1);
    schleife.exec();
    if (!fertig)
        return -1;
    const qint64 ms = uhr.elapsed();
    *aktualisierungen = form->brett().aktualisierungen() - vorher;
    return ms;
}

qint64 median(int n, int* aktualisierungen)
{
    QList<qint64> zeiten;
    for (int i = 0; i < 3; ++i)
        zeiten << miss(n, aktualisierungen);
    std::sort(zeiten.begin(), zeiten.end());
    return zeiten.contains(-1) ? qint64(-1) : zeiten[1];
}
} // namespace

int main(int argc, char* argv[])
{
    Testumgebung::einrichten();
    QApplication app(argc, argv);
    int a = 0;
    if (miss(50, &a) < 0) { // first fonts, collator and sockets out of the way
        std::fprintf(stderr, "Kolventa wurde nicht fertig\n");
        return 1;
    }
    std::printf("%-22s %10s %14s\n", "Kolventa, Brett fertig", "ms", "Neuaufbauten");
    for (int n : {0, 500, 2000}) {
        int neu = 0;
        const qint64 ms = median(n, &neu);
        if (ms < 0) {
            std::fprintf(stderr, "Kolventa wurde mit %d Schützen nicht fertig\n", n);
            return 1;
        }
        std::printf("%-22s %10lld %14d\n", qPrintable(QStringLiteral("Kopf + %1 Schützen").arg(n)), ms, neu);
    }
    return 0;
}
