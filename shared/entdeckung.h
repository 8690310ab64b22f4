// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Discovery datagrams (UDP): the manager sends the request to the station address and
// discovery port; the station answers every datagram with its IPv4 address as dotted
// text, no terminator, to the sender's address and port.
namespace Entdeckung {
inline QByteArray anfrage()
{
    return QByteArrayLiteral("IP");
}

inline QByteArray antwort(const QString& lokaleIP)
{
    return lokaleIP.toLatin1();
}

// The address from a reply: its trimmed text (empty when nothing usable arrived).
inline QString adresseAus(const QByteArray& antwort)
{
    return QString::fromLatin1(antwort).trimmed();
}
} // namespace Entdeckung
