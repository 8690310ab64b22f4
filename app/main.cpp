#include "cards/installation.h"
#include "core/anwendung.h"
#include "core/einzelinstanz.h"
#include "core/mainfrm.h"
#include "core/splashfrm.h"
#include "evaluation/installation.h"
#include "groups/installation.h"
#include "online/aktualisierung.h"
#include "registration/installation.h"
#include "results/installation.h"
#include "setup/installation.h"
#include "web/installation.h"

int main(int argc, char* argv[])
{
    VendrelAnwendung app(argc, argv);
    Doppelstart instanz(QStringLiteral("Vendrel"));
    if (!einzigeInstanz(instanz))
        return 1;

    auto* splash = new TSplashFRM;
    splash->show();
    splash->schritt(QStringLiteral("Initialize..."), 30);
    splash->schritt(QStringLiteral("Initialize..."), 60);
    splash->schritt(QStringLiteral("Initialize..."), 100);
    splash->schritt(QStringLiteral("Erzeuge Formulare..."), 100);

    TMainFRM main;

    // Subsystems: each registers its windows and connects its menu entries.
    installiereEinrichtung(main);
    installiereAnmeldung(main);
    installiereAktualisierung(main);
    installiereSchiesskarten(main);
    installiereErgebnisse(main);
    installiereAuswertung(main);
    installiereGruppen(main);
    installiereNetz(main);
    main.show();
    return app.exec();
}
