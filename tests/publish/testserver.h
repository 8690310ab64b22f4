// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Real servers on 127.0.0.1 for the publishing tests, each in a folder of its own with
// its own keys, on a free port. They run until destroyed; stoppe()/starte() keep port
// and keys, so a later run can reach the same server again.
class Testserver
{
public:
    virtual ~Testserver();
    // Empty when everything needed is installed, else what is missing.
    virtual QString fehlt() const = 0;
    bool starte();
    void stoppe();
    quint16 port() const { return m_port; }
    // The folder the server publishes (where uploaded files land).
    QString ablage() const { return m_dir.path() + QStringLiteral("/www"); }
    QString pfad(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QString protokoll() const;

protected:
    Testserver();
    virtual bool richteEin() = 0;
    virtual QStringList befehl() const = 0;
    bool führeAus(const QString& programm, const QStringList& argumente);

    QTemporaryDir m_dir;
    quint16 m_port = 0;
    bool m_eingerichtet = false;
    std::unique_ptr<QProcess> m_prozess;
};

// OpenSSH's sshd with its own host key; the login is a key file with a passphrase, for a
// user that is not root (the server runs as "nobody" when the tests run as root).
class SftpTestserver : public Testserver
{
public:
    QString fehlt() const override;
    QString benutzer() const { return m_benutzer; }
    QString schlüsselDatei() const { return pfad(QStringLiteral("benutzer")); }
    static QString passphrase() { return QStringLiteral("Pfeil und Bogen"); }
    // "SHA256:..." of the host key, as ssh-keygen shows it.
    QString fingerabdruck();
    // A new host key (the server is restarted with it).
    bool neuerHostSchlüssel();

protected:
    bool richteEin() override;
    QStringList befehl() const override;

private:
    QString m_benutzer;
};

// lighttpd with mod_webdav over TLS, certificate from a throw-away CA that only the tests
// trust, basic authentication for one user.
class DavTestserver : public Testserver
{
public:
    QString fehlt() const override;
    QString ca() const { return pfad(QStringLiteral("ca.pem")); }
    static QString benutzer() { return QStringLiteral("verein"); }
    static QString passwort() { return QStringLiteral("Zehn Ringe"); }

protected:
    bool richteEin() override;
    QStringList befehl() const override;
};
