// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QSslServer>
#include <QString>

// A minimal HTTPS server on 127.0.0.1 for the tests: answers GET requests from a table
// of paths (path with query -> body); anything else is 404. Uses the throw-away
// certificates in tests/data/tls.
class HttpsServer : public QObject
{
    Q_OBJECT
public:
    // zertifikat: "server" (signed by the test CA) or "fremd" (self-signed).
    explicit HttpsServer(const QString& zertifikat = QStringLiteral("server"), QObject* parent = nullptr);
    QString basis() const; // "https://127.0.0.1:<port>"
    QMap<QString, QByteArray> antworten;
    QStringList anfragen; // paths asked for, in order
    QStringList userAgents;
    static QString caDatei();

private:
    void bediene(QSslSocket* s);
    QSslServer m_server;
};
