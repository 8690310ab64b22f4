// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Converts a tournament file of the older format ("*.TM3") into a new tournament file.
// The old file is opened read-only and never changed. The new file is written from the
// empty tournament template and filled in one transaction: the header from the old one
// (one course, club mode and "Import" set), every archer with his ID kept, course 1, the
// old group as day-1 group, attendance flags from AnwTage, "Gedruckt1/2" set.
// On failure the new file is removed again and fehler holds a German reason.
bool konvertiereAltesTurnier(const QString& altPfad, const QString& neuPfad, QString* fehler = nullptr);

// The name proposed for the new file: the old name with ".tm4".
QString vorschlagNeueDatei(const QString& altPfad);
