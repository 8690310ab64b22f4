// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/listenfeld.h"

#include <QRegularExpression>

QString listeZuText(const QStringList& einträge)
{
    QString text;
    for (const QString& e : einträge)
        text += e + QStringLiteral("\r\n");
    return text;
}

QStringList textZuListe(const QString& text)
{
    static const QRegularExpression umbruch(QStringLiteral("\r\n|\r|\n"));
    QStringList teile = text.split(umbruch);
    // Only one trailing empty piece is dropped: "a\r\nb\r\n" gives [a, b], "a\r\n\r\n" gives [a,
    // ""], and an empty text gives an empty list.
    if (!teile.isEmpty() && teile.last().isEmpty())
        teile.removeLast();
    return teile;
}
