// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/telefonschreiber.h"

#include "core/datenbank.h"
#include "core/offenesturnier.h"
#include "web/eigeneverbindung.h"

#include <QPointer>

struct Telefonschreiber::Arbeiter : QObject
{
    // Off the desk's thread a store may wait a moment for the short read locks of the pages'
    // reader; a file held longer (a desk transaction, another program) still answers 503 at
    // once for a person.
    EigeneVerbindung verbindung{Datenbank::Modus::LesenSchreiben, OffenesTurnier::Wartezeit};
};

Telefonschreiber::Telefonschreiber(QObject* parent) : QObject(parent)
{
    m_arbeiter = new Arbeiter;
    m_arbeiter->moveToThread(&m_faden);
    m_faden.setObjectName(QStringLiteral("Telefoneingabe"));
    m_faden.start();
}

Telefonschreiber::~Telefonschreiber()
{
    // The connection is closed on its own thread, after a store in progress.
    Arbeiter* a = m_arbeiter;
    QMetaObject::invokeMethod(a, [a] { delete a; }, Qt::BlockingQueuedConnection);
    m_faden.quit();
    m_faden.wait();
}

void Telefonschreiber::reiche(const QString& pfad, const Erfassung::Kopf& kopf, const Zugang::Eintrag& zugang,
                              const Telefoneingabe::Eingabe& eingabe, Fertig fertig)
{
    Arbeiter* a = m_arbeiter;
    QPointer<Telefonschreiber> selbst(this);
    QMetaObject::invokeMethod(a, [a, selbst, pfad, kopf, zugang, eingabe, fertig = std::move(fertig)] {
        std::optional<Telefoneingabe::Antwort> antwort;
        try {
            if (Datenbank* db = a->verbindung.zu(pfad))
                antwort = Telefoneingabe::einreichen(*db, kopf, zugang, eingabe);
        } catch (const DatenbankFehler&) {
            antwort.reset(); // busy or failing file: nothing was stored
        }
        if (selbst)
            QMetaObject::invokeMethod(selbst, [fertig, antwort] { fertig(antwort); });
    });
}

void Telefonschreiber::schließen()
{
    Arbeiter* a = m_arbeiter;
    QMetaObject::invokeMethod(a, [a] { a->verbindung.schließen(); });
}
