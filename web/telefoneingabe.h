// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "web/erfassung.h"
#include "web/zugang.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

class Cursor;
class Datenbank;

// A day's score sent from a group's phone: checked against the calculator's values and the
// group's targets, stored like a calculator result at the results desk, and logged in the
// table "Telefoneingabe". The desk stays the authority: points already stored for that day
// are never overwritten from a phone.
//
// Each entry carries a submission id made by the phone page. The ids of stored entries are
// kept in the table "Telefoneinreichung", so an entry sent again (its answer was lost on
// the way) is answered "Gespeichert" again instead of "Bereits erfasst".
namespace Telefoneingabe {

struct Eingabe
{
    qint64 schützeId = 0;
    QVector<int> werte; // one value per target, in the order of the group's card
    QString adresse;    // the phone's network address, for the log
    QString einreichung = {}; // the page's id of this submission; empty from older pages
    QString gerät = {};  // the page's phone id (see Telefonsitzung); empty from older pages
};

// 8 to 64 characters A-Z, a-z, 0-9 and '-'.
bool istEinreichungsForm(QStringView text);

struct Antwort
{
    enum class Art { Gespeichert, BereitsErfasst, Fremd, Ungültig, AnderesTelefon };
    Art art = Art::Ungültig;
    qint64 punkte = 0; // stored now (Gespeichert) or before (BereitsErfasst)
    bool erneut = false; // Gespeichert by an earlier send of this submission: nothing written now
    int kill = 0;
    int körper = 0;
    QString meldung; // German, for the phone
    bool protokolliert = false; // a refusal committed to "Telefonabweisung": the caller announces it
};

// Stores the entry for the group and day of `zugang`, in one transaction with its log row,
// on `db`, which must be a connection of its own (never one inside a desk transaction).
// Every check is made before anything is written; a refusal writes only its row of
// "Telefonabweisung" (see Telefonprotokoll), committed before the answer. An archer
// outside that group and day is refused (Fremd); so is an archer whose points for the day
// are above 0 already (BereitsErfasst, the stored value in punkte), unless they were stored
// by this very submission (Gespeichert again), and so is a phone that no longer holds the
// group because another took it over (AnderesTelefon). Gespeichert is returned only after the
// commit returned; a busy or failing file throws DatenbankFehler and nothing is stored.
Antwort einreichen(Datenbank& db, const Erfassung::Kopf& k, const Zugang::Eintrag& zugang, const Eingabe& e,
                   const QDateTime& jetzt = QDateTime::currentDateTime());

// "Bereits erfasst: 312 — Korrekturen am Auswertungstisch"
QString bereitsErfasst(qint64 punkte);

// The steps of a store, shared with the group's store (Telefongruppe).
Antwort ungültig(const QString& meldung);
Antwort fremd();                     // "Dieser Schütze gehört nicht zu dieser Gruppe."
Antwort schonErfasst(qint64 punkte); // BereitsErfasst with the stored points
// Every value one of the pad's, and one per target; else the refusal.
std::optional<Antwort> prüfeWerte(const Erfassung::Kopf& k, const QVector<Erfassung::Ziel>& ziele, const QVector<int>& werte);
// Logs a refusal for the desk's phone list in the caller's transaction and marks `a` as logged.
void protokolliereAbweisung(Datenbank& db, const Zugang::Eintrag& zugang, const Eingabe& e, const QString& name, qint64 gespeichert,
                            Antwort& a, const QDateTime& jetzt);
// Opens `s` on the archer `id` with the desk's before-post rule (total and rating).
void öffneSchütze(Cursor& s, qint64 id, int dauer);
// The archer under `s` shoots on the link's day in the link's group.
bool inGruppe(Cursor& s, const Erfassung::Kopf& k, const Zugang::Eintrag& zugang);
// Inside the caller's transaction: the day's points, kill and body hits of the archer under
// `s` as the calculator adds up e.werte, the log row, and (with a submission id) its row of
// "Telefoneinreichung". The answer holds only once the caller's commit returned.
Antwort schreibe(Datenbank& db, Cursor& s, const Zugang::Eintrag& zugang, const Eingabe& e, const QDateTime& jetzt);

// One accepted entry as the log keeps it.
struct Protokollzeile
{
    qint64 nr = 0;
    QDateTime zeit;
    int gruppe = 0;
    int tag = 0;
    qint64 schützeId = 0;
    QString name;
    qint64 punkte = 0;
    int kill = 0;
    int körper = 0;
    QString werte; // the target values, comma-separated
    QString adresse;
};
// Newest first; empty without the table.
QVector<Protokollzeile> protokoll(Datenbank& db);
} // namespace Telefoneingabe
