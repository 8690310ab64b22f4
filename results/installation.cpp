#include "results/installation.h"

#include "core/mainfrm.h"
#include "core/modulfenster.h"
#include "results/ergebnisfrm.h"

void installiereErgebnisse(TMainFRM&)
{
    Modulfenster::registriere(Modulfenster::Ergebnisse, [](TMainFRM& m) -> QWidget* { return new TErgebnisFRM(m); });
}
