// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "registration/csvimport.h"

#include <QString>

// The one German summary shown after a CSV import: lines read, archers added, lines that
// added nobody because the name was registered already, and where and why it stopped.
QString ImportZusammenfassung(const ImportErgebnis& e);
