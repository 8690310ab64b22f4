// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>
#include <QVector>

class Ergebnisquelle;
struct Ranglistenzeile;

// One line of the results table as the result list prints it: "-" as place and empty day,
// kill and body-hit fields for an archer without points. Body hits decide ties after kill
// hits, so the pages show them beside the kills.
struct Ergebniszeile
{
    QString platz, name, verein, tag1, tag2, punkte, kill, körper;
    bool oben = false; // places 1 to 3 with points: shown bold
};

Ergebniszeile ergebniszeile(const Ranglistenzeile& p);

// The JSON answers of /api/...; the pages' scripts read the same.
QJsonObject turnierJson(Ergebnisquelle& q);
QJsonObject ergebnisseJson(Ergebnisquelle& q, const QString& klasse, const QString& bogen);
// The big screen's data: every class and bow class pair with points ("kombinationen") and,
// in "tafeln", each one's archers with points in ranking order.
QJsonObject anzeigeJson(Ergebnisquelle& q);
QJsonObject gruppenJson(Ergebnisquelle& q);

// "HH:MM:SS" of the last change seen.
QString standText(Ergebnisquelle& q);
