#include "registration/installation.h"

#include "core/dialoge.h"
#include "core/mainfrm.h"
#include "core/modulfenster.h"
#include "registration/anmeldungfrm.h"
#include "registration/datenimport.h"
#include "registration/historyfrm.h"

#include <QAction>

namespace {
// Menu handlers end at a database error with its German message instead of letting it
// escape into the event loop.
template <typename F> void verbinde(TMainFRM& main, const char* name, F handler)
{
    QAction* a = main.aktion(QString::fromLatin1(name));
    if (!a)
        return;
    QObject::connect(a, &QAction::triggered, &main, [&main, handler] {
        try {
            handler(main);
        } catch (const DatenbankFehler& e) {
            Datenbank::alleZurückrollen();
            Dialoge::fehler(&main, e.meldung());
        }
    });
}
} // namespace

void installiereAnmeldung(TMainFRM& main)
{
    Modulfenster::registriere(Modulfenster::Anmeldung,
                              [](TMainFRM& m) -> QWidget* { return m.turnierOffen() ? new TAnmeldungFRM(m) : nullptr; });
    if (!main.findChild<THistoryFRM*>())
        new THistoryFRM(main);
    verbinde(main, "ImportDaten", ImportDatenClick);
    verbinde(main, "HistoryEdit", HistoryBearbeitenClick);
    verbinde(main, "AlleAnwesend", AlleAnwesendClick);
}
