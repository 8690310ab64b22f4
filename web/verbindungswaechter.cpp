// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/verbindungswaechter.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

Verbindungswächter::Verbindungswächter(const Verbindungsgrenzen& grenzen, QObject* parent) : QTcpServer(parent), m_grenzen(grenzen) {}

void Verbindungswächter::incomingConnection(qintptr deskriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(deskriptor)) {
        delete socket;
        return;
    }
    if (m_offen >= m_grenzen.verbindungen) {
        weiseAb(socket);
        return;
    }
    bewache(socket);
    addPendingConnection(socket);
}

void Verbindungswächter::weiseAb(QTcpSocket* socket)
{
    ++m_abgewiesen;
    // A fixed answer, no parsing: the client learns to come back later.
    socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n"
                  "Retry-After: 5\r\n\r\n");
    socket->disconnectFromHost();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(1000, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

void Verbindungswächter::bewache(QTcpSocket* socket)
{
    ++m_offen;
    ++m_angenommen;
    m_spitze = std::max(m_spitze, m_offen);
    QPointer<Verbindungswächter> selbst(this);
    connect(socket, &QObject::destroyed, this, [selbst] {
        if (selbst)
            --selbst->m_offen;
    });

    auto* frist = new QTimer(socket);
    frist->setSingleShot(true);
    auto eingang = std::make_shared<qint64>(0); // bytes of the request in flight
    auto zuschauer = std::make_shared<int>(-1); // -1 before the first request, else 0 or 1
    const Verbindungsgrenzen g = m_grenzen;
    connect(socket, &QObject::destroyed, this, [selbst, zuschauer] {
        if (selbst && *zuschauer == 1)
            --selbst->m_zuschauer;
    });

    auto schließe = [this, socket] {
        ++m_abgebrochen;
        // The HTTP server must not see the rest of this request.
        disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        socket->abort();
    };
    connect(frist, &QTimer::timeout, socket, schließe);
    // Connected before the HTTP server connects its own reader, so this runs first and sees
    // only the bytes that arrived since the last read.
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, frist, eingang, zuschauer, g, schließe] {
        if (*eingang == 0)
            frist->start(g.anfrageFrist); // not restarted by later bytes: slow senders end here
        const QByteArray neu = socket->peek(socket->bytesAvailable());
        *eingang += neu.size();
        if (*eingang > g.anfrageGröße || socket->bytesToWrite() > g.unversandt || neu.count("\r\n\r\n") > g.imVoraus) {
            schließe();
            return;
        }
        if (*zuschauer >= 0)
            return;
        // "GET /erfassen/<token> HTTP/1.1": the path of the first request sorts the connection.
        const qsizetype anfang = neu.indexOf(' ');
        if (anfang < 0)
            return; // the request line is not complete yet
        const bool erfasser = neu.mid(anfang + 1).startsWith("/erfassen/");
        if (!erfasser && m_zuschauer >= g.zuschauer) {
            disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
            socket->readAll();
            --m_angenommen;
            weiseAb(socket);
            return;
        }
        *zuschauer = erfasser ? 0 : 1;
        if (!erfasser)
            ++m_zuschauer;
    });
    connect(socket, &QTcpSocket::bytesWritten, socket, [frist, eingang, g] {
        *eingang = 0;
        frist->start(g.ruheFrist);
    });
    connect(socket, &QTcpSocket::disconnected, frist, &QTimer::stop);
    frist->start(g.anfrageFrist);
}
