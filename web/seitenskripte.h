// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Style sheets and scripts of the results pages, carried in the program (no outside
// resources). The scripts build table rows with textContent only, so a name can never
// become markup.
QString ranglistenStil();
QString ranglistenSkript(); // expects STAND (the data's stand when the page was built)
QString anzeigeStil();
QString anzeigeSkript(); // expects TAKT (at most this many milliseconds per page)
QString gruppenStil();
QString gruppenSkript();
