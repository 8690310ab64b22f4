// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "web/erfassung.h"
#include "web/telefoneingabe.h"
#include "web/telefongruppe.h"
#include "web/telefonsitzung.h"
#include "web/zugang.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>
#include <optional>

class Datenbank;

// Stores phones' scores on a thread of its own, through a read-write connection of that
// thread: the store's transaction, its checks and the commit with its wait for the disk
// never hold the desk's event loop. One store after the other, in the order they came, the
// archer's, the group's and a phone's claim of its group alike.
//
// Each `fertig` gets its answer on this object's thread once the commit returned, or nullopt
// when the file was busy or failed (nothing was stored): the caller answers the phone and
// announces the change only then, with no transaction of the store open anywhere.
class Telefonschreiber : public QObject
{
public:
    explicit Telefonschreiber(QObject* parent = nullptr);
    ~Telefonschreiber() override;

    // Telefoneingabe::einreichen on the file at `pfad`.
    using Fertig = std::function<void(std::optional<Telefoneingabe::Antwort>)>;
    void reiche(const QString& pfad, const Erfassung::Kopf& kopf, const Zugang::Eintrag& zugang, const Telefoneingabe::Eingabe& eingabe,
                Fertig fertig);
    // Telefongruppe::einreichen: the whole group in one transaction.
    using GruppeFertig = std::function<void(std::optional<Telefongruppe::Antwort>)>;
    void reicheGruppe(const QString& pfad, const Erfassung::Kopf& kopf, const Zugang::Eintrag& zugang,
                      const Telefongruppe::Eingabe& eingabe, GruppeFertig fertig);
    // Telefonsitzung::belege: the phone `gerät` claims its group (or notes the target it reached).
    using BelegungFertig = std::function<void(std::optional<Telefonsitzung::Halter>)>;
    void belege(const QString& pfad, const Zugang::Eintrag& zugang, const QString& gerät, int ziel, bool übernehmen, BelegungFertig fertig);
    // Closes the connection after the stores in flight (the server stopped).
    void schließen();

private:
    template <class Ergebnis>
    void stelle(const QString& pfad, std::function<Ergebnis(Datenbank&)> arbeit, std::function<void(std::optional<Ergebnis>)> fertig);

    struct Arbeiter;
    QThread m_faden;
    Arbeiter* m_arbeiter = nullptr;
};
