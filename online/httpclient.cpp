// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/httpclient.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

// Performs HTTPS GETs that return only when the reply has finished: hole starts the request on its
// own network manager and runs a local event loop until then, so the windows keep repainting
// meanwhile. Extra CA certificates set by setzeZertifikatDatei and the timeout set by
// setzeZeitlimit apply to every later request. The signals verbunden, fortschritt and geschlossen
// frame each request for a status display.
HttpClient::HttpClient(QObject* parent) : QObject(parent), m_netz(new QNetworkAccessManager(this))
{
    // Redirects are followed, except those that would go from HTTPS to plain HTTP.
    m_netz->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpClient::~HttpClient() = default;

bool HttpClient::setzeZertifikatDatei(const QString& pfad, QString* fehler)
{
    // Clearing first means an empty or unreadable path leaves no authorities from an earlier call
    // in place.
    m_zusatzCAs.clear();
    if (pfad.trimmed().isEmpty())
        return true;
    m_zusatzCAs = QSslCertificate::fromPath(pfad, QSsl::Pem);
    if (m_zusatzCAs.isEmpty()) {
        if (fehler)
            *fehler = QStringLiteral("Das Zertifikat \"%1\" kann nicht gelesen werden.").arg(pfad);
        return false;
    }
    return true;
}

HttpClient::Antwort HttpClient::hole(const QUrl& url)
{
    Antwort antwort;
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 || url.host().isEmpty()) {
        antwort.fehler = QStringLiteral("Die Serveradresse \"%1\" ist keine gültige HTTPS-Adresse.").arg(url.toString());
        return antwort;
    }
    QNetworkRequest anfrage(url);
    anfrage.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("3D-Vendrel"));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!m_zusatzCAs.isEmpty())
        tls.addCaCertificates(m_zusatzCAs);
    anfrage.setSslConfiguration(tls);
    anfrage.setTransferTimeout(m_zeitlimit);

    QNetworkReply* reply = m_netz->get(anfrage);
    // The flag makes verbunden fire once per request, even when the metadata changes again.
    bool gemeldet = false;
    connect(reply, &QNetworkReply::metaDataChanged, this, [&] {
        if (!gemeldet) {
            gemeldet = true;
            Q_EMIT verbunden();
        }
    });
    connect(reply, &QNetworkReply::downloadProgress, this,
            [this](qint64 empfangen, qint64 gesamt) { Q_EMIT fortschritt(empfangen, gesamt > 0 ? gesamt : 0); });
    QEventLoop schleife;
    connect(reply, &QNetworkReply::finished, &schleife, &QEventLoop::quit);
    // The check avoids waiting on a reply that already finished, whose finished signal would then
    // never reach the loop.
    if (!reply->isFinished())
        schleife.exec();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        antwort.fehler = QStringLiteral("Der Server %1 antwortet nicht wie erwartet: %2").arg(url.host(), reply->errorString());
    } else if (status != 200) {
        antwort.fehler = QStringLiteral("Der Server %1 meldet den Status %2.").arg(url.host()).arg(status);
    } else {
        antwort.ok = true;
        antwort.daten = reply->readAll();
    }
    reply->deleteLater();
    Q_EMIT geschlossen();
    return antwort;
}

QUrl serverAdresse(const QString& basis, const QString& pfad)
{
    QString b = basis.trimmed();
    while (b.endsWith(QLatin1Char('/')))
        b.chop(1);
    return QUrl(b + pfad, QUrl::StrictMode);
}
