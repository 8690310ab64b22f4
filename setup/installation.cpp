// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/installation.h"

#include "desk/modulfenster.h"
#include "setup/einstellungenfrm.h"
#include "setup/neuesturnierfrm.h"

// One factory is registered for each dialog kind. Each call builds a fresh dialog for the main
// window it is given, with no parent widget.
void installiereEinrichtung(TMainFRM&)
{
    Modulfenster::registriere(Modulfenster::NeuesTurnier, [](TMainFRM& m) { return new TNeuesTurnierFrm(m); });
    Modulfenster::registriere(Modulfenster::Einstellungen, [](TMainFRM& m) { return new TEinstellungenFRM(m); });
}
