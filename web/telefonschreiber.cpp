// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/telefonschreiber.h"

#include "core/datenbank.h"
#include "core/offenesturnier.h"
#include "web/eigeneverbindung.h"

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
    QMetaObject::invokeMethod(
        a, [a] { delete a; }, Qt::BlockingQueuedConnection);
    m_faden.quit();
    m_faden.wait();
}

template <class Ergebnis>
void Telefonschreiber::stelle(const QString& pfad, std::function<Ergebnis(Datenbank&)> arbeit,
                              std::function<void(std::optional<Ergebnis>)> fertig)
{
    Arbeiter* a = m_arbeiter;
    QPointer<Telefonschreiber> selbst(this);
    QMetaObject::invokeMethod(a, [a, selbst, pfad, arbeit = std::move(arbeit), fertig = std::move(fertig)] {
        std::optional<Ergebnis> ergebnis;
        try {
            if (Datenbank* db = a->verbindung.zu(pfad))
                ergebnis = arbeit(*db);
        } catch (const DatenbankFehler&) {
            ergebnis.reset(); // busy or failing file: nothing was stored
        }
        // The transaction has ended here, committed or rolled back.
        if (selbst)
            QMetaObject::invokeMethod(selbst, [fertig, ergebnis] { fertig(ergebnis); });
    });
}

void Telefonschreiber::reiche(const QString& pfad, const Erfassung::Kopf& kopf, const Zugang::Eintrag& zugang,
                              const Telefoneingabe::Eingabe& eingabe, Fertig fertig)
{
    stelle<Telefoneingabe::Antwort>(
        pfad, [kopf, zugang, eingabe](Datenbank& db) { return Telefoneingabe::einreichen(db, kopf, zugang, eingabe); }, std::move(fertig));
}

void Telefonschreiber::reicheGruppe(const QString& pfad, const Erfassung::Kopf& kopf, const Zugang::Eintrag& zugang,
                                    const Telefongruppe::Eingabe& eingabe, GruppeFertig fertig)
{
    stelle<Telefongruppe::Antwort>(
        pfad, [kopf, zugang, eingabe](Datenbank& db) { return Telefongruppe::einreichen(db, kopf, zugang, eingabe); }, std::move(fertig));
}

void Telefonschreiber::belege(const QString& pfad, const Zugang::Eintrag& zugang, const QString& gerät, int ziel, bool übernehmen,
                              BelegungFertig fertig)
{
    stelle<Telefonsitzung::Halter>(
        pfad,
        [zugang, gerät, ziel, übernehmen](Datenbank& db) {
            return Telefonsitzung::belege(db, zugang.gruppe, zugang.tag, gerät, ziel, übernehmen);
        },
        std::move(fertig));
}

void Telefonschreiber::schließen()
{
    Arbeiter* a = m_arbeiter;
    QMetaObject::invokeMethod(a, [a] { a->verbindung.schließen(); });
}
