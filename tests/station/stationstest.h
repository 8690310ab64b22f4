// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shared/recordleser.h"
#include "station/tform1.h"
#include "station/tgruppenbrett.h"
#include "station/tgruppenliste.h"
#include "tests/support/testumgebung.h"

#include <QTcpSocket>

#include <memory>

// A tournament manager on loopback, as the station sees one.
struct TestManager
{
    // Carries both directions of the link: sende() writes onto it, and hole() reads the station's
    // replies from it.
    QTcpSocket socket;
    RecordLeser leser;
    // Grows with every hole() call and is never cleared, so tests compare the whole history and
    // check growing sizes.
    QList<TNetzwerkRecord> empfangen;

    bool verbinde(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(Testumgebung::WarteMs);
    }

    // All records in one write, so they arrive as one burst.
    void sende(const QList<TNetzwerkRecord>& records)
    {
        QByteArray strom;
        for (const auto& r : records)
            strom += r.kodieren();
        socket.write(strom);
        socket.flush();
    }

    // Takes every complete record that is readable now and returns at once without waiting, so
    // callers wrap it in QTRY_ macros that repeat it until the expected records are in.
    const QList<TNetzwerkRecord>& hole()
    {
        while (auto r = leser.nächster(socket))
            empfangen.append(*r);
        return empfangen;
    }
};

// Port 0 lets the system pick free ports, so stations in parallel tests do not collide; tests read
// the chosen ports back from the server.
inline StationsKonfiguration testKonfiguration()
{
    StationsKonfiguration k;
    k.udpAdresse = QHostAddress(QHostAddress::LocalHost);
    k.tcpAdresse = QHostAddress(QHostAddress::LocalHost);
    k.udpPort = 0;
    k.tcpPort = 0;
    k.lokaleIP = QStringLiteral("127.0.0.1");
    return k;
}

// Each station gets a fresh folder, so temp files of different tests never meet.
inline std::unique_ptr<TForm1> neueStation(const QString& name, QSize größe = {1000, 700})
{
    const QString pfad = Testumgebung::neuerOrdner(name) + QStringLiteral("/Kolventa.tmp");
    auto form = std::make_unique<TForm1>(pfad, testKonfiguration());
    form->resize(größe);
    form->show();
    return form;
}

inline QStringList namenIn(const QListWidget* liste)
{
    QStringList namen;
    if (liste)
        for (int i = 0; i < liste->count(); ++i)
            namen << liste->item(i)->text();
    return namen;
}

// Adds the names in G to those on each board from 1 to MaxBretter; box() gives null for boards
// that do not exist, and those are skipped.
inline int namenGesamt(const TGruppenBrett& brett)
{
    int n = brett.G()->count();
    for (int g = 1; g <= Brettregeln::MaxBretter; ++g)
        if (const auto* b = brett.box(g))
            n += b->count();
    return n;
}
