// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/netzserver.h"

#include "web/html.h"

#include <QElapsedTimer>
#include <QHttpServer>
#include <QTcpSocket>

#include <algorithm>

namespace {
QString mitSchrägstrich(const QString& pfad)
{
    return pfad.startsWith(QLatin1Char('/')) ? pfad : QLatin1Char('/') + pfad;
}
} // namespace

NetzServer::NetzServer(QObject* parent) : QObject(parent) {}

NetzServer::~NetzServer()
{
    stoppen();
}

void NetzServer::get(const QString& pfad, Handler handler)
{
    route(pfad, QHttpServerRequest::Method::Get, std::move(handler));
}

void NetzServer::route(const QString& pfad, QHttpServerRequest::Methods methoden, Handler handler)
{
    m_routen.push_back({mitSchrägstrich(pfad), methoden, std::move(handler)});
    if (m_http)
        trageEin(m_routen.back());
}

void NetzServer::präfix(const QString& anfang, QHttpServerRequest::Methods methoden, Handler handler)
{
    m_präfixe.push_back({mitSchrägstrich(anfang), methoden, std::move(handler)});
}

void NetzServer::trageEin(const Route& r)
{
    Handler h = r.handler;
    const QString pfad = r.pfad;
    m_http->route(r.pfad, r.methoden, [h, pfad, messung = m_messung](const QHttpServerRequest& anfrage) {
        QElapsedTimer uhr;
        uhr.start();
        QHttpServerResponse antwort = h(anfrage);
        sicherheitsKöpfe(antwort);
        if (*messung)
            (*messung)(pfad, uhr.nsecsElapsed());
        return antwort;
    });
}

bool NetzServer::starten(const QHostAddress& adresse, quint16 port, QString* fehler)
{
    stoppen();
    auto http = std::make_unique<QHttpServer>();
    auto* wächter = new Verbindungswächter(m_grenzen, http.get());
    // A burst of phones must reach the guard (and its 503) instead of waiting in SYN retries.
    wächter->setListenBacklogSize(std::max(128, 4 * m_grenzen.verbindungen));
    wächter->setMaxPendingConnections(std::max(30, m_grenzen.verbindungen));
    if (!wächter->listen(adresse, port)) {
        if (fehler)
            *fehler = QStringLiteral("Der Port %1 kann nicht geöffnet werden: %2").arg(port).arg(wächter->errorString());
        return false;
    }
    http->bind(wächter);
    const auto routen = m_routen;
    m_http = std::move(http);
    m_wächter = wächter;
    for (const Route& r : routen)
        trageEin(r);
    m_http->setMissingHandler([this](const QHttpServerRequest& anfrage, QHttpServerResponder&& antworter) {
        const QString pfad = anfrage.url().path();
        for (const Route& r : m_präfixe) {
            if (!pfad.startsWith(r.pfad) || pfad.size() == r.pfad.size())
                continue;
            if (!r.methoden.testFlag(anfrage.method())) {
                sendeFehlerSeite(antworter, QHttpServerResponse::StatusCode::MethodNotAllowed);
                return;
            }
            QElapsedTimer uhr;
            uhr.start();
            QHttpServerResponse antwort = r.handler(anfrage);
            sicherheitsKöpfe(antwort);
            if (*m_messung)
                (*m_messung)(r.pfad, uhr.nsecsElapsed());
            antwort.write(std::move(antworter));
            return;
        }
        const bool bekannt = std::any_of(m_routen.begin(), m_routen.end(), [&](const Route& r) { return r.pfad == anfrage.url().path(); });
        sendeFehlerSeite(antworter,
                         bekannt ? QHttpServerResponse::StatusCode::MethodNotAllowed : QHttpServerResponse::StatusCode::NotFound);
    });
#if defined(QT_WEBSOCKETS_LIB)
    // Nothing here speaks WebSocket: an upgraded connection is closed at once.
    connect(m_http.get(), &QHttpServer::newWebSocketConnection, this, [this] {
        while (m_http && m_http->hasPendingWebSocketConnections())
            m_http->nextPendingWebSocketConnection()->abort();
    });
#endif
    Q_EMIT laeuftGeaendert(true);
    return true;
}

void NetzServer::stoppen()
{
    if (!m_http)
        return;
    if (m_wächter) {
        m_wächter->close();
        for (QTcpSocket* s : m_wächter->findChildren<QTcpSocket*>())
            s->abort();
    }
    m_http.reset();
    Q_EMIT laeuftGeaendert(false);
}

bool NetzServer::läuft() const
{
    return m_http && m_wächter && m_wächter->isListening();
}

quint16 NetzServer::port() const
{
    return läuft() ? m_wächter->serverPort() : 0;
}

QHostAddress NetzServer::adresse() const
{
    return läuft() ? m_wächter->serverAddress() : QHostAddress();
}
