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
        return;
    }
    bewache(socket);
    addPendingConnection(socket);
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
    const Verbindungsgrenzen g = m_grenzen;

    auto schließe = [this, socket] {
        ++m_abgebrochen;
        // The HTTP server must not see the rest of this request.
        disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        socket->abort();
    };
    connect(frist, &QTimer::timeout, socket, schließe);
    // Connected before the HTTP server connects its own reader, so this runs first and sees
    // only the bytes that arrived since the last read.
    connect(socket, &QTcpSocket::readyRead, socket, [socket, frist, eingang, g, schließe] {
        if (*eingang == 0)
            frist->start(g.anfrageFrist); // not restarted by later bytes: slow senders end here
        *eingang += socket->bytesAvailable();
        if (*eingang > g.anfrageGröße)
            schließe();
    });
    connect(socket, &QTcpSocket::bytesWritten, socket, [frist, eingang, g] {
        *eingang = 0;
        frist->start(g.ruheFrist);
    });
    connect(socket, &QTcpSocket::disconnected, frist, &QTimer::stop);
    frist->start(g.anfrageFrist);
}
