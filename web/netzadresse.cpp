#include "web/netzadresse.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace Netzadresse {
namespace {
QString ersteIPv4()
{
    for (const QNetworkInterface& n : QNetworkInterface::allInterfaces()) {
        const auto f = n.flags();
        if (!f.testFlag(QNetworkInterface::IsUp) || !f.testFlag(QNetworkInterface::IsRunning) || f.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : n.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return e.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
}
} // namespace

QString basis(int port)
{
    QString host = qEnvironmentVariable("VENDREL_WEB_ADDRESS").trimmed();
    const QHostAddress gebunden(host);
    if (host.isEmpty() || gebunden.isNull() || gebunden == QHostAddress::AnyIPv4 || gebunden == QHostAddress::Any)
        host = ersteIPv4();
    bool ok = false;
    const int p = qEnvironmentVariableIntValue("VENDREL_WEB_PORT", &ok);
    if (ok && p > 0 && p < 65536)
        port = p;
    return QStringLiteral("http://%1:%2/").arg(host).arg(port);
}

QString erfassungsLink(const QString& basis, const QString& token)
{
    return basis + QStringLiteral("erfassen/") + token;
}
} // namespace Netzadresse
