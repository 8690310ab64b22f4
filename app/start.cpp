// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start.h"

#include "cards/installation.h"
#include "desk/mainfrm.h"
#include "desk/splashfrm.h"
#include "evaluation/installation.h"
#include "groups/installation.h"
#include "online/aktualisierung.h"
#include "publish/installation.h"
#include "registration/installation.h"
#include "results/installation.h"
#include "setup/installation.h"
#include "web/installation.h"

std::unique_ptr<TMainFRM> starteHauptfenster()
{
    auto* splash = new TSplashFRM;
    splash->show();
    splash->schritt(QStringLiteral("Initialize..."), 30);
    splash->schritt(QStringLiteral("Initialize..."), 60);
    splash->schritt(QStringLiteral("Initialize..."), 100);
    splash->schritt(QStringLiteral("Erzeuge Formulare..."), 100);

    auto main = std::make_unique<TMainFRM>();

    // Subsystems: each registers its windows and connects its menu entries.
    installiereEinrichtung(*main);
    installiereAnmeldung(*main);
    installiereAktualisierung(*main);
    installiereSchiesskarten(*main);
    installiereErgebnisse(*main);
    installiereAuswertung(*main);
    installiereGruppen(*main);
    // The results server and the publishing each start a thread of their own, and neither
    // shows in the first picture: they follow it.
    main->nachErstemBild(main.get(), [m = main.get()] {
        installiereNetz(*m);
        installiereVeröffentlichung(*m);
    });
    main->show();
    return main;
}
