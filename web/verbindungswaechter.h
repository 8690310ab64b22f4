// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTcpServer>

// Limits of the guard; times in milliseconds, sizes in bytes.
struct Verbindungsgrenzen
{
    int verbindungen = 128;          // open connections at the same time
    int zuschauer = 64;              // of them serving pages; the rest stay free for scorers (/erfassen/...)
    qint64 unversandt = 64 * 1024;   // answer bytes still unsent when the next request arrives
    int imVoraus = 4;                // requests in one read (sent without waiting for answers)
    int anfrageFrist = 10000;        // from the first byte of a request to its answer
    int ruheFrist = 15000;           // a connection without a request in flight
    qint64 anfrageGröße = 64 * 1024; // bytes of one request (head and body)
};

// The listening socket under the HTTP server. It keeps one slow or hostile client from
// tying up the desk: it refuses connections beyond the limit with 503, closes a connection
// whose request takes too long or grows too big, and closes idle connections. A client that
// keeps sending requests without reading the answers is closed too, so unsent answers never
// pile up in the desk's memory (a browser sends its next request after reading the last
// answer). Connections are sorted by their first request: spectators' pages get at most
// `zuschauer` of them, so scorers' phones always find a free one. The HTTP server itself
// only ever sees the sockets this class lets through.
class Verbindungswächter : public QTcpServer
{
public:
    explicit Verbindungswächter(const Verbindungsgrenzen& grenzen, QObject* parent = nullptr);

    int offen() const { return m_offen; }
    int spitze() const { return m_spitze; }           // most connections open at once
    int angenommen() const { return m_angenommen; }   // connections let through so far
    int abgewiesen() const { return m_abgewiesen; }   // refused with 503 at the limit
    int zuschauer() const { return m_zuschauer; }     // open connections that asked for a page
    int abgebrochen() const { return m_abgebrochen; } // closed: too slow, too big or idle

protected:
    void incomingConnection(qintptr deskriptor) override;

private:
    void bewache(class QTcpSocket* socket);
    void weiseAb(class QTcpSocket* socket);

    Verbindungsgrenzen m_grenzen;
    int m_offen = 0;
    int m_spitze = 0;
    int m_angenommen = 0;
    int m_abgewiesen = 0;
    int m_zuschauer = 0;
    int m_abgebrochen = 0;
};
