// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/installation.h"

#include "core/pfade.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "publish/buchpdf.h"
#include "publish/schluesselbund.h"
#include "publish/veroeffentlichung.h"
#include "publish/veroeffentlichungfrm.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QPointer>
#include <QSet>

Veroeffentlichung& installiereVeröffentlichung(TMainFRM& main)
{
    // One store for the whole program run, shared by every call; the publisher keeps only a
    // pointer to it.
    static Schlüsselbund bund;
    // The publisher has the main window as parent, so it is deleted with it; that is why the
    // returned reference stays valid for as long as the window lives.
    auto* v = new Veroeffentlichung(main.ini(), Pfade::einstellungsOrdner() + QStringLiteral("bekannte_server"), &bund, ergebnisbuchPdf,
                                   &main);
    QObject::connect(&main, &TMainFRM::turnierGeoeffnet, v, [v](const QString& pfad) { v->turnierGeöffnet(pfad); });
    QObject::connect(&main, &TMainFRM::turnierWirdGeschlossen, v, [v] { v->turnierGeschlossen(); });
    // The signal only reports tournaments opened later, so one that is already open is handed over
    // here.
    if (main.turnierOffen())
        v->turnierGeöffnet(main.zustand.TurnierDatei);

    QObject::connect(v, &Veroeffentlichung::beendet, &main, [&main, v] {
        if (v->hatBericht())
            main.setzeStatus(v->letzterBericht().kurz());
    });
    // Without a secret store the password is asked once per program run.
    auto gefragt = std::make_shared<QSet<QString>>();
    // gefragt is shared by every copy of this lambda. A kennung goes into the set before the
    // dialog opens, so it is asked at most once per run, even when the user cancelled.
    QObject::connect(v, &Veroeffentlichung::passwortFehlt, &main, [&main, v, gefragt](const QString& kennung) {
        if (gefragt->contains(kennung))
            return;
        gefragt->insert(kennung);
        // Cancelling makes the function return an invalid QVariant, and in that case no password
        // is set.
        const QVariant antwort = Dialoge::auswahl(QStringLiteral("passwort"), [&main, kennung]() -> QVariant {
            bool ok = false;
            const QString p = QInputDialog::getText(&main, QStringLiteral("Ergebnisse veröffentlichen"),
                                                    QStringLiteral("Passwort für %1:").arg(kennung), QLineEdit::Password, {}, &ok);
            return ok ? QVariant(p) : QVariant();
        });
        if (antwort.isValid())
            v->setzePasswort(antwort.toString(), true);
    });

    // Without a menu named "Netzwerk" no entry is added, but the signal connections above still
    // work.
    if (auto* menü = main.findChild<QMenu*>(QStringLiteral("Netzwerk"))) {
        QAction* eintrag = menü->addAction(QStringLiteral("Ergebnisse veröffentlichen..."));
        eintrag->setObjectName(QStringLiteral("ErgebnisseVeroeffentlichen"));
        // The QPointer becomes null when the window deletes itself on close (WA_DeleteOnClose), so
        // the next trigger builds a fresh window; while one is open, it is raised instead.
        auto fenster = std::make_shared<QPointer<TVeroeffentlichungFRM>>();
        QObject::connect(eintrag, &QAction::triggered, v, [&main, v, fenster] {
            if (!*fenster) {
                *fenster = new TVeroeffentlichungFRM(*v, &main);
                (*fenster)->setAttribute(Qt::WA_DeleteOnClose);
            }
            (*fenster)->zeigeZiel();
            (*fenster)->show();
            (*fenster)->raise();
            (*fenster)->activateWindow();
        });
    }
    return *v;
}
