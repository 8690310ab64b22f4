#include "groups/installation.h"

#include "core/mainfrm.h"
#include "core/modulfenster.h"
#include "groups/hauptfensterstation.h"
#include "groups/stationsclient.h"
#include "groups/tgruppenfrm.h"

#include <QAction>
#include <QPushButton>

void installiereGruppen(TMainFRM& main)
{
    Modulfenster::registriere(Modulfenster::Kolventa, [](TMainFRM& m) { return new TGruppenFRM(m); });

    auto* anbindung = new HauptfensterStation(main);
    StationsClient* client = &anbindung->client();
    main.setzeStationsLink(client);
    if (QAction* a = main.aktion(QStringLiteral("Netzwerk1")))
        QObject::connect(a, &QAction::triggered, client, [client] { client->Netzwerk1Click(); });
    if (QAction* a = main.aktion(QStringLiteral("Stoppen1")))
        QObject::connect(a, &QAction::triggered, client, [client] { client->Stoppen1Click(); });
    // Connected after the main window's own handler, so this runs once the file is closed.
    if (QPushButton* b = main.knopf(QStringLiteral("BT_TurnierClose")))
        QObject::connect(b, &QPushButton::clicked, anbindung, [anbindung] { anbindung->turnierGeschlossen(); });
}
