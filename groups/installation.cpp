// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/installation.h"

#include "desk/mainfrm.h"
#include "desk/modulfenster.h"
#include "groups/hauptfensterstation.h"
#include "groups/stationsclient.h"
#include "groups/tgruppenfrm.h"

#include <QAction>

void installiereGruppen(TMainFRM& main)
{
    // The factory only registers how to build the group window; the window itself is created
    // later, on demand.
    Modulfenster::registriere(Modulfenster::Kolventa, [](TMainFRM& m) { return new TGruppenFRM(m); });

    // Parented to the main window, so the link object and its client live exactly as long as it
    // does.
    auto* anbindung = new HauptfensterStation(main);
    StationsClient* client = &anbindung->client();
    main.setzeStationsLink(client);
    if (QAction* a = main.aktion(QStringLiteral("Netzwerk1")))
        QObject::connect(a, &QAction::triggered, client, [client] { client->Netzwerk1Click(); });
    if (QAction* a = main.aktion(QStringLiteral("Stoppen1")))
        QObject::connect(a, &QAction::triggered, client, [client] { client->Stoppen1Click(); });
}
