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

// Whether `alles` holds a complete answer (head and Content-Length bytes of body); then a
// holds it.
inline bool vollständig(const QByteArray& alles, Antwort& a)
{
    const int ende = int(alles.indexOf("\r\n\r\n"));
    if (ende < 0)
        return false;
    qint64 länge = -1;
    for (const QByteArray& zeile : alles.left(ende).split('\n'))
        if (zeile.toLower().startsWith("content-length:"))
            länge = zeile.mid(15).trimmed().toLongLong();
    if (länge < 0 || alles.size() < ende + 4 + länge)
        return false;
    a.status = alles.startsWith("HTTP/1.1 ") ? alles.mid(9, 3).toInt() : 0;
    a.köpfe = alles.left(ende);
    a.körper = alles.mid(ende + 4, länge);
    return true;
}

// Connects and sends; false when no connection could be made.
inline bool verbindeUndSende(QTcpSocket& s, quint16 port, const QByteArray& anfrage)
{
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(5000))
        return false;
    s.write(anfrage);
    return true;
}

inline Antwort sende(quint16 port, const QByteArray& anfrage, int wartenMs = 10000)
{
    Antwort a;
    QTcpSocket s;
    if (!verbindeUndSende(s, port, anfrage))
        return a;
    QByteArray alles;
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < wartenMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (s.isOpen())
            alles += s.readAll();
        if (vollständig(alles, a))
            return a;
        if (s.state() != QAbstractSocket::ConnectedState) {
            a.geschlossen = true;
            break;
        }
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
    if (!verbindeUndSende(s, port, anfrage))
        return a;
    s.waitForBytesWritten(5000);
    QByteArray alles;
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < wartenMs && !vollständig(alles, a)) {
        if (!s.waitForReadyRead(100) && s.state() != QAbstractSocket::ConnectedState) {
            a.geschlossen = true;
            break;
        }
        alles += s.readAll();
    }
    return a;
}
