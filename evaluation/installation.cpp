// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/installation.h"

#include "desk/modulfenster.h"
#include "evaluation/auswertungfrm.h"

void installiereAuswertung(TMainFRM&)
{
    // Registers a factory rather than a window: each call of it builds a new TAuswertungFRM for
    // the main window it receives.
    Modulfenster::registriere(Modulfenster::Auswertung, [](TMainFRM& m) -> QWidget* { return new TAuswertungFRM(m); });
}
