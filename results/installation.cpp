// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/installation.h"

#include "desk/mainfrm.h"
#include "desk/modulfenster.h"
#include "results/ergebnisfrm.h"

void installiereErgebnisse(TMainFRM&)
{
    // The window is not built here: the lambda creates a TErgebnisFRM for whichever main window it
    // is later handed.
    Modulfenster::registriere(Modulfenster::Ergebnisse, [](TMainFRM& m) -> QWidget* { return new TErgebnisFRM(m); });
}
