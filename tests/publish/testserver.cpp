// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/publish/testserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <unistd.h>

namespace {
// Listening on port 0 lets the system pick a free port. The socket closes when s goes out of
// scope, and the port number is then written into the server's configuration.
quint16 freierPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// True only if the file opened and every byte was written.
bool schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

bool alsRoot()
{
    return ::geteuid() == 0;
}
} // namespace

// Under /tmp, not the test's private temp folder: the SFTP server runs as another user.
Testserver::Testserver() : m_dir(QStringLiteral("/tmp/vendrel-server-XXXXXX"))
{
    // Mode 0755 lets the server, which runs as another user, enter and read the folder while only
    // its owner may write.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // "www" is the folder the server publishes, returned by ablage().
    QDir(m_dir.path()).mkpath(QStringLiteral("www"));
}

Testserver::~Testserver()
{
    stoppe();
}

// Waits up to 60 s. A program that does not start or does not finish counts as failed, just like a
// crash or a non-zero exit code.
bool Testserver::führeAus(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Empty when the server has never written a log.
QString Testserver::protokoll() const
{
    QFile f(pfad(QStringLiteral("server.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool Testserver::starte()
{
    // Calling starte while the server runs does nothing.
    if (m_prozess)
        return true;
    // The port and the keys are set up only once, so a restart after stoppe listens on the same
    // port with the same host key.
    if (!m_eingerichtet) {
        m_port = freierPort();
        if (!richteEin())
            return false;
        m_eingerichtet = true;
    }
    m_prozess = std::make_unique<QProcess>();
    // Output is appended rather than truncated, so the log keeps the output of earlier runs across
    // restarts.
    m_prozess->setStandardOutputFile(pfad(QStringLiteral("server.log")), QIODevice::Append);
    m_prozess->setStandardErrorFile(pfad(QStringLiteral("server.log")), QIODevice::Append);
    const QStringList b = befehl();
    // The first element of befehl() is the program and the rest are its arguments.
    m_prozess->start(b.front(), b.mid(1));
    if (!m_prozess->waitForStarted(10000))
        return false;
    // Ready once it accepts connections.
    for (int i = 0; i < 200; ++i) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(200))
            return true;
        if (m_prozess->state() != QProcess::Running)
            return false;
        QTest::qWait(50);
    }
    return false;
}

void Testserver::stoppe()
{
    if (!m_prozess)
        return;
    // Asks the process to end, and kills it only if it has not exited after 10 s.
    m_prozess->terminate();
    if (!m_prozess->waitForFinished(10000)) {
        m_prozess->kill();
        m_prozess->waitForFinished(5000);
    }
    // Clearing the pointer lets the next starte launch a new process.
    m_prozess.reset();
}

QString SftpTestserver::fehlt() const
{
    // Returns the first missing program. runuser is needed only when the tests run as root.
    for (const QString& p : {QStringLiteral("/usr/sbin/sshd"), QStringLiteral("/usr/bin/ssh-keygen")})
        if (!QFileInfo(p).isExecutable())
            return p;
    if (alsRoot() && !QFileInfo(QStringLiteral("/usr/sbin/runuser")).isExecutable())
        return QStringLiteral("/usr/sbin/runuser");
    return {};
}

bool SftpTestserver::richteEin()
{
    // As root, the login user is "nobody", the same account the server runs as; otherwise it is
    // the current user, with "nobody" as the fallback.
    m_benutzer = alsRoot() ? QStringLiteral("nobody") : qEnvironmentVariable("USER", QStringLiteral("nobody"));
    // The host key gets an empty passphrase so sshd can load it unattended. The client key at
    // schlüsselDatei() is protected with passphrase().
    if (!führeAus(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                                                 QStringLiteral("-N"), QString(), QStringLiteral("-f"), pfad(QStringLiteral("host"))}) ||
        !führeAus(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                                                 QStringLiteral("-N"), passphrase(), QStringLiteral("-f"), schlüsselDatei()}))
        return false;
    // The client's public key becomes the only authorized key.
    QFile::copy(schlüsselDatei() + QStringLiteral(".pub"), pfad(QStringLiteral("authorized_keys")));
    const QString d = m_dir.path();
    // UsePAM: without it sshd calls an account without password "locked"; PAM lets the
    // running user log in as itself.
    const QByteArray konfiguration = QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host\nPidFile %2/sshd.pid\n"
                                                    "AuthorizedKeysFile %2/authorized_keys\nStrictModes no\n"
                                                    "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                                                    "PermitRootLogin no\nUsePAM yes\nPrintMotd no\n"
                                                    "Subsystem sftp internal-sftp\nForceCommand internal-sftp -d %2/www\n")
                                         .arg(m_port)
                                         .arg(d)
                                         .toUtf8();
    if (!schreibe(pfad(QStringLiteral("sshd_config")), konfiguration))
        return false;
    if (alsRoot() && !führeAus(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("nobody:nogroup"), d}))
        return false;
    return true;
}

QStringList SftpTestserver::befehl() const
{
    // -D keeps sshd in the foreground, so QProcess tracks the real server process; -e sends its
    // log to stderr, which ends up in server.log.
    QStringList b{QStringLiteral("/usr/sbin/sshd"), QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                  pfad(QStringLiteral("sshd_config"))};
    if (alsRoot())
        b = QStringList{QStringLiteral("/usr/sbin/runuser"), QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")} + b;
    return b;
}

QString SftpTestserver::fingerabdruck()
{
    QProcess p;
    p.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"), QStringLiteral("-f"),
                                           pfad(QStringLiteral("host.pub"))});
    p.waitForFinished(10000);
    // ssh-keygen -l prints the bit count, the fingerprint, the comment and the key type separated
    // by spaces, so field 1 is the "SHA256:..." part. The result is empty if nothing is printed.
    return QString::fromUtf8(p.readAllStandardOutput()).section(QLatin1Char(' '), 1, 1);
}

bool SftpTestserver::neuerHostSchlüssel()
{
    // The server is stopped first, and the old key files are removed so ssh-keygen writes to fresh
    // files.
    stoppe();
    QFile::remove(pfad(QStringLiteral("host")));
    QFile::remove(pfad(QStringLiteral("host.pub")));
    if (!führeAus(QStringLiteral("ssh-keygen"), {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                                                 QStringLiteral("-N"), QString(), QStringLiteral("-f"), pfad(QStringLiteral("host"))}))
        return false;
    if (alsRoot())
        führeAus(QStringLiteral("chown"), {QStringLiteral("nobody:nogroup"), pfad(QStringLiteral("host")), pfad(QStringLiteral("host.pub"))});
    // setup has already run, so the restart keeps the port, the configuration and the client key;
    // only the host key differs.
    return starte();
}

QString DavTestserver::fehlt() const
{
    // Here only existence is checked, because the two modules are libraries and not programs.
    for (const QString& p : {QStringLiteral("/usr/sbin/lighttpd"), QStringLiteral("/usr/lib/lighttpd/mod_webdav.so"),
                             QStringLiteral("/usr/lib/lighttpd/mod_openssl.so"), QStringLiteral("/usr/bin/openssl")})
        if (!QFileInfo::exists(p))
            return p;
    return {};
}

bool DavTestserver::richteEin()
{
    const QString d = m_dir.path();
    // "up" is the upload directory named in the lighttpd configuration.
    QDir(d).mkpath(QStringLiteral("up"));
    auto ssl = [&](const QStringList& a) { return führeAus(QStringLiteral("openssl"), a); };
    const QString ec = QStringLiteral("ec_paramgen_curve:prime256v1");
    // A self-signed CA valid for two days signs a server certificate for 127.0.0.1. The ext file
    // adds the IP as subjectAltName, so a client that connects by address and trusts ca() accepts
    // the certificate.
    if (!ssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"), ec,
              QStringLiteral("-nodes"), QStringLiteral("-keyout"), pfad(QStringLiteral("ca.key")), QStringLiteral("-out"), ca(),
              QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Vendrel Test-CA")}) ||
        !ssl({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"), ec, QStringLiteral("-nodes"),
              QStringLiteral("-keyout"), pfad(QStringLiteral("server.key")), QStringLiteral("-out"), pfad(QStringLiteral("server.csr")),
              QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")}) ||
        !schreibe(pfad(QStringLiteral("ext")), "subjectAltName=IP:127.0.0.1\n") ||
        !ssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), pfad(QStringLiteral("server.csr")), QStringLiteral("-CA"),
              ca(), QStringLiteral("-CAkey"), pfad(QStringLiteral("ca.key")), QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
              pfad(QStringLiteral("server.crt")), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
              pfad(QStringLiteral("ext"))}))
        return false;
    QFile crt(pfad(QStringLiteral("server.crt"))), key(pfad(QStringLiteral("server.key")));
    crt.open(QIODevice::ReadOnly);
    key.open(QIODevice::ReadOnly);
    // lighttpd reads certificate and key from one PEM file. The user file holds a single plain
    // "user:password" line.
    if (!schreibe(pfad(QStringLiteral("server.pem")), crt.readAll() + key.readAll()) ||
        !schreibe(pfad(QStringLiteral("benutzer")), (benutzer() + QLatin1Char(':') + passwort() + QLatin1Char('\n')).toUtf8()))
        return false;
    // Basic authentication is required for every path below "/", and WebDAV is enabled for the
    // whole document root.
    const QByteArray konfiguration =
        QStringLiteral("server.document-root = \"%2/www\"\nserver.port = %1\nserver.bind = \"127.0.0.1\"\n"
                       "server.pid-file = \"%2/lighttpd.pid\"\nserver.errorlog = \"%2/server.log\"\n"
                       "server.upload-dirs = ( \"%2/up\" )\n"
                       "server.modules = ( \"mod_openssl\", \"mod_auth\", \"mod_authn_file\", \"mod_webdav\" )\n"
                       "ssl.engine = \"enable\"\nssl.pemfile = \"%2/server.pem\"\n"
                       "auth.backend = \"plain\"\nauth.backend.plain.userfile = \"%2/benutzer\"\n"
                       "auth.require = ( \"/\" => ( \"method\" => \"basic\", \"realm\" => \"Verein\", \"require\" => \"valid-user\" ) )\n"
                       "webdav.activate = \"enable\"\n")
            .arg(m_port)
            .arg(d)
            .toUtf8();
    return schreibe(pfad(QStringLiteral("lighttpd.conf")), konfiguration);
}

QStringList DavTestserver::befehl() const
{
    // -D keeps lighttpd in the foreground, so stoppe ends the actual server process.
    return {QStringLiteral("/usr/sbin/lighttpd"), QStringLiteral("-D"), QStringLiteral("-f"), pfad(QStringLiteral("lighttpd.conf"))};
}
