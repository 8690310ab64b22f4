// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "publish/webseite.h"
#include "publish/ziel.h"

#include <QString>

#include <atomic>

// What a run needs besides the target: the password (or the key file's passphrase), our
// own known-hosts file, and a host key the user accepted after seeing its fingerprint.
struct Zugangsdaten
{
    QString passwort;
    QString bekannteRechner;       // known-hosts file (SFTP); created when the first key is added
    QString bestätigterSchlüssel;  // "SHA256:..." the user accepted for this host
    bool schlüsselErsetzen = false; // the accepted key replaces a known one that changed
};

struct Übertragungsergebnis
{
    enum class Fehler { Keiner, Netz, Anmeldung, RechnerUnbekannt, RechnerGeändert, Zertifikat, Voll, Zeit, Rechte, Abgebrochen, Sonstiges };
    Fehler fehler = Fehler::Keiner;
    QString meldung;       // German reason, empty when it worked
    QString fingerabdruck; // the server's host key ("SHA256:..."), when it was unknown or changed
    QString schlüsselArt;  // "ssh-ed25519", ...
    int dateien = 0;       // files now on the server from this run
    qint64 bytes = 0;

    bool ok() const { return fehler == Fehler::Keiner; }
};

// Puts the site into the target folder with libcurl, blocking (run it off the GUI thread):
//  1. reads the list of files the last run left ("vendrel-dateien.txt"),
//  2. uploads every file under a temporary name (".vendrel-neu.<name>"),
//  3. renames them into place, index.html last, then the new list,
//  4. removes files of the last run that are no longer part of the site.
// A visitor gets either the old or the new version of a file, never a part of one. Over
// SFTP (protocol 3, as OpenSSH speaks it) a rename cannot replace a file, so the old file
// is removed right before the new one takes its name: for that moment a request may get
// "not found", never half a page. Nothing but files of the site and our own list are
// touched on the server. abbruch, when set, stops the run at the next chance.
Übertragungsergebnis übertrage(const Veröffentlichungsziel& ziel, const Zugangsdaten& zugang, const Webseite& seite,
                               const std::atomic_bool* abbruch = nullptr);

// The name of the list of published files in the target folder.
inline const QString kDateiliste = QStringLiteral("vendrel-dateien.txt");
inline const QString kTemporär = QStringLiteral(".vendrel-neu.");

// Removes the entries of a host from a known-hosts file (its key changed and the user
// accepted the new one). Returns false if the file could not be rewritten.
bool vergesseRechner(const QString& bekannteRechner, const QString& rechner, int port);
