// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Internet {
// Whether the computer has a connection: the system's reachability report when it has
// one, else "a running interface other than loopback exists".
bool verbunden();
// Tests pin the answer; std::nullopt asks the system again.
void setzeVorgabe(std::optional<bool> wert);

// This computer's IPv4 address for the station link: VENDREL_LOCAL_IP when set, else the
// first IPv4 address of a running interface other than loopback, else 127.0.0.1.
QString lokaleIP();
} // namespace Internet
