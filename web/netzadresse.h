// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QString>

class IniDatei;

// Where the results server listens and the address phones on the club network use.
namespace Netzadresse {

inline constexpr quint16 StandardPort = 8080;

// VENDREL_WEB_PORT, else section "Netz", key "Port" of the settings file, else 8080.
quint16 port(const IniDatei& ini);
// VENDREL_WEB_ADDRESS when it names an IPv4 address, else all IPv4 interfaces.
QHostAddress bindAdresse();
// "http://<this PC's address>:<port>/": the bind address, or this PC's address when the
// server listens on all interfaces; `läuftAuf` is the port of the running server (0: the
// configured one).
QString basis(const IniDatei& ini, quint16 läuftAuf = 0);

// The phone entry link of a token: basis + "erfassen/" + token.
QString erfassungsLink(const QString& basis, const QString& token);
} // namespace Netzadresse
