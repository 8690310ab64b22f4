// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/skinliste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

// Q_INIT_RESOURCE cannot be used inside a namespace, so the registration of the "skins" resource
// sits in this file-level function.
static void initSkins()
{
    Q_INIT_RESOURCE(skins);
}

namespace Skins {
namespace {
QString ohneEndung(QString name)
{
    // The extension test ignores case, so "Dunkel.ASZ" gives "Dunkel"; a name without the
    // extension comes back unchanged.
    if (name.endsWith(QLatin1String(".asz"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString eingebauteVorlage()
{
    initSkins();
    QFile f(QStringLiteral(":/skins/internal.qss"));
    // An unreadable resource yields an empty sheet instead of an error.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

QStringList menüNamen(const QString& ordner)
{
    QStringList namen;
    // No sorting here, because the list is sorted below without regard to case.
    const QFileInfoList dateien = QDir(ordner).entryInfoList({QStringLiteral("*.asz")}, QDir::Files | QDir::Readable, QDir::NoSort);
    for (const QFileInfo& f : dateien)
        namen << f.fileName().chopped(4);
    std::sort(namen.begin(), namen.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return namen;
}

QString nameAusMenü(const QString& beschriftung)
{
    QString name = beschriftung;
    // Drops the menu's accelerator marks, e.g. "&Dunkel" gives "Dunkel.asz".
    name.remove(QLatin1Char('&'));
    return name + QStringLiteral(".asz");
}

QString stilvorlage(const QString& name, const QString& ordner)
{
    const QString gesucht = ohneEndung(name);
    // An empty name, or "internal" in any case, never looks at the folder.
    if (gesucht.isEmpty() || gesucht.compare(eingebaut, Qt::CaseInsensitive) == 0)
        return eingebauteVorlage();
    const QFileInfoList dateien = QDir(ordner).entryInfoList({QStringLiteral("*.asz")}, QDir::Files | QDir::Readable);
    for (const QFileInfo& f : dateien) {
        QString kandidat = f.fileName().chopped(4);
        // The first test compares the file name as it stands; only if that fails is every "&"
        // removed from it, so "Dun&kel.asz" matches "Dunkel".
        if (kandidat.compare(gesucht, Qt::CaseInsensitive) == 0 ||
            kandidat.remove(QLatin1Char('&')).compare(gesucht, Qt::CaseInsensitive) == 0) {
            QFile datei(f.filePath());
            // A matching file that cannot be opened does not end the search: a later file may
            // still match and be read.
            if (datei.open(QIODevice::ReadOnly))
                return QString::fromUtf8(datei.readAll());
        }
    }
    // With no readable match, the built-in sheet is returned.
    return eingebauteVorlage();
}
} // namespace Skins
