// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/updatepaket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>

#include <openssl/evp.h>

#include <memory>

namespace Updatepaket {

std::optional<int> leseVersion(const QByteArray& antwort)
{
    bool ok = false;
    // The answer is trimmed, so "51\n" gives 51, while "5.1", an empty answer or a number too big
    // for int gives nothing.
    const int wert = QString::fromLatin1(antwort).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return wert;
}

QByteArray leseSchlüssel(const QString& base64)
{
    // With the abort flag any invalid character yields failure; a valid encoding must still decode
    // to exactly 32 bytes, or the result is empty.
    const auto ergebnis = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!ergebnis || ergebnis.decoded.size() != 32)
        return {};
    return ergebnis.decoded;
}

bool signaturGültig(const QByteArray& daten, const QByteArray& signatur, const QByteArray& schlüssel)
{
    // Wrong sizes are refused before OpenSSL is called; Ed25519 is verified in one shot, with no
    // digest given to the init call.
    if (schlüssel.size() != 32 || signatur.size() != 64)
        return false;
    // The unique_ptr deleters free the key and the context on every return path.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(schlüssel.constData()), 32),
        &EVP_PKEY_free);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // EVP_DigestVerify returns 1 only for a valid signature; 0 and negative error codes both give
    // false.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signatur.constData()), size_t(signatur.size()),
                            reinterpret_cast<const unsigned char*>(daten.constData()), size_t(daten.size())) == 1;
}

namespace {
// True for a name that stays inside the target folder.
bool sichererName(const QString& name)
{
    // Refuses empty names, names starting with a slash or backslash, and any colon, which catches
    // drive letters such as "C:setup.exe".
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;
    // Backslashes count as separators too, so "a\..\b" is caught; only segments that are exactly
    // ".." are refused, so "..a" passes.
    const QStringList teile = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString& t : teile)
        if (t == QLatin1String(".."))
            return false;
    return true;
}

bool istLink(const QuaZipFileInfo64& info)
{
    // Unix mode sits in the high 16 bits of the external attributes.
    const quint32 modus = info.externalAttr >> 16;
    // The mask keeps the file-type bits of the mode, which must equal the symbolic-link type;
    // entries without Unix attributes have zero high bits and pass.
    return (modus & 0170000) == 0120000;
}
} // namespace

Ergebnis entpacke(const QString& zipPfad, const QString& ziel, const std::function<void(int)>& fortschritt)
{
    Ergebnis e;
    QuaZip zip(zipPfad);
    if (!zip.open(QuaZip::mdUnzip)) {
        e.fehler = QStringLiteral("Das Updatepaket kann nicht geöffnet werden.");
        return e;
    }
    const QList<QuaZipFileInfo64> einträge = zip.getFileInfoList64();
    // Every entry is checked before anything is written, so one bad entry anywhere leaves the
    // target folder untouched.
    for (const QuaZipFileInfo64& info : einträge) {
        if (!sichererName(info.name) || istLink(info)) {
            e.fehler = QStringLiteral("Das Updatepaket enthält einen unzulässigen Eintrag: %1").arg(info.name);
            return e;
        }
    }
    const QDir zielOrdner(ziel);
    int n = 0;
    for (bool weiter = zip.goToFirstFile(); weiter; weiter = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        // n also counts directory entries, so the percentage reaches 100 at the last entry of the
        // archive.
        ++n;
        // Directory entries are skipped; the folders they name are created by mkpath when a file
        // inside them is written.
        if (name.endsWith(QLatin1Char('/')))
            continue;
        const QString pfad = QDir::cleanPath(zielOrdner.absoluteFilePath(name));
        // Checks the resolved path again; the appended slash keeps a sibling such as "ziel2" from
        // matching the prefix "ziel".
        if (!pfad.startsWith(QDir::cleanPath(zielOrdner.absolutePath()) + QLatin1Char('/'))) {
            e.fehler = QStringLiteral("Das Updatepaket enthält einen unzulässigen Eintrag: %1").arg(name);
            return e;
        }
        QuaZipFile datei(&zip);
        if (!datei.open(QIODevice::ReadOnly)) {
            e.fehler = QStringLiteral("Das Updatepaket ist beschädigt (%1).").arg(name);
            return e;
        }
        const QByteArray inhalt = datei.readAll();
        datei.close();
        // The error state after close also reports failures found while closing the entry, such as
        // a checksum mismatch.
        if (datei.getZipError() != UNZ_OK) {
            e.fehler = QStringLiteral("Das Updatepaket ist beschädigt (%1).").arg(name);
            return e;
        }
        QDir().mkpath(QFileInfo(pfad).path());
        QFile::remove(pfad); // a link planted earlier must not redirect the write
        // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves
        // no partial file under the final name.
        QSaveFile aus(pfad);
        if (!aus.open(QIODevice::WriteOnly) || aus.write(inhalt) != inhalt.size() || !aus.commit()) {
            e.fehler = QStringLiteral("\"%1\" kann nicht geschrieben werden.").arg(pfad);
            return e;
        }
        e.dateien << pfad;
        if (fortschritt)
            fortschritt(int(100 * n / std::max<qsizetype>(1, einträge.size())));
    }
    e.ok = true;
    return e;
}

Ergebnis prüfeInstaller(const QString& ordner, const QByteArray& schlüssel)
{
    Ergebnis e;
    const QDir dir(ordner);
    QFile installer(dir.filePath(Installer));
    QFile signatur(dir.filePath(Signatur));
    // The key is checked first, so without a valid key this error is reported even when the
    // installer is missing.
    if (schlüssel.size() != 32) {
        e.fehler = QStringLiteral("Für Updates ist kein gültiger Herausgeberschlüssel eingestellt.");
        return e;
    }
    if (!installer.open(QIODevice::ReadOnly)) {
        e.fehler = QStringLiteral("Das Updatepaket enthält kein Installationsprogramm.");
        return e;
    }
    if (!signatur.open(QIODevice::ReadOnly)) {
        e.fehler = QStringLiteral("Das Installationsprogramm ist nicht signiert.");
        return e;
    }
    // Both files are read whole; the signature must cover exactly the installer's bytes.
    if (!signaturGültig(installer.readAll(), signatur.readAll(), schlüssel)) {
        e.fehler = QStringLiteral("Die Signatur des Installationsprogramms ist ungültig.");
        return e;
    }
    installer.setPermissions(installer.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    e.ok = true;
    // The caller starts the program at this path, taken as the first entry of dateien.
    e.dateien << installer.fileName();
    return e;
}
} // namespace Updatepaket
