// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The look-and-feel themes the station carries (style sheets in its resources).
namespace Skins {
QStringList namen();
// The style sheet of a theme; empty for an unknown name.
QString styleSheet(const QString& name);
} // namespace Skins
