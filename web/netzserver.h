// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "web/verbindungswaechter.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QHttpServer;
class QTcpSocket;

// The HTTP server on the club network, inside the desk's event loop.
//
// Routes are kept in the server object and survive stop and start, so a subsystem adds its
// pages once (at program start) and the user switches the server on and off:
//
//     server.get("/gruppen", [](const QHttpServerRequest& r) { return htmlAntwort(...); });
//     server.route("/eingabe", QHttpServerRequest::Method::Post, handler);
//
// Paths are exact ("/api/ergebnisse"); the query is read from the request. A handler runs on
// the user-interface thread and must return quickly; one whose answer is made elsewhere
// answers later (getSpäter), and the answers on one connection still leave in the order of
// its requests. Requests for unknown paths get 404, known paths with another method 405. No
// file from the disk is ever served.
class NetzServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<QHttpServerResponse(const QHttpServerRequest&)>;

    explicit NetzServer(QObject* parent = nullptr);
    ~NetzServer() override;

    void get(const QString& pfad, Handler handler);
    // The handler calls `antworte` once: at once, or on a later turn of the event loop.
    using Antworten = std::function<void(QHttpServerResponse&&)>;
    using SpäterHandler = std::function<void(const QHttpServerRequest&, const Antworten& antworte)>;
    void getSpäter(const QString& pfad, SpäterHandler handler);
    // A connection kept open for pushed data: the handler takes the socket over and writes
    // the status line, the headers and all that follows itself. It returns false when it
    // did not take it (the request gets 503 with Retry-After).
    using StromHandler = std::function<bool(const QHttpServerRequest&, QTcpSocket* socket)>;
    void strom(const QString& pfad, StromHandler handler);
    void route(const QString& pfad, QHttpServerRequest::Methods methoden, Handler handler);
    // Every path below `anfang` ("/erfassen/"); the handler reads the rest of the path and
    // answers 404 itself for what it does not know.
    void präfix(const QString& anfang, QHttpServerRequest::Methods methoden, Handler handler);
    void präfixSpäter(const QString& anfang, QHttpServerRequest::Methods methoden, SpäterHandler handler);

    // Called after every handler with its path and the time it held the event loop (for the
    // load benchmark).
    using Messung = std::function<void(const QString& pfad, qint64 nanosekunden)>;
    void setzeMessung(Messung messung) { *m_messung = std::move(messung); }

    void setzeGrenzen(const Verbindungsgrenzen& grenzen) { m_grenzen = grenzen; }
    const Verbindungsgrenzen& grenzen() const { return m_grenzen; }

    // Listens on the address and port (0 = a free port). Returns false with a German reason
    // when the port cannot be had; then nothing listens. A running server is restarted.
    bool starten(const QHostAddress& adresse, quint16 port, QString* fehler = nullptr);
    // Closes the port and every connection; the port is free when this returns. Must not be
    // called from inside a handler.
    void stoppen();
    bool läuft() const;
    quint16 port() const;
    QHostAddress adresse() const;

    // For tests and the benchmark: the guard of the running server (nullptr when stopped).
    const Verbindungswächter* wächter() const { return m_wächter; }

Q_SIGNALS:
    void laeuftGeaendert(bool laeuft);

private:
    struct Route
    {
        QString pfad;
        QHttpServerRequest::Methods methoden;
        SpäterHandler handler;
        StromHandler strom = {};
    };
    void trageEin(const Route& r);
    void bediene(const Route& r, const QHttpServerRequest& anfrage, QHttpServerResponder&& antworter);

    std::vector<Route> m_routen;
    std::vector<Route> m_präfixe;
    std::shared_ptr<Messung> m_messung = std::make_shared<Messung>();
    Verbindungsgrenzen m_grenzen;
    std::unique_ptr<QHttpServer> m_http;
    QPointer<Verbindungswächter> m_wächter;
};
