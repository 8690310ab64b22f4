// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVector>

// The body the target-by-target page posts for group 1 (archers 1, 29, 57) of the test
// tournaments: 1 and 29 with `werte`, 57 counter-signs and did not finish.
inline QByteArray gruppeEinsAbsenden(const QString& kennung, const QVector<int>& werte)
{
    // Archers 1 and 29 both get this one array, so they always post identical values, in the order
    // given; an empty werte sends them an empty list rather than leaving the key out.
    QJsonArray w;
    for (int v : werte)
        w.append(v);
    // Archer 57 is also the gegenzeichner and carries nichtBeendet instead of werte. Compact
    // output keeps the body free of line breaks and indentation whitespace.
    return QJsonDocument(QJsonObject{{QStringLiteral("aktion"), QStringLiteral("absenden")},
                                     {QStringLiteral("einreichung"), kennung},
                                     {QStringLiteral("geraet"), QStringLiteral("telefon-der-gruppe")},
                                     {QStringLiteral("gegenzeichner"), 57},
                                     {QStringLiteral("schuetzen"),
                                      QJsonArray{QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("werte"), w}},
                                                 QJsonObject{{QStringLiteral("id"), 29}, {QStringLiteral("werte"), w}},
                                                 QJsonObject{{QStringLiteral("id"), 57}, {QStringLiteral("nichtBeendet"), true}}}}})
        .toJson(QJsonDocument::Compact);
}
