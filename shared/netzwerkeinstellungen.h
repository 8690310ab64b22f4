// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QString>

// Addresses and ports of the station link. Each can be overridden from the environment,
// so a test or a trial run never sends anything beyond this computer:
//
//   VENDREL_STATION_ADDRESS  where the discovery request goes    (255.255.255.255)
//   VENDREL_LOCAL_IP         the address a station announces     (first IPv4 address)
//   VENDREL_UDP_PORT         discovery port                      (39196)
//   VENDREL_TCP_PORT         station server port                 (8181)
//
// Values that are not a valid IPv4 address or port 1..65535 fall back to the default.
namespace Netzwerkeinstellungen {
constexpr quint16 StandardUdpPort = 39196;
constexpr quint16 StandardTcpPort = 8181;

QHostAddress stationsAdresse();
QString lokaleIP();
quint16 udpPort();
quint16 tcpPort();

// The first IPv4 address of a running interface that is not loopback; "127.0.0.1" when
// there is none.
QString ersteIPv4Adresse();
} // namespace Netzwerkeinstellungen
