// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/html.h"

namespace {
const QByteArray kHtmlTyp = QByteArrayLiteral("text/html; charset=utf-8");
const QByteArray kJsonTyp = QByteArrayLiteral("application/json; charset=utf-8");
// Content Security Policy: nothing is loaded by default. Connections go only to this origin, and
// images come from it or from data: URLs. Inline style and script are allowed because htmlSeite()
// puts both inline. Forms submit only back here, and base elements and framing are refused.
const QByteArray kRichtlinie = QByteArrayLiteral("default-src 'none'; connect-src 'self'; img-src 'self' data:; style-src 'unsafe-inline'; "
                                                 "script-src 'unsafe-inline'; form-action 'self'; base-uri 'none'; frame-ancestors 'none'");

// Status codes not listed, such as 413 or 429, get the general text.
QString fehlerText(QHttpServerResponse::StatusCode status)
{
    switch (status) {
    case QHttpServerResponse::StatusCode::NotFound:
        return QStringLiteral("Diese Seite gibt es nicht.");
    case QHttpServerResponse::StatusCode::MethodNotAllowed:
        return QStringLiteral("Diese Anfrage ist hier nicht erlaubt.");
    case QHttpServerResponse::StatusCode::BadRequest:
        return QStringLiteral("Die Anfrage ist ungültig.");
    case QHttpServerResponse::StatusCode::ServiceUnavailable:
        return QStringLiteral("Es ist gerade kein Turnier geöffnet.");
    default:
        return QStringLiteral("Die Anfrage konnte nicht bearbeitet werden.");
    }
}

QString fehlerHtml(QHttpServerResponse::StatusCode status)
{
    // No script is passed, so the error page runs nothing.
    return htmlSeite(QStringLiteral("Fehler"), QStringLiteral("body{font-family:sans-serif;margin:1em}"),
                     QStringLiteral("<h1>%1</h1><p><a href=\"/\">Zu den Ergebnissen</a></p>").arg(html(fehlerText(status))));
}
} // namespace

// Works on UTF-16 units and replaces only these five ASCII characters. For example, `Tom &
// "Jerry"` becomes `Tom &amp; &quot;Jerry&quot;`; everything else, surrogates included, is copied
// as it is.
QString html(const QString& text)
{
    QString aus;
    // Room for an eighth more characters, to cover the extra length of the entities.
    aus.reserve(text.size() + text.size() / 8);
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            aus += QLatin1String("&amp;");
            break;
        case '<':
            aus += QLatin1String("&lt;");
            break;
        case '>':
            aus += QLatin1String("&gt;");
            break;
        case '"':
            aus += QLatin1String("&quot;");
            break;
        case '\'':
            aus += QLatin1String("&#39;");
            break;
        default:
            aus += c;
        }
    }
    return aus;
}

QString htmlSeite(const QString& titel, const QString& stil, const QString& inhalt, const QString& skript)
{
    // Only the title is escaped here. stil, inhalt and skript go in as given, so callers escape
    // their own text.
    QString s = QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\"><head><meta charset=\"utf-8\">"
                               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                               "<title>") %
                html(titel) % QStringLiteral("</title><style>") % stil % QStringLiteral("</style></head><body>") % inhalt;
    // An empty script leaves out the script element altogether.
    if (!skript.isEmpty())
        s += QStringLiteral("<script>") % skript % QStringLiteral("</script>");
    s += QStringLiteral("</body></html>\n");
    return s;
}

void sicherheitsKöpfe(QHttpServerResponse& a)
{
    a.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store"));
    a.setHeader(QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff"));
    a.setHeader(QByteArrayLiteral("Content-Security-Policy"), kRichtlinie);
    a.setHeader(QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer"));
}

QHttpServerResponse htmlAntwort(const QString& seite, QHttpServerResponse::StatusCode status)
{
    // The body is encoded as UTF-8 to match the charset in kHtmlTyp.
    return QHttpServerResponse(kHtmlTyp, seite.toUtf8(), status);
}

QHttpServerResponse jsonAntwort(const QJsonDocument& daten)
{
    return QHttpServerResponse(kJsonTyp, daten.toJson(QJsonDocument::Compact));
}

QHttpServerResponse fehlerSeite(QHttpServerResponse::StatusCode status)
{
    return htmlAntwort(fehlerHtml(status), status);
}

QHttpServerResponse besetztSeite()
{
    QHttpServerResponse a = fehlerSeite(QHttpServerResponse::StatusCode::ServiceUnavailable);
    // The client is told to try again after two seconds.
    a.setHeader(QByteArrayLiteral("Retry-After"), QByteArrayLiteral("2"));
    return a;
}
