// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/pfade.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Pfade {
QString einstellungsOrdner()
{
    // The trailing slash lets callers append file names directly.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/3D-Vendrel/");
}

QString iniDatei()
{
    return einstellungsOrdner() + QStringLiteral("Einstellungen.ini");
}

QString poolDatei()
{
    return einstellungsOrdner() + QStringLiteral("3D-Vendrel.cfg");
}

QString skinOrdner()
{
    return skinOrdnerVon(QCoreApplication::applicationDirPath());
}

QString skinOrdnerVon(const QString& programmOrdner)
{
    const QString daneben = programmOrdner + QStringLiteral("/Skins/");
    // cleanPath resolves the "..". For example, /usr/bin becomes /usr/share/vendrel/Skins/.
    const QString installiert = QDir::cleanPath(programmOrdner + QStringLiteral("/../share/vendrel/Skins")) + QLatin1Char('/');
    // The folder beside the program wins whenever it exists. It is also returned when neither
    // folder exists.
    if (!QFileInfo(daneben).isDir() && QFileInfo(installiert).isDir())
        return installiert;
    return daneben;
}

QString tempOrdner()
{
    // A slash is appended so file names can follow directly.
    return QDir::tempPath() + QLatin1Char('/');
}
} // namespace Pfade
