#include "evaluation/installation.h"

#include "core/modulfenster.h"
#include "evaluation/auswertungfrm.h"

void installiereAuswertung(TMainFRM&)
{
    Modulfenster::registriere(Modulfenster::Auswertung, [](TMainFRM& m) -> QWidget* { return new TAuswertungFRM(m); });
}
