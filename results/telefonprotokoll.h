// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class Datenbank;

// Phone submissions the file did not take: refused ones (wrong group, invalid values, a
// day's link gone, ...) and conflicting ones (points for the day were stored already and
// the phone sent other values). They are kept in the table "Telefonabweisung" so the
// results desk sees them beside the accepted entries of "Telefoneingabe", and can take a
// phone's values over for a conflict.
namespace Telefonprotokoll {

struct Abweisung
{
    qint64 nr = 0; // set when read back
    QDateTime zeit;
    int gruppe = 0;
    int tag = 0;
    qint64 schützeId = 0;
    QString name;
    QVector<int> werte;     // sent values, one per target in the order of the group's card
    qint64 gespeichert = 0; // points stored for the day when the phone sent (0: none)
    QString grund;          // what the phone was told ("Bereits erfasst: 348 — ...")
    QString adresse;        // the phone's network address
    bool konflikt = false;  // set by the log: stored points above 0 and other values sent
    QDateTime übernommen;   // when the desk took the phone's values over (invalid: not)

    qint64 summe() const;
};

// Logs one refused submission and returns its number. Decides `konflikt`: points stored
// above 0 and the sent values differ from what the file holds for them (the values logged
// for an accepted phone entry of that archer and day, else the stored total). A re-send of
// the very values that were accepted is no conflict. Runs in the caller's transaction when
// one is open; announcing the change is the caller's job, after its commit.
qint64 protokolliereAbgewiesen(Datenbank& db, const Abweisung& a);

// Newest first; empty without the table.
QVector<Abweisung> abgewiesene(Datenbank& db);

// "Telefonwert übernehmen": stores the phone's values of conflict nr for its archer and day
// as the calculator would (day points, kill and body hits replaced, total and rating
// recomputed) and notes the time in the log row, in one transaction. Returns false when the
// row is not an open conflict or the archer is gone; throws DatenbankFehler on a failed
// write (rolled back). `dauer` is the tournament's number of days.
bool übernehme(Datenbank& db, qint64 nr, int dauer, const QDateTime& jetzt = QDateTime::currentDateTime());

// One counter-signed group send as the file keeps it in "Gegenzeichnung" (written by the
// phones' group store, one row per send).
struct Gegenzeichnung
{
    QString einreichung; // the page's submission id
    QDateTime zeit;
    int gruppe = 0;
    int tag = 0;
    qint64 gegenzeichner = 0;
    QString name;                 // the counter-signer's name when the send was stored
    QVector<qint64> gespeichert;  // archers stored by the send
    QVector<qint64> nichtBeendet; // archers marked "nicht beendet"
    QString adresse;
    // Names of `gespeichert` and `nichtBeendet` as the file holds them now, in the same order;
    // "ID n" for an archer deleted since.
    QStringList gespeichertNamen = {};
    QStringList nichtBeendetNamen = {};
};

// Newest first; empty without the table. One read, the archers' names included.
QVector<Gegenzeichnung> gegenzeichnungen(Datenbank& db);

// "20, 18, 0, ..." for lists; every value, nothing cut.
QString werteText(const QVector<int>& werte);
} // namespace Telefonprotokoll
