// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class IniDatei;

// Where the results go: the club's web space, reached by SFTP or by WebDAV over HTTPS.
// Kept per tournament in the settings file; the password never is (see Schluesselbund).
struct Veröffentlichungsziel
{
    enum class Art { Sftp, WebDav };

    Art art = Art::Sftp;
    QString rechner;        // host name or address
    int port = 22;          // 22 for SFTP, 443 for WebDAV when left at the default
    QString ordner;         // folder on the server; relative = below the user's home (SFTP)
    QString benutzer;
    QString schlüsselDatei; // SFTP: private key file; the password is then its passphrase
    int intervall = 0;      // minutes between runs: 0 (aus), 2, 5 or 10

    // Not in the window: a CA file trusted in addition to the system's (tests' own CA).
    QString zertifikate;

    bool vollständig() const { return !rechner.trimmed().isEmpty() && !benutzer.trimmed().isEmpty(); }
    // The key of the password in the secret store: "sftp://user@host:port".
    QString kennung() const;
    // Base address of the folder with trailing slash, e.g. "sftp://host:2222/~/www/" or
    // "https://host/dav/ergebnisse/"; path segments percent-encoded.
    QString basis() const;
    // Server-side path of a file in the folder, as SFTP commands take it: "www/a.html"
    // (below the login folder) or "/srv/www/a.html"; for WebDAV the path of the URL.
    QString pfad(const QString& datei) const;

    static constexpr int intervalle[] = {0, 2, 5, 10};
};

// Settings of one tournament (section "Veröffentlichen <path>"); off when nothing is stored.
Veröffentlichungsziel leseZiel(const IniDatei& ini, const QString& turnierPfad);
void schreibeZiel(IniDatei& ini, const QString& turnierPfad, const Veröffentlichungsziel& ziel);
