// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QString>

// Text for HTML element content and attribute values: & < > " ' escaped.
QString html(const QString& text);

// A complete German page (UTF-8, no outside resources): title, style sheet, body, script.
QString htmlSeite(const QString& titel, const QString& stil, const QString& inhalt, const QString& skript = {});

// Answers with an explicit text/html; charset=utf-8 (a QString answer would go out as
// text/plain) or application/json.
QHttpServerResponse htmlAntwort(const QString& seite, QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok);
QHttpServerResponse jsonAntwort(const QJsonDocument& daten);

// A short German error page for 404, 405, ...
QHttpServerResponse fehlerSeite(QHttpServerResponse::StatusCode status);
// 503 with Retry-After: the file is busy for a moment, the client comes back.
QHttpServerResponse besetztSeite();

// Headers every answer carries: no caching, no sniffing, nothing loaded from elsewhere.
void sicherheitsKöpfe(QHttpServerResponse& antwort);
