// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/netzwerkeinstellungen.h"

#include <QNetworkInterface>

#include <optional>

namespace Netzwerkeinstellungen {
namespace {
std::optional<QHostAddress> ipv4Aus(const char* variable)
{
    const QString text = qEnvironmentVariable(variable).trimmed();
    QHostAddress adresse;
    // An unset or blank variable, unparsable text, or an IPv6 address such as ::1 all give no
    // value, so the caller's default applies.
    if (text.isEmpty() || !adresse.setAddress(text) || adresse.protocol() != QAbstractSocket::IPv4Protocol)
        return std::nullopt;
    return adresse;
}

quint16 portAus(const char* variable, quint16 standard)
{
    bool ok = false;
    const int port = qEnvironmentVariable(variable).trimmed().toInt(&ok);
    // Non-numbers, 0 and values above 65535 fall back to standard; "70000" and "abc" both do.
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : standard;
}
} // namespace

QHostAddress stationsAdresse()
{
    // Without a valid override, the request goes to the limited broadcast address.
    return ipv4Aus("VENDREL_STATION_ADDRESS").value_or(QHostAddress(QHostAddress::Broadcast));
}

QString lokaleIP()
{
    if (const auto adresse = ipv4Aus("VENDREL_LOCAL_IP"))
        return adresse->toString();
    return ersteIPv4Adresse();
}

quint16 udpPort()
{
    return portAus("VENDREL_UDP_PORT", StandardUdpPort);
}

quint16 tcpPort()
{
    return portAus("VENDREL_TCP_PORT", StandardTcpPort);
}

QString ersteIPv4Adresse()
{
    const auto schnittstellen = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& s : schnittstellen) {
        const auto f = s.flags();
        // Interfaces that are down, not running or loopback are skipped; the first IPv4 entry that
        // is not loopback wins, in the order QNetworkInterface lists them.
        if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) || (f & QNetworkInterface::IsLoopBack))
            continue;
        const auto einträge = s.addressEntries();
        for (const QNetworkAddressEntry& e : einträge)
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                return e.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
}
} // namespace Netzwerkeinstellungen
