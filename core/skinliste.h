// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Skins are Qt style sheets: the built-in "internal" and the files "*.asz" of the
// program's skin folder.
namespace Skins {
inline const QString eingebaut = QStringLiteral("internal");

// Names for the skin menu: the "*.asz" files of the folder (plain visible files only),
// without the extension, sorted without regard to case. A missing folder gives none.
QStringList menüNamen(const QString& ordner);

// The skin name a menu entry selects: its caption without "&", followed by ".asz".
QString nameAusMenü(const QString& beschriftung);

// The style sheet for a skin name ("internal", "Dunkel", "Dunkel.asz", ...). A trailing
// ".asz" is dropped; a file matches when its name (also without "&") equals the name
// without regard to case. Unknown names give the built-in sheet.
QString stilvorlage(const QString& name, const QString& ordner);
} // namespace Skins
