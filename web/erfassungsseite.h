// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "web/erfassung.h"
#include "web/telefoneingabe.h"
#include "web/telefongruppe.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The phone page of a group and what goes over the wire with it: the page (HTML with its
// data as JSON; the script builds every name with textContent, so nothing in a name is
// read as markup), the posted entry and the answer.
namespace Erfassungsseite {

inline constexpr qsizetype HöchsteLänge = 16 * 1024; // largest body a phone may post

QByteArray seite(const Erfassung::Bogen& bogen, const QString& turnier);

// The data block of the page (also what the tests read back).
QByteArray daten(const Erfassung::Bogen& bogen, const QString& turnier);

// {"id": 12, "werte": [20, 18, ...], "einreichung": "<the page's submission id>"} (the id
// may be missing); nullopt with a German reason for anything else, numbers out of range
// (1e300) included.
std::optional<Telefoneingabe::Eingabe> leseEingabe(const QByteArray& body, QString* fehler = nullptr);

// The answer as JSON and its HTTP status: 200 stored, 409 already stored, 403 another
// group's archer, 422 values the calculator does not know.
// 423 another phone holds the group now.
QByteArray antwort(const Telefoneingabe::Antwort& a);
int status(const Telefoneingabe::Antwort& a);
QByteArray fehlerAntwort(const QString& meldung);

// The whole group at once, after the review:
// {"aktion": "absenden", "einreichung": "<id>", "geraet": "<phone id>", "gegenzeichner": 7,
//  "schuetzen": [{"id": 1, "werte": [...]}, {"id": 7, "nichtBeendet": true}, ...]}
bool istGruppe(const QByteArray& body);
std::optional<Telefongruppe::Eingabe> leseGruppe(const QByteArray& body, QString* fehler = nullptr);
// {"ok": true, "meldung": "Gespeichert: 3 Schützen", "schuetzen": [{"id": 1, "art": "gespeichert",
// "punkte": 312, "kill": 4, "koerper": 9, "meldung": ...}, ...]}; art is "gespeichert",
// "bereits" or "nichtBeendet". The status as for one archer.
QByteArray gruppenAntwort(const Telefongruppe::Antwort& a);
int status(const Telefongruppe::Antwort& a);

// {"aktion": "belegen", "geraet": "<phone id>", "ziel": 12, "uebernehmen": false}: the page
// claims its group when opened, notes the target it reached, or takes the group over.
struct Belegung
{
    QString gerät;
    int ziel = 0;
    bool übernehmen = false;
};
bool istBelegung(const QByteArray& body);
std::optional<Belegung> leseBelegung(const QByteArray& body);
} // namespace Erfassungsseite
