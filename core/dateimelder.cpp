// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dateimelder.h"

Dateimelder& Dateimelder::instanz()
{
    // Made on the first call; every caller gets this one object, so its signal reaches every
    // listener.
    static Dateimelder melder;
    return melder;
}
