// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/skins.h"

#include <QFile>

static void initSkins()
{
    // Registers the embedded resource so that ":/skins/..." paths can be found.
    Q_INIT_RESOURCE(kolventaskins);
}

namespace Skins {
QStringList namen()
{
    return {QStringLiteral("MyWood"), QStringLiteral("Mac Metal"), QStringLiteral("Kara Kum"), QStringLiteral("MyNeutral")};
}

QString styleSheet(const QString& name)
{
    // An unknown name is rejected before any lookup, so only the listed themes can be read.
    if (!namen().contains(name))
        return {};
    initSkins();
    QFile f(QStringLiteral(":/skins/") + name + QStringLiteral(".qss"));
    // A file that cannot be opened also gives an empty sheet, just like an unknown name.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}
} // namespace Skins
