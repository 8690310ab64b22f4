// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csvtext.h"

QString csvFeld(const QString& feld)
{
    // Quoting is needed only for ';', a quote, LF or CR: a;b becomes "a;b", while an empty field
    // stays empty.
    const bool quoten = feld.contains(QLatin1Char(';')) || feld.contains(QLatin1Char('"')) || feld.contains(QLatin1Char('\n')) ||
                        feld.contains(QLatin1Char('\r'));
    if (!quoten)
        return feld;
    QString f = feld;
    // Quotes are doubled before wrapping, so say "x" comes out as "say ""x""".
    f.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + f + QLatin1Char('"');
}

QByteArray csvText(const QVector<QStringList>& zeilen)
{
    QString text;
    for (const QStringList& zeile : zeilen) {
        QStringList felder;
        felder.reserve(zeile.size());
        for (const QString& f : zeile)
            felder.append(csvFeld(f));
        // Every row ends in CR LF, the last one included.
        text += felder.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    // The UTF-8 byte-order mark goes first; an empty row list yields just those three bytes.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}
