// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// The main window's HTTP client: HTTPS only (TLS 1.2 or newer, certificates checked),
// user agent "3D-Vendrel". Requests wait in a local event loop, so the windows stay alive.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    struct Antwort
    {
        bool ok = false;
        QByteArray daten;
        QString fehler; // German, for the user
    };

    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    // An extra certificate authority to trust (PEM file), for a club server with a
    // certificate of its own. Empty = only the system's authorities.
    bool setzeZertifikatDatei(const QString& pfad, QString* fehler = nullptr);
    void setzeZeitlimit(int millisekunden) { m_zeitlimit = millisekunden; }

    Antwort hole(const QUrl& url);

Q_SIGNALS:
    void verbunden();                                  // the server answered
    void fortschritt(qint64 empfangen, qint64 gesamt); // gesamt 0 when unknown
    void geschlossen();

private:
    QNetworkAccessManager* m_netz;
    QList<QSslCertificate> m_zusatzCAs;
    int m_zeitlimit = 60000;
};

// Joins a base address (scheme, host, port) and a path with query, e.g. "/?dl_id=2".
QUrl serverAdresse(const QString& basis, const QString& pfad);
