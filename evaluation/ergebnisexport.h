// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "evaluation/rangliste.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// What an export says about the tournament.
struct Exportkopf
{
    QString turnier;      // tournament name
    QString veranstalter; // organiser
    QString stand;        // date line, e.g. "Stand: 17.12.2026 14:05"
    int dauer = 2;        // one-day tournaments have no day-2 values
    QString tage{};       // the tournament's date(s), "14.–15.06.2026" (see Turniertage::text)
};

// Place as the lists print it: "-" for an archer without points.
QString platzText(const Ranglistenzeile& z);

// One row per archer: Klasse; Bogen; Platz; Name; Verein; Punkte Tag 1; Punkte Tag 2;
// Gesamt; Kill; Körper, after a heading row (csvText: UTF-8 with BOM, ';', RFC 4180).
QByteArray ergebnisseAlsCsv(const QVector<Rangliste>& listen, const Exportkopf& kopf);

// One self-contained HTML page (no outside resources) with a table per list, readable on
// a phone; every text from the file is HTML-escaped.
QByteArray ergebnisseAlsHtml(const QVector<Rangliste>& listen, const Exportkopf& kopf);

// The formats of "Ergebnisse exportieren...", in this order.
inline const QString kCsvFilter = QStringLiteral("CSV-Datei (*.csv)");
inline const QString kHtmlFilter = QStringLiteral("Webseite (*.html)");
