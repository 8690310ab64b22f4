#pragma once

#include <QString>

// The address phones on the club network use to reach this desk's web server.
namespace Netzadresse {

// "http://<address>:<port>/": the bind address VENDREL_WEB_ADDRESS when it names one
// address, else this PC's first IPv4 address on a running network interface (127.0.0.1
// without one); the port from VENDREL_WEB_PORT, else `port`.
QString basis(int port = 8080);

// The phone entry link of a token: basis + "erfassen/" + token.
QString erfassungsLink(const QString& basis, const QString& token);
} // namespace Netzadresse
