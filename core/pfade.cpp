#include "core/pfade.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Pfade {
QString einstellungsOrdner()
{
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
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Skins/");
}

QString tempOrdner()
{
    return QDir::tempPath() + QLatin1Char('/');
}
} // namespace Pfade
