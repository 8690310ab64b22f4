// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/netzserver.h"

#include "web/html.h"

#include <QElapsedTimer>
#include <QHttpServer>
#include <QPointer>
#include <QTcpSocket>

#include <algorithm>
#include <map>
#include <optional>

namespace {
QString mitSchrägstrich(const QString& pfad)
{
    // "api/stand" becomes "/api/stand"; a path that already starts with a slash is kept as it is.
    return pfad.startsWith(QLatin1Char('/')) ? pfad : QLatin1Char('/') + pfad;
}

NetzServer::SpäterHandler sofort(NetzServer::Handler h)
{
    // The answer is given inside the handler call, so bediene() receives it while imHandler is
    // still true and writes it directly.
    return [h = std::move(h)](const QHttpServerRequest& r, const NetzServer::Antworten& antworte) { antworte(h(r)); };
}

QByteArray grund(int status)
{
    // The reason phrase for the status line; any other code gets "Status".
    switch (status) {
    case 200: return QByteArrayLiteral("OK");
    case 400: return QByteArrayLiteral("Bad Request");
    case 404: return QByteArrayLiteral("Not Found");
    case 405: return QByteArrayLiteral("Method Not Allowed");
    case 413: return QByteArrayLiteral("Payload Too Large");
    case 429: return QByteArrayLiteral("Too Many Requests");
    case 503: return QByteArrayLiteral("Service Unavailable");
    default: return QByteArrayLiteral("Status");
    }
}

// An answer as it goes over the wire, for answers written after their handler returned.
QByteArray roh(const QHttpServerResponse& a)
{
    const int status = int(a.statusCode());
    QByteArray b = "HTTP/1.1 " + QByteArray::number(status) + ' ' + grund(status) + "\r\n";
    // The MIME type given at construction goes out as Content-Type, unless the answer already
    // carries that header.
    if (!a.hasHeader(QByteArrayLiteral("Content-Type")) && !a.mimeType().isEmpty())
        b += "Content-Type: " + a.mimeType() + "\r\n";
    // Only these headers are copied into late answers. A header set on an answer but missing from
    // this list does not reach the wire on this path.
    for (const QByteArray& name : {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("Vary"),
                                   QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("X-Content-Type-Options"),
                                   QByteArrayLiteral("Content-Security-Policy"), QByteArrayLiteral("Referrer-Policy"),
                                   QByteArrayLiteral("Retry-After")})
        for (const QByteArray& wert : a.headers(name))
            b += name + ": " + wert + "\r\n";
    const QByteArray körper = a.data();
    // Content-Length is the body's size, and the whole answer is built in one buffer.
    b += "Content-Length: " + QByteArray::number(körper.size()) + "\r\n\r\n" + körper;
    return b;
}

// The answers of one connection in the order of its requests; lives as a child of its
// socket. Numbers are given out as requests arrive; an answer leaves once all before it
// left.
class Antwortreihe : public QObject
{
public:
    explicit Antwortreihe(QTcpSocket* socket) : QObject(socket), m_socket(socket) { setObjectName(Name); }

    // A socket has at most one queue: an existing one, found by name, is reused. Otherwise a new
    // queue is made as the socket's child and is deleted with the socket.
    static Antwortreihe* von(QTcpSocket* socket)
    {
        // Found by name: the class has no meta-object of its own to be cast to.
        auto* r = socket->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly);
        return r ? static_cast<Antwortreihe*>(r) : new Antwortreihe(socket);
    }
    quint64 nimm() { return m_nächste++; }
    bool istDran(quint64 nr) const { return nr == m_dran; }
    // After an answer was written directly, the queue moves past it and flushes any answers that
    // were waiting.
    void gesendet(quint64 nr)
    {
        m_dran = nr + 1;
        sende();
    }
    void fertig(quint64 nr, QByteArray bytes)
    {
        m_fertig.emplace(nr, std::move(bytes));
        sende();
    }

private:
    void sende()
    {
        // Writes from m_dran onwards as long as the next number is ready. E.g. for requests 0, 1,
        // 2: 1 finishes first and waits. Then 0 is written, m_dran becomes 1 and 1 follows, while
        // 2 stays until it is ready.
        for (auto it = m_fertig.find(m_dran); it != m_fertig.end(); it = m_fertig.find(m_dran)) {
            m_socket->write(it->second);
            m_fertig.erase(it);
            ++m_dran;
        }
    }
    static inline const QString Name = QStringLiteral("Antwortreihe");
    QTcpSocket* m_socket;
    quint64 m_nächste = 0;
    quint64 m_dran = 0;
    std::map<quint64, QByteArray> m_fertig;
};
} // namespace

NetzServer::NetzServer(QObject* parent) : QObject(parent) {}

NetzServer::~NetzServer()
{
    // Stopping first closes the listener and drops the connections before the route handlers go
    // away.
    stoppen();
}

void NetzServer::get(const QString& pfad, Handler handler)
{
    route(pfad, QHttpServerRequest::Method::Get, std::move(handler));
}

void NetzServer::getSpäter(const QString& pfad, SpäterHandler handler)
{
    // Routes are kept so that each starten() can register them on a new QHttpServer. While the
    // server is running, a new route is also registered at once.
    m_routen.push_back({mitSchrägstrich(pfad), QHttpServerRequest::Method::Get, std::move(handler)});
    if (m_http)
        trageEin(m_routen.back());
}

void NetzServer::strom(const QString& pfad, StromHandler handler)
{
    m_routen.push_back({mitSchrägstrich(pfad), QHttpServerRequest::Method::Get, {}, std::move(handler)});
    if (m_http)
        trageEin(m_routen.back());
}

void NetzServer::route(const QString& pfad, QHttpServerRequest::Methods methoden, Handler handler)
{
    m_routen.push_back({mitSchrägstrich(pfad), methoden, sofort(std::move(handler))});
    if (m_http)
        trageEin(m_routen.back());
}

void NetzServer::präfix(const QString& anfang, QHttpServerRequest::Methods methoden, Handler handler)
{
    präfixSpäter(anfang, methoden, sofort(std::move(handler)));
}

void NetzServer::präfixSpäter(const QString& anfang, QHttpServerRequest::Methods methoden, SpäterHandler handler)
{
    // Prefixes are never registered with QHttpServer; only the missing handler looks at them.
    m_präfixe.push_back({mitSchrägstrich(anfang), methoden, std::move(handler)});
}

void NetzServer::trageEin(const Route& r)
{
    m_http->route(r.pfad, r.methoden, [this, r](const QHttpServerRequest& anfrage, QHttpServerResponder&& antworter) {
        bediene(r, anfrage, std::move(antworter));
    });
}

void NetzServer::bediene(const Route& r, const QHttpServerRequest& anfrage, QHttpServerResponder&& antworter)
{
    QElapsedTimer uhr;
    uhr.start();
    QTcpSocket* socket = antworter.socket();
    Antwortreihe* reihe = Antwortreihe::von(socket);
    // The number is taken when the request arrives, which fixes its place among the connection's
    // answers.
    const quint64 nr = reihe->nimm();
    struct Auftrag
    {
        bool imHandler = true;
        bool beantwortet = false;
        std::optional<QHttpServerResponse> sofort;
    };
    // Shared with the answer callback, which may outlive this call. imHandler separates an answer
    // given during the handler, kept in sofort and written below, from one given later, which is
    // serialised with roh() and queued. beantwortet drops every call after the first.
    auto auftrag = std::make_shared<Auftrag>();
    const auto messe = [messung = m_messung](const QString& pfad, const QElapsedTimer& uhr) {
        if (*messung)
            (*messung)(pfad, uhr.nsecsElapsed());
    };
    if (r.strom) {
        // Only at the head of its connection: a stream must not overtake earlier answers.
        if (reihe->istDran(nr) && r.strom(anfrage, socket)) {
            // No gesendet() follows for the stream's number, so m_dran stays on it; later answers
            // on this connection are only stored, never written.
            reihe->nimm(); // nothing may follow the stream on this connection
        } else {
            // If the stream is not at the head or its handler refuses it, the answer is 503 with
            // Retry-After, kept in order like any other answer.
            auftrag->sofort.emplace(besetztSeite());
        }
    } else {
        // The queue is a child of the socket and goes when the connection does; the QPointer then
        // reads null.
        QPointer<Antwortreihe> ziel(reihe);
        r.handler(anfrage, [auftrag, ziel, nr, pfad = r.pfad, messe](QHttpServerResponse&& antwort) {
            if (auftrag->beantwortet)
                return;
            auftrag->beantwortet = true;
            sicherheitsKöpfe(antwort);
            if (auftrag->imHandler) {
                auftrag->sofort.emplace(std::move(antwort));
                return;
            }
            // Later: the connection may be gone meanwhile.
            QElapsedTimer uhr;
            uhr.start();
            if (ziel)
                ziel->fertig(nr, roh(antwort));
            messe(pfad + QStringLiteral(" (später)"), uhr);
        });
    }
    auftrag->imHandler = false;
    if (auftrag->sofort) {
        // This also covers the refused stream, whose answer never passed through the callback.
        sicherheitsKöpfe(*auftrag->sofort);
        // An answer is written through the responder only at the head of its connection; otherwise
        // it is serialised and left in the queue.
        if (reihe->istDran(nr)) {
            auftrag->sofort->write(std::move(antworter));
            reihe->gesendet(nr);
        } else {
            reihe->fertig(nr, roh(*auftrag->sofort));
        }
    }
    // Measures only the time until the handler returned; a late answer is measured separately in
    // its callback.
    messe(r.pfad, uhr);
}

bool NetzServer::starten(const QHostAddress& adresse, quint16 port, QString* fehler)
{
    stoppen();
    auto http = std::make_unique<QHttpServer>();
    auto* wächter = new Verbindungswächter(m_grenzen, http.get());
    // A burst of phones must reach the guard (and its 503) instead of waiting in SYN retries.
    wächter->setListenBacklogSize(std::max(128, 4 * m_grenzen.verbindungen));
    wächter->setMaxPendingConnections(std::max(30, m_grenzen.verbindungen));
    // On failure nothing is kept: m_http stays empty and läuft() is false.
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
        // Refusals too keep their place among the connection's answers.
        const auto fehler = [&](QHttpServerResponse::StatusCode status) {
            bediene({anfrage.url().path(), anfrage.method(), sofort([status](const QHttpServerRequest&) { return fehlerSeite(status); })},
                    anfrage, std::move(antworter));
        };
        const QString pfad = anfrage.url().path();
        for (const Route& r : m_präfixe) {
            // Prefixes are tried in order, and the first match wins. The prefix path itself never
            // matches: with a prefix "/x/", the path "/x/" falls through while "/x/abc" is served.
            if (!pfad.startsWith(r.pfad) || pfad.size() == r.pfad.size())
                continue;
            if (!r.methoden.testFlag(anfrage.method()))
                return fehler(QHttpServerResponse::StatusCode::MethodNotAllowed);
            bediene(r, anfrage, std::move(antworter));
            return;
        }
        const bool bekannt = std::any_of(m_routen.begin(), m_routen.end(), [&](const Route& r) { return r.pfad == pfad; });
        // A known exact path reached with another method gives 405; anything else gives 404.
        fehler(bekannt ? QHttpServerResponse::StatusCode::MethodNotAllowed : QHttpServerResponse::StatusCode::NotFound);
    });
#if defined(QT_WEBSOCKETS_LIB)
    // Nothing here speaks WebSocket: an upgraded connection is closed at once.
    connect(m_http.get(), &QHttpServer::newWebSocketConnection, this, [this] {
        while (m_http && m_http->hasPendingWebSocketConnections())
            m_http->nextPendingWebSocketConnection()->abort();
    });
#endif
    // Emitted only after the routes are in place, so listeners see a server that can already
    // answer.
    Q_EMIT laeuftGeaendert(true);
    return true;
}

void NetzServer::stoppen()
{
    if (!m_http)
        return;
    if (m_wächter) {
        m_wächter->close();
        // Aborting the sockets found under the guard ends open connections, streams included,
        // before the server is deleted.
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
    // The port actually bound, or 0 while the server is stopped.
    return läuft() ? m_wächter->serverPort() : 0;
}

QHostAddress NetzServer::adresse() const
{
    return läuft() ? m_wächter->serverAddress() : QHostAddress();
}
