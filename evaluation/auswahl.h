// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariantList>

// The entry of both choosers that selects no condition.
inline const QString kAlle = QStringLiteral("Alle");

// A filter for the archer cursor: expression with '?' placeholders and the bound values.
struct Auswahlfilter
{
    QString ausdruck;
    QVariantList werte;
};

// Class and/or bow class; "Alle" (or empty) adds no condition. Names are bound values, so
// quotes or other characters in a name cannot change the expression.
Auswahlfilter klassenFilter(const QString& klasse, const QString& bogen);

// Target-saver list: more than 1 point on every day of the tournament.
Auswahlfilter schonerFilter(int dauer);

// Class line of the result list: class and bow class, four blanks apart, trimmed.
QString klassenZeile(const QString& klasse, const QString& bogen);

// Main caption panel: "Vorschau (...)" with the preview shown, "Auswertung (...)" else.
QString auswertungsTitel(bool vorschau, const QString& inhalt);
