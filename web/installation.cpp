// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/installation.h"

#include "core/offenesturnier.h"
#include "desk/mainfrm.h"
#include "web/erfassung.h"
#include "web/erfassungsrouten.h"
#include "web/ergebnisdienst.h"
#include "web/ergebnisnetz.h"
#include "web/ergebnisnetzfrm.h"
#include "web/zugang.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <memory>

ErgebnisNetz& installiereNetz(TMainFRM& main)
{
    auto* netz = new ErgebnisNetz([&main] { return main.turnierOffen() ? main.DBTurnier() : nullptr; },
                                  [&main] { return main.zustand.TurnierTag; }, main.ini(), &main);
    QObject::connect(&main, &TMainFRM::turnierGeoeffnet, netz, [netz](const QString& pfad) { netz->turnierGeöffnet(pfad); });
    QObject::connect(&main, &TMainFRM::turnierWirdGeschlossen, netz, [netz] { netz->turnierGeschlossen(); });
    // Every committed change, the phones' included: the pages' next snapshot is made now.
    QObject::connect(&main.offenesTurnier(), &OffenesTurnier::geaendert, netz, [netz] { netz->dienst().anstossen(); });
    // Phone entry: the groups' links are made the first time the server runs for a tournament.
    richteErfassung(netz->server(),
                    {[&main] { return main.turnierOffen() ? main.DBTurnier() : nullptr; }, [&main] { return main.zustand.QVXModus; },
                     [&main] { return main.zustand.AltImport; },
                     [&main](qint64 id) {
                         // The store was committed on the phones' own connection: the owner
                         // announces it like a change of the desk's.
                         Aenderung a = Aenderung::fürSchützen(Herkunft::Telefon, {id}, {});
                         a.tabellen.insert(QStringLiteral("Telefoneingabe"));
                         main.offenesTurnier().meldeAenderung(a);
                     },
                     [&main](qint64) {
                         // A refusal was logged, committed on the phones' connection: only
                         // the phone log changed.
                         Aenderung a;
                         a.herkunft = Herkunft::Telefon;
                         a.tabellen = {QStringLiteral("Telefonabweisung")};
                         main.offenesTurnier().meldeAenderung(a);
                     },
                     [&main](const QVector<qint64>& ids) {
                         // A group's scores, committed together: one announcement for all.
                         Aenderung a = Aenderung::fürSchützen(Herkunft::Telefon, {ids.begin(), ids.end()}, {});
                         a.tabellen.insert(QStringLiteral("Telefoneingabe"));
                         a.tabellen.insert(QStringLiteral("Gegenzeichnung"));
                         main.offenesTurnier().meldeAenderung(a);
                     }});
    QObject::connect(&netz->server(), &NetzServer::laeuftGeaendert, netz, [&main](bool läuft) {
        if (!läuft || !main.turnierOffen())
            return;
        const Erfassung::Kopf k = Erfassung::leseKopf(*main.DBTurnier(), main.zustand.QVXModus, main.zustand.AltImport);
        Zugang::sichere(*main.DBTurnier(), k.ziele.ZieleGes, k.ziele.Dauer);
    });
    // A taken port is said at once in the status bar, not only in the window; it goes when
    // a later try opened the port or the tournament closed. Queued: opening a tournament
    // clears the status bar after it announced the opening.
    auto meldung = std::make_shared<QString>();
    QObject::connect(
        netz, &ErgebnisNetz::zustandGeaendert, &main,
        [&main, netz, meldung] {
            if (netz->wartetAufPort()) {
                *meldung = QStringLiteral("Ergebnisse im Netz: Port %1 belegt").arg(netz->port());
                main.setzeStatus(*meldung);
            } else if (!meldung->isEmpty()) {
                if (main.status() == *meldung)
                    main.setzeStatus(QString());
                meldung->clear();
            }
        },
        Qt::QueuedConnection);
    if (main.turnierOffen())
        netz->turnierGeöffnet(main.zustand.TurnierDatei);

    if (auto* menü = main.findChild<QMenu*>(QStringLiteral("Netzwerk"))) {
        menü->addSeparator();
        QAction* eintrag = menü->addAction(QStringLiteral("Ergebnisse im Netz..."));
        eintrag->setObjectName(QStringLiteral("ErgebnisseImNetz"));
        auto fenster = std::make_shared<QPointer<TErgebnisNetzFRM>>();
        QObject::connect(eintrag, &QAction::triggered, netz, [&main, netz, fenster] {
            if (!*fenster) {
                *fenster = new TErgebnisNetzFRM(*netz, &main);
                (*fenster)->setAttribute(Qt::WA_DeleteOnClose);
            }
            (*fenster)->show();
            (*fenster)->raise();
            (*fenster)->activateWindow();
        });
    }
    return *netz;
}
