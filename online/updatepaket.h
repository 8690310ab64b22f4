// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The update package: a ZIP holding the installer and a detached Ed25519 signature of it.
namespace Updatepaket {

inline const QString Paketname = QStringLiteral("VendrelSetup.zip");
inline const QString Installer = QStringLiteral("3D-VendrelSetup.exe");
inline const QString Signatur = QStringLiteral("3D-VendrelSetup.exe.sig"); // 64 raw bytes

// The server's answer to the version request: a decimal integer, else nothing.
std::optional<int> leseVersion(const QByteArray& antwort);

// The publisher key as kept in the settings: base64 of the 32 raw bytes of an Ed25519
// public key. Empty when it does not decode to 32 bytes.
QByteArray leseSchlüssel(const QString& base64);

// Checks a detached Ed25519 signature (64 bytes) over daten with a raw 32-byte key.
bool signaturGültig(const QByteArray& daten, const QByteArray& signatur, const QByteArray& schlüssel);

struct Ergebnis
{
    bool ok = false;
    QString fehler; // German
    QStringList dateien;
};

// Extracts every file of the archive into ziel, replacing files of the same name.
// Refuses the whole archive (writing nothing) when an entry would land outside ziel:
// absolute paths, "..", drive letters, or symbolic links. Progress in percent.
Ergebnis entpacke(const QString& zip, const QString& ziel, const std::function<void(int)>& fortschritt = {});

// Verifies the installer in ordner against its signature; on success makes it executable
// and returns its path.
Ergebnis prüfeInstaller(const QString& ordner, const QByteArray& schlüssel);
} // namespace Updatepaket
