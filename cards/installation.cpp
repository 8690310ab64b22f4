#include "cards/installation.h"

#include "cards/schiesskartenfrm.h"
#include "core/mainfrm.h"
#include "core/modulfenster.h"

void installiereSchiesskarten(TMainFRM& main)
{
    Kartenformulare::von(main);
    Modulfenster::registriere(Modulfenster::Schießkarten, [](TMainFRM& m) -> QWidget* { return new TSchießkartenFRM(m); });
}
