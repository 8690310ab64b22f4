// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/internet.h"

#include <QHostAddress>
#include <QNetworkInformation>
#include <QNetworkInterface>

namespace Internet {
namespace {
// The function-local static gives one override shared by the process; empty means no override.
std::optional<bool>& vorgabe()
{
    static std::optional<bool> v;
    return v;
}

bool schnittstelleLäuft()
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if (f.testFlag(QNetworkInterface::IsUp) && f.testFlag(QNetworkInterface::IsRunning) && !f.testFlag(QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}
} // namespace

bool verbunden()
{
    if (vorgabe())
        return *vorgabe();
    // The backend is loaded only once; after that instance() is non-null and the load is skipped.
    if (QNetworkInformation::instance() || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        const auto r = QNetworkInformation::instance()->reachability();
        // With no backend, or an Unknown answer, the answer comes from the interface scan.
        if (r != QNetworkInformation::Reachability::Unknown)
            return r == QNetworkInformation::Reachability::Online;
    }
    return schnittstelleLäuft();
}

void setzeVorgabe(std::optional<bool> wert)
{
    vorgabe() = wert;
}

QString lokaleIP()
{
    // A set environment value is returned as is, without checking its form.
    const QString vorgabeIP = qEnvironmentVariable("VENDREL_LOCAL_IP");
    if (!vorgabeIP.isEmpty())
        return vorgabeIP;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto f = i.flags();
        if (!f.testFlag(QNetworkInterface::IsUp) || !f.testFlag(QNetworkInterface::IsRunning) || f.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        // This is the first IPv4 address in allInterfaces() order; interfaces with only IPv6
        // addresses are skipped.
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return e.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
}
} // namespace Internet
