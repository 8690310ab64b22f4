// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/installation.h"

#include "cards/schiesskartenfrm.h"
#include "desk/mainfrm.h"
#include "desk/modulfenster.h"

void installiereSchiesskarten(TMainFRM& main)
{
    Kartenformulare::von(main);
    Modulfenster::registriere(Modulfenster::Schießkarten, [](TMainFRM& m) -> QWidget* { return new TSchießkartenFRM(m); });
}
