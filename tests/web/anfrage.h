// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <QtTest>

// A raw HTTP exchange on loopback, driven by the test's event loop (the server runs in the
// same thread): sends the bytes, returns everything that came back until the server closed
// or the answer was complete.
struct Antwort
{
    int status = 0;
    QByteArray köpfe, körper;
    bool geschlossen = false; // the server closed or reset the connection
};

inline Antwort sende(quint16 port, const QByteArray& anfrage, int wartenMs = 10000)
{
    Antwort a;
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000))
        return a;
    s.write(anfrage);
    QByteArray alles;
    QElapsedTimer uhr;
    uhr.start();
    qint64 länge = -1;
    int kopfEnde = -1;
    while (uhr.elapsed() < wartenMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (s.isOpen())
            alles += s.readAll();
        if (s.state() != QAbstractSocket::ConnectedState) {
            a.geschlossen = true;
            break;
        }
        if (kopfEnde < 0 && (kopfEnde = int(alles.indexOf("\r\n\r\n"))) >= 0) {
            for (const QByteArray& zeile : alles.left(kopfEnde).split('\n'))
                if (zeile.toLower().startsWith("content-length:"))
                    länge = zeile.mid(15).trimmed().toLongLong();
        }
        if (kopfEnde >= 0 && länge >= 0 && alles.size() >= kopfEnde + 4 + länge)
            break;
        QTest::qWait(5);
    }
    const int ende = int(alles.indexOf("\r\n\r\n"));
    if (alles.startsWith("HTTP/1.1 "))
        a.status = alles.mid(9, 3).toInt();
    a.köpfe = ende >= 0 ? alles.left(ende) : alles;
    a.körper = ende >= 0 ? alles.mid(ende + 4) : QByteArray();
    return a;
}

inline Antwort hole(quint16 port, const QByteArray& pfad)
{
    return sende(port, "GET " + pfad + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

// The same without the test's event loop (the server runs in a thread of its own): nothing
// is delivered on the calling thread while it waits, so it may hold a transaction open.
inline Antwort sendeBlockierend(quint16 port, const QByteArray& anfrage, int wartenMs = 10000)
{
    Antwort a;
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000))
        return a;
    s.write(anfrage);
    s.waitForBytesWritten(5000);
    QByteArray alles;
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < wartenMs) {
        const int ende = int(alles.indexOf("\r\n\r\n"));
        if (ende >= 0) {
            qint64 länge = 0;
            for (const QByteArray& zeile : alles.left(ende).split('\n'))
                if (zeile.toLower().startsWith("content-length:"))
                    länge = zeile.mid(15).trimmed().toLongLong();
            if (alles.size() >= ende + 4 + länge) {
                a.status = alles.startsWith("HTTP/1.1 ") ? alles.mid(9, 3).toInt() : 0;
                a.köpfe = alles.left(ende);
                a.körper = alles.mid(ende + 4, länge);
                return a;
            }
        }
        if (!s.waitForReadyRead(100) && s.state() != QAbstractSocket::ConnectedState) {
            a.geschlossen = true;
            break;
        }
        alles += s.readAll();
    }
    return a;
}
