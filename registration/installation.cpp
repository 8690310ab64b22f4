// SPDX-License-Identifier: GPL-3.0-or-later
#include "registration/installation.h"

#include "desk/mainfrm.h"
#include "desk/modulfenster.h"
#include "registration/anmeldungfrm.h"
#include "registration/datenimport.h"
#include "registration/fensterhilfen.h"
#include "registration/historyfrm.h"

#include <QAction>

namespace {
// An action that cannot be found by name is skipped without a message. Each handler runs inside
// sicher.
template <typename F> void verbinde(TMainFRM& main, const char* name, F handler)
{
    if (QAction* a = main.aktion(QString::fromLatin1(name)))
        QObject::connect(a, &QAction::triggered, &main, [&main, handler] { sicher(&main, [&main, handler] { handler(main); }); });
}
} // namespace

void installiereAnmeldung(TMainFRM& main)
{
    // With no tournament open, the factory returns nullptr.
    Modulfenster::registriere(Modulfenster::Anmeldung,
                              [](TMainFRM& m) -> QWidget* { return m.turnierOffen() ? new TAnmeldungFRM(m) : nullptr; });
    // "History bearbeiten" builds it itself when asked for earlier.
    main.nachErstemBild(&main, [&main] {
        // After the first paint the editor is created once, unless one exists already;
        // HistoryBearbeitenClick finds it through findChild.
        if (!main.findChild<THistoryFRM*>())
            new THistoryFRM(main);
    });
    verbinde(main, "ImportDaten", ImportDatenClick);
    verbinde(main, "HistoryEdit", HistoryBearbeitenClick);
    verbinde(main, "AlleAnwesend", AlleAnwesendClick);
}
