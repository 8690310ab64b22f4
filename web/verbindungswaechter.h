// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTcpServer>

// Limits of the guard; times in milliseconds, sizes in bytes.
struct Verbindungsgrenzen
{
    int verbindungen = 64;           // open connections at the same time
    int anfrageFrist = 10000;        // from the first byte of a request to its answer
    int ruheFrist = 15000;           // a connection without a request in flight
    qint64 anfrageGröße = 64 * 1024; // bytes of one request (head and body)
};

// The listening socket under the HTTP server. It keeps one slow or hostile client from
// tying up the desk: it refuses connections beyond the limit with 503, closes a connection
// whose request takes too long or grows too big, and closes idle connections. The HTTP
// server itself only ever sees the sockets this class lets through.
class Verbindungswächter : public QTcpServer
{
public:
    explicit Verbindungswächter(const Verbindungsgrenzen& grenzen, QObject* parent = nullptr);

    int offen() const { return m_offen; }
    int spitze() const { return m_spitze; }           // most connections open at once
    int angenommen() const { return m_angenommen; }   // connections let through so far
    int abgewiesen() const { return m_abgewiesen; }   // refused with 503 at the limit
    int abgebrochen() const { return m_abgebrochen; } // closed: too slow, too big or idle

protected:
    void incomingConnection(qintptr deskriptor) override;

private:
    void bewache(class QTcpSocket* socket);

    Verbindungsgrenzen m_grenzen;
    int m_offen = 0;
    int m_spitze = 0;
    int m_angenommen = 0;
    int m_abgewiesen = 0;
    int m_abgebrochen = 0;
};
