// SPDX-License-Identifier: GPL-3.0-or-later
#include "httpsserver.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace {
// Reads the whole of the named file from the tls folder under the test data directory.
QByteArray lies(const QString& name)
{
    QFile f(QStringLiteral(VENDREL_TEST_DATA "/tls/") + name);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

// Tests write this path into the ini as the certificate to trust, so clients can check
// certificates signed by the test CA.
QString HttpsServer::caDatei()
{
    return QStringLiteral(VENDREL_TEST_DATA "/tls/ca.pem");
}

// zertifikat is a base name: <name>.pem supplies the certificate and <name>.key the private key,
// which is read as an elliptic-curve key.
HttpsServer::HttpsServer(const QString& zertifikat, QObject* parent) : QObject(parent)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(lies(zertifikat + QStringLiteral(".pem"))));
    tls.setPrivateKey(QSslKey(lies(zertifikat + QStringLiteral(".key")), QSsl::Ec));
    // The server does not ask clients for a certificate, so any test client may connect.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(tls);
    // One signal can stand for several queued sockets, so the loop drains the queue until
    // nextPendingConnection returns null.
    connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
        while (auto* s = qobject_cast<QSslSocket*>(m_server.nextPendingConnection()))
            bediene(s);
    });
    // Port 0 lets the system choose a free port, which basis() later reads back through
    // serverPort().
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString HttpsServer::basis() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort());
}

void HttpsServer::bediene(QSslSocket* s)
{
    // Each socket gets its own heap buffer, deleted together with the socket when it disconnects.
    auto* puffer = new QByteArray;
    connect(s, &QSslSocket::disconnected, s, [s, puffer] {
        delete puffer;
        s->deleteLater();
    });
    // A request may arrive in pieces, so data is collected until the blank line that ends the
    // headers; any body is ignored.
    connect(s, &QSslSocket::readyRead, s, [this, s, puffer] {
        puffer->append(s->readAll());
        const int ende = puffer->indexOf("\r\n\r\n");
        if (ende < 0)
            return;
        // Lines are split on '\n', so each still ends in '\r' until trimmed; "GET /?dl_id=2
        // HTTP/1.1" splits on spaces into three parts, and part 1 gives the path with query,
        // "/?dl_id=2".
        const QList<QByteArray> zeilen = puffer->left(ende).split('\n');
        const QList<QByteArray> erste = zeilen.value(0).trimmed().split(' ');
        const QString pfad = QString::fromLatin1(erste.value(1));
        for (const QByteArray& z : zeilen)
            if (z.toLower().startsWith("user-agent:"))
                userAgents << QString::fromLatin1(z.mid(11).trimmed());
        anfragen << pfad;
        QByteArray antwort;
        // Lookup is by the exact path including its query; any other path gets an empty 404.
        if (antworten.contains(pfad)) {
            const QByteArray body = antworten.value(pfad);
            antwort = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body;
        } else {
            antwort = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        s->write(antwort);
        // Every reply says Connection: close and the socket is closed after it, so each connection
        // serves one request.
        s->disconnectFromHost();
    });
}
