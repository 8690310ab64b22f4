// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program keeps its files on this system.
namespace Pfade {
// Settings folder "<config>/3D-Vendrel/" with trailing slash (EinstellungsOrdner).
QString einstellungsOrdner();
// "<config>/3D-Vendrel/Einstellungen.ini" (IniDatei).
QString iniDatei();
// Archer pool "<config>/3D-Vendrel/3D-Vendrel.cfg".
QString poolDatei();
// The program's folder + "/Skins/" (SkinOrdner), see skinOrdnerVon().
QString skinOrdner();
// The skin folder of a program in programmOrdner: "Skins" beside it (build folder), else,
// when the program is installed as <prefix>/bin/vendrel, <prefix>/share/vendrel/Skins.
// With trailing slash.
QString skinOrdnerVon(const QString& programmOrdner);
// The temporary folder, with trailing slash.
QString tempOrdner();
} // namespace Pfade
