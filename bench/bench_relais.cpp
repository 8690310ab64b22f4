// SPDX-License-Identifier: GPL-3.0-or-later
// Relay delay of group changes to a healthy manager, with and without a second manager
// that stopped reading (its receive window full, never closing). Station and managers run
// in one process on loopback; the changes go in through the station's own link as the
// board sends them, at a steady rate.
//
// bench_relais [seconds per run = 20] [changes per second = 333]
#include "shared/recordleser.h"
#include "station/stationsserver.h"
#include "station/stationstabelle.h"
#include "tests/support/stillermanager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {
void lauf(bool mitStillem, int sekunden, int proSekunde)
{
    Stationstabelle tabelle;
    StationsKonfiguration k;
    k.udpAdresse = QHostAddress(QHostAddress::LocalHost);
    k.tcpAdresse = QHostAddress(QHostAddress::LocalHost);
    k.lokaleIP = QStringLiteral("127.0.0.1");
    StationsServer server(tabelle, k);
    server.starten();
    while (!server.eigeneVerbindungSteht())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    std::optional<StillerManager> still;
    if (mitStillem)
        still.emplace(server.tcpPort());
    QTcpSocket gesund;
    gesund.connectToHost(QHostAddress::LocalHost, server.tcpPort());
    gesund.waitForConnected(5000);
    while (server.verbindungen() < (mitStillem ? 2 : 1))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    int gedroppt = 0;
    QObject::connect(&server, &StationsServer::managerGestaut, [&] { ++gedroppt; });

    const int gesamt = sekunden * proSekunde;
    std::vector<qint64> gesendet(size_t(gesamt), -1), angekommen(size_t(gesamt), -1);
    QElapsedTimer uhr;
    uhr.start();
    RecordLeser leser;
    int empfangen = 0;
    QObject::connect(&gesund, &QTcpSocket::readyRead, [&] {
        while (auto r = leser.nächster(gesund)) {
            const int i = r->Name.toInt();
            if (i >= 0 && i < gesamt)
                angekommen[size_t(i)] = uhr.nsecsElapsed();
            ++empfangen;
        }
    });
    int nächster = 0, abgewiesen = 0;
    QObject::connect(&server, &StationsServer::managerGestaut, [&] {
        std::printf("  Manager getrennt nach %lld ms: %d gesendet, %d beim gesunden angekommen\n", uhr.elapsed(), nächster, empfangen);
    });
    QTimer takt;
    takt.setTimerType(Qt::PreciseTimer);
    QObject::connect(&takt, &QTimer::timeout, [&] {
        // Catch up with the schedule: the rate holds even when a tick comes late.
        const qint64 fällig = std::min<qint64>(gesamt, uhr.elapsed() * proSekunde / 1000 + 1);
        for (; nächster < fällig; ++nächster) {
            gesendet[size_t(nächster)] = uhr.nsecsElapsed();
            abgewiesen += !server.sendeGruppenwechsel(
                TNetzwerkRecord::gruppenwechsel(QString::number(nächster), nächster % 32000 + 1, nächster % 24, 1));
        }
        if (nächster >= gesamt)
            takt.stop();
    });
    takt.start(1);
    // The report comes at the deadline even when sending is stuck deep in the station (a
    // relay that waits for the stalled manager never gives the loop below back).
    bool berichtet = false;
    auto bericht = [&] {
        berichtet = true;
        std::vector<double> ms;
        int verloren = 0;
        for (int i = 0; i < gesamt; ++i) {
            if (angekommen[size_t(i)] < 0 || gesendet[size_t(i)] < 0)
                ++verloren;
            else
                ms.push_back(double(angekommen[size_t(i)] - gesendet[size_t(i)]) / 1e6);
        }
        std::sort(ms.begin(), ms.end());
        auto quantil = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
        const auto überSekunde = std::count_if(ms.begin(), ms.end(), [](double d) { return d > 1000; });
        std::printf("%-22s %6d Wechsel in %2d s: Verzögerung Median %.2f ms, 99%% %.2f ms, max %.2f ms; über 1 s: %ld; "
                    "nicht angekommen: %d; getrennt: %d, der gesunde Manager %s\n",
                    mitStillem ? "mit stillem Manager:" : "ohne stillen Manager:", gesamt, sekunden, quantil(0.5), quantil(0.99),
                    ms.empty() ? 0.0 : ms.back(), long(überSekunde), verloren, gedroppt,
                    gesund.state() == QAbstractSocket::ConnectedState ? "verbunden" : "getrennt");
        std::printf("  eigene Verbindung %s, vom Brett nicht angenommen: %d\n", server.eigeneVerbindungSteht() ? "steht" : "weg",
                    abgewiesen);
        std::fflush(stdout);
    };
    const int fristMs = sekunden * 1000 + 15000;
    // Tied to this run's server: a timer left over from an earlier run must not fire here.
    QTimer::singleShot(fristMs, &server, [&] {
        if (berichtet)
            return;
        std::printf("(Frist %d s erreicht, Senden hängt)\n", fristMs / 1000);
        bericht();
        std::_Exit(0);
    });
    QElapsedTimer frist;
    frist.start();
    while ((empfangen < gesamt || takt.isActive()) && frist.elapsed() < fristMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    bericht();
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int sekunden = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    const int proSekunde = argc > 2 ? std::max(1, atoi(argv[2])) : 333;
    lauf(false, sekunden, proSekunde);
    lauf(true, sekunden, proSekunde);
    return 0;
}
