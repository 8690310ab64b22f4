// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/netzadresse.h"

#include "core/inidatei.h"
#include "shared/netzwerkeinstellungen.h"

namespace Netzadresse {

// The environment value wins only if it is a number from 1 to 65535. "0", "70000" or "abc" fall
// through to the settings file, and an out-of-range value there gives 8080.
quint16 port(const IniDatei& ini)
{
    bool ok = false;
    const int aus = qEnvironmentVariable("VENDREL_WEB_PORT").trimmed().toInt(&ok);
    if (ok && aus > 0 && aus <= 65535)
        return quint16(aus);
    const int wert = ini.leseZahl(QStringLiteral("Netz"), QStringLiteral("Port"), StandardPort);
    return wert > 0 && wert <= 65535 ? quint16(wert) : StandardPort;
}

QHostAddress bindAdresse()
{
    QHostAddress a;
    const QString text = qEnvironmentVariable("VENDREL_WEB_ADDRESS").trimmed();
    // Only IPv4 literals are taken. "::1" or a host name fails here, and the server then binds all
    // IPv4 interfaces.
    if (!text.isEmpty() && a.setAddress(text) && a.protocol() == QAbstractSocket::IPv4Protocol)
        return a;
    return QHostAddress(QHostAddress::AnyIPv4);
}

QString basis(const IniDatei& ini, quint16 läuftAuf)
{
    const QHostAddress b = bindAdresse();
    const QString host = b == QHostAddress(QHostAddress::AnyIPv4) ? Netzwerkeinstellungen::lokaleIP() : b.toString();
    return QStringLiteral("http://%1:%2/").arg(host).arg(läuftAuf ? läuftAuf : port(ini));
}

QString erfassungsLink(const QString& basis, const QString& token)
{
    return basis + QStringLiteral("erfassen/") + token;
}
} // namespace Netzadresse
