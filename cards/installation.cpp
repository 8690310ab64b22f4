// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/installation.h"

#include "cards/schiesskartenfrm.h"
#include "cards/tageswechsel.h"
#include "core/cursor.h"
#include "desk/mainfrm.h"
#include "desk/modulfenster.h"

void installiereSchiesskarten(TMainFRM& main)
{
    // Everyone who needs them asks Kartenformulare::von(), which builds what is missing.
    main.nachErstemBild(&main, [&main] { Kartenformulare::von(main); });
    Modulfenster::registriere(Modulfenster::Schießkarten, [](TMainFRM& m) -> QWidget* { return new TSchießkartenFRM(m); });
    // A new working day on two courses puts that day's groups in place, as the score-card
    // window's day switch does (moving them twice moves nothing).
    QObject::connect(&main, &TMainFRM::arbeitstagGeaendert, &main, [&main](int tag) {
        Cursor* t = main.Turnier();
        if (!main.turnierOffen() || !t || t->zahl(QStringLiteral("Parcours")) != 2)
            return;
        Cursor s(*main.DBTurnier(), QStringLiteral("Schütze"));
        s.öffnen();
        wechsleTag(s, tag, int(t->zahl(QStringLiteral("ZieleP1")))); // announced by the owner
    });
}
