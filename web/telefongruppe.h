// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "web/erfassung.h"
#include "web/telefoneingabe.h"
#include "web/zugang.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class Datenbank;

// A whole group's day sent from its phone at once, after the scorer went through the
// review and one archer of the group counter-signed it.
//
// Rules, as the scorer at the target expects them:
// - The submission is one transaction: every archer it stores, their log rows and the
//   counter-signature are committed together, or nothing is.
// - A page that sends what no scorer could have typed (an archer of another group, a value
//   the pad does not have, a counter-signer outside the group, an archer twice) is refused
//   as a whole: nothing is stored and the refusal is logged for the desk.
// - An archer whose points for the day are above 0 already (the desk typed them) is not
//   overwritten; that archer is answered "Bereits erfasst: n" and logged as a refusal for
//   the desk to see, and the rest of the group is stored.
// - An archer marked "nicht beendet" is not stored; the rest of the group is.
// - The same submission sent again (its answer was lost) writes nothing and answers as the
//   first send did, archer by archer.
// - A phone that lost the group to another one stores nothing (AnderesTelefon).
// The counter-signature goes into the table "Gegenzeichnung", one row per submission; the
// desk reads it back with Telefonprotokoll::gegenzeichnungen.
namespace Telefongruppe {

struct Schützenwerte
{
    qint64 id = 0;
    QVector<int> werte;        // one per target in the order of the group's card; empty when not finished
    bool nichtBeendet = false; // the archer gave up: nothing of him is stored
};

struct Eingabe
{
    QVector<Schützenwerte> schützen;
    qint64 gegenzeichner = 0; // the archer of the group who counter-signed
    QString einreichung;      // the page's submission id, 8 to 40 characters
    QString gerät = {};       // the page's phone id
    QString adresse = {};     // the phone's network address, for the log
};

// Longest submission id: the per-archer rows of "Telefoneinreichung" are keyed by it, a '-'
// and the archer id, in 64 characters.
inline constexpr int LängsteEinreichung = 40;

struct Einzeln
{
    enum class Art { Gespeichert, BereitsErfasst, NichtBeendet };
    qint64 id = 0;
    Art art = Art::NichtBeendet;
    qint64 punkte = 0; // stored now (Gespeichert) or before (BereitsErfasst)
    int kill = 0;
    int körper = 0;
    QString meldung;
};

struct Antwort
{
    // Gespeichert: committed (the archers' own outcome in `schützen`); otherwise the whole
    // submission was refused and nothing stored.
    using Art = Telefoneingabe::Antwort::Art;
    Art art = Art::Ungültig;
    QString meldung;
    QVector<Einzeln> schützen;            // in the order sent
    bool erneut = false;                  // answered from an earlier send: nothing written now
    bool protokolliert = false;           // a refusal row was committed to "Telefonabweisung"
    QVector<qint64> gespeicherte() const; // ids stored by this send
};

// Checks everything first, then stores in one transaction on `db`, a connection of the web
// side's own (never inside a desk transaction). Gespeichert is returned only after the commit
// returned; a busy or failing file throws DatenbankFehler and nothing is stored.
Antwort einreichen(Datenbank& db, const Erfassung::Kopf& k, const Zugang::Eintrag& zugang, const Eingabe& e,
                   const QDateTime& jetzt = QDateTime::currentDateTime());

} // namespace Telefongruppe
