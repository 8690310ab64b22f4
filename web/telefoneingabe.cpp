// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/telefoneingabe.h"

#include "core/cursor.h"
#include "core/datenbank.h"
#include "results/punkterechner.h"
#include "results/telefonprotokoll.h"
#include "web/telefonsitzung.h"
#include "results/wertung.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace Telefoneingabe {
namespace {
// Timestamp layout written to both tables and parsed back by protokoll; its 19 characters fill the
// VARCHAR(19) columns exactly.
const QString Zeitformat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Creates the log of stored phone entries on first use; IF NOT EXISTS makes every later call a
// no-op, so schreibe can call it before each insert.
void legeProtokollAn(Datenbank& db)
{
    db.ausführen(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Telefoneingabe\" (\"Nr\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "\"Zeit\" VARCHAR(19), \"Gruppe\" BYTE, \"Tag\" BYTE, \"SchützeID\" INTEGER, \"Name\" VARCHAR(100), "
                                "\"Punkte\" INTEGER, \"Kill\" INTEGER, \"Körper\" INTEGER, \"Werte\" TEXT, \"Adresse\" VARCHAR(45))"));
}

// Creates the table of submission ids on first use; with Kennung as primary key, a second insert
// with the same id fails instead of storing a duplicate.
void legeEinreichungenAn(Datenbank& db)
{
    db.ausführen(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Telefoneinreichung\" (\"Kennung\" VARCHAR(64) PRIMARY KEY, "
                                "\"SchützeID\" INTEGER, \"Tag\" BYTE, \"Punkte\" INTEGER, \"Kill\" INTEGER, \"Körper\" INTEGER, "
                                "\"Zeit\" VARCHAR(19))"));
}

// The values stored under a submission id, read back by früher to answer a repeated submission.
struct Frühere
{
    qint64 schützeId = 0;
    int tag = 0;
    qint64 punkte = 0;
    int kill = 0, körper = 0;
};

// The stored entry of a submission id, if it was stored before.
std::optional<Frühere> früher(Datenbank& db, const QString& kennung)
{
    if (kennung.isEmpty())
        return std::nullopt;
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    // The table exists only after the first stored submission; checking sqlite_master first turns
    // a missing table into "not found" instead of a failed query. A failing read here is reported
    // as a busy file.
    if (!q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'Telefoneinreichung'")))
        throw DatenbankFehler(QStringLiteral("Die Datei ist gerade belegt."));
    if (!q.next())
        return std::nullopt;
    // Releases the first statement before the same query object is prepared again.
    q.finish();
    q.prepare(QStringLiteral("SELECT \"SchützeID\", \"Tag\", \"Punkte\", \"Kill\", \"Körper\" FROM \"Telefoneinreichung\" "
                             "WHERE \"Kennung\" = ?"));
    q.addBindValue(kennung);
    if (!q.exec())
        throw DatenbankFehler(QStringLiteral("Die Datei ist gerade belegt."));
    if (!q.next())
        return std::nullopt;
    return Frühere{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toLongLong(), q.value(3).toInt(), q.value(4).toInt()};
}

// Builds the answer for stored values; used both for a fresh write and, marked erneut, for a
// resent submission.
Antwort gespeichert(qint64 punkte, int kill, int körper)
{
    Antwort a;
    a.art = Antwort::Art::Gespeichert;
    a.punkte = punkte;
    a.kill = kill;
    a.körper = körper;
    a.meldung = QStringLiteral("Gespeichert: %1 Punkte").arg(punkte);
    return a;
}

} // namespace

QString bereitsErfasst(qint64 punkte)
{
    return QStringLiteral("Bereits erfasst: %1 — Korrekturen am Auswertungstisch").arg(punkte);
}

Antwort ungültig(const QString& text)
{
    Antwort a;
    a.art = Antwort::Art::Ungültig;
    a.meldung = text;
    return a;
}

Antwort fremd()
{
    Antwort a;
    a.art = Antwort::Art::Fremd;
    a.meldung = QStringLiteral("Dieser Schütze gehört nicht zu dieser Gruppe.");
    return a;
}

Antwort schonErfasst(qint64 punkte)
{
    Antwort a;
    a.art = Antwort::Art::BereitsErfasst;
    a.punkte = punkte;
    a.meldung = bereitsErfasst(punkte);
    return a;
}

// A submission id must be 8 to 64 ASCII letters, digits or hyphens, 64 being the width of the
// Kennung column: 'a1b2-c3d4' passes, a 7-character id or one with '_' fails.
bool istEinreichungsForm(QStringView text)
{
    if (text.size() < 8 || text.size() > 64)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-');
    });
}

namespace {
// Names a target in error messages; a second-round target gets a suffix, e.g. 5 in round 2 becomes
// '5 (2. Runde)'.
QString zielText(const Erfassung::Ziel& z)
{
    return z.runde == 2 ? QString::number(z.nummer) + QStringLiteral(" (2. Runde)") : QString::number(z.nummer);
}
} // namespace

// Returns a refusal for the first problem found, or nothing when all is well: the count must equal
// the group's targets and each value must be one of the values padWerte allows.
std::optional<Antwort> prüfeWerte(const Erfassung::Kopf& k, const QVector<Erfassung::Ziel>& ziele, const QVector<int>& werte)
{
    if (werte.size() != ziele.size())
        return ungültig(QStringLiteral("Es werden %1 Werte erwartet, gesendet wurden %2.").arg(ziele.size()).arg(werte.size()));
    const QVector<int> erlaubt = Erfassung::padWerte(k);
    for (int i = 0; i < werte.size(); ++i)
        if (!erlaubt.contains(werte[i]))
            return ungültig(QStringLiteral("Ungültiger Wert %1 bei Ziel %2.").arg(werte[i]).arg(zielText(ziele[i])));
    return std::nullopt;
}

// Writes a refused entry to the phone log and marks the answer as logged; gespeichert carries the
// points already on file, 0 when there are none.
void protokolliereAbweisung(Datenbank& db, const Zugang::Eintrag& zugang, const Eingabe& e, const QString& name, qint64 gespeichert,
                            Antwort& a, const QDateTime& jetzt)
{
    Telefonprotokoll::Abweisung x;
    x.zeit = jetzt;
    x.gruppe = zugang.gruppe;
    x.tag = zugang.tag;
    x.schützeId = e.schützeId;
    x.name = name;
    if (x.name.isEmpty() && e.schützeId > 0) // the desk's list names the archer when there is one
        db.liesZeilen(QStringLiteral("SELECT \"Name\" FROM \"Schütze\" WHERE \"ID\" = ?"), {e.schützeId},
                      [&x](const Zeilenleser::Zeile& z) { x.name = z.wert(0).toString(); });
    x.werte = e.werte;
    x.gespeichert = gespeichert;
    x.grund = a.meldung;
    x.adresse = e.adresse;
    Telefonprotokoll::protokolliereAbgewiesen(db, x);
    a.protokolliert = true;
}
// True only when the archer row exists, takes part on the session's day, and that day's group,
// worked out from the day-1 group, the group and the day, equals the session's group.
bool inGruppe(Cursor& s, const Erfassung::Kopf& k, const Zugang::Eintrag& zugang)
{
    return !s.istLeer() && Erfassung::nimmtTeil(int(s.zahl(QStringLiteral("AnwTage"))), zugang.tag) &&
           Erfassung::tagesGruppe(int(s.zahl(QStringLiteral("GruppeTag1"))), int(s.zahl(QStringLiteral("Gruppe"))), zugang.tag,
                                  k.ziele) == zugang.gruppe;
}

// Opens the cursor on the single archer row; the save hook is set before opening, so
// ergebnisVorSpeichern runs with the event length on every save through this cursor.
void öffneSchütze(Cursor& s, qint64 id, int dauer)
{
    s.reaktionen.vorSpeichern = [dauer](Cursor& c) { ergebnisVorSpeichern(c, dauer); };
    s.setzeFilter(QStringLiteral("\"ID\" = ?"), {id});
    s.setzeGefiltert(true);
    s.öffnen();
}

Antwort schreibe(Datenbank& db, Cursor& s, const Zugang::Eintrag& zugang, const Eingabe& e, const QDateTime& jetzt)
{
    // The calculator adds the values up and counts kill and body hits, as at the desk.
    Punkterechner rechner;
    rechner.neu();
    for (int v : e.werte)
        rechner.punkt(v);
    rechner.übernehmen();
    const Rechnerwerte w = rechner.schließen();

    // The points go to the field punkteFeld gives for the session's day; Kill and Körper each have
    // one field.
    const QString feld = Erfassung::punkteFeld(zugang.tag);
    s.bearbeiten();
    s.setze(feld, w.RechnerPunkte);
    s.setze(QStringLiteral("Kill"), w.RechnerKill);
    s.setze(QStringLiteral("Körper"), w.RechnerKoerper);
    s.speichern();

    QStringList werte;
    for (int v : e.werte)
        werte << QString::number(v);
    // The log keeps the raw values comma-joined, e.g. 10,8,0,5, beside the computed totals; the
    // address is cut to 45 characters to fit its column.
    legeProtokollAn(db);
    db.ausführen(
        QStringLiteral("INSERT INTO \"Telefoneingabe\" (\"Zeit\", \"Gruppe\", \"Tag\", \"SchützeID\", \"Name\", \"Punkte\", \"Kill\", "
                       "\"Körper\", \"Werte\", \"Adresse\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {jetzt.toString(Zeitformat), zugang.gruppe, zugang.tag, e.schützeId, s.text(QStringLiteral("Name")), w.RechnerPunkte, w.RechnerKill,
         w.RechnerKoerper, werte.join(QLatin1Char(',')), e.adresse.left(45)});
    // Without an id nothing is recorded for repeats, so a resent entry without one is caught only
    // by the points check in einreichen.
    if (!e.einreichung.isEmpty()) {
        legeEinreichungenAn(db);
        db.ausführen(QStringLiteral("INSERT INTO \"Telefoneinreichung\" (\"Kennung\", \"SchützeID\", \"Tag\", \"Punkte\", \"Kill\", "
                                    "\"Körper\", \"Zeit\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {e.einreichung, e.schützeId, zugang.tag, w.RechnerPunkte, w.RechnerKill, w.RechnerKoerper, jetzt.toString(Zeitformat)});
    }
    return gespeichert(w.RechnerPunkte, w.RechnerKill, w.RechnerKoerper);
}

// Checks run in this order: values and id form first, then, inside one transaction, an earlier
// submission with the same id, the phone holding the group, group membership and points already on
// file; the values are written only when all of them pass.
Antwort einreichen(Datenbank& db, const Erfassung::Kopf& k, const Zugang::Eintrag& zugang, const Eingabe& e, const QDateTime& jetzt)
{
    const QVector<Erfassung::Ziel> ziele = Erfassung::zieleDerGruppe(k, zugang.gruppe);
    std::optional<Antwort> fehler = prüfeWerte(k, ziele, e.werte);
    if (!fehler && !e.einreichung.isEmpty() && !istEinreichungsForm(e.einreichung))
        fehler = ungültig(QStringLiteral("Die Eingabe ist nicht lesbar."));
    // Refusals found before the main transaction are still logged, each in a short transaction of
    // its own.
    if (fehler) {
        Transaktion tx(db);
        protokolliereAbweisung(db, zugang, e, QString(), 0, *fehler, jetzt);
        tx.bestätigen();
        return *fehler;
    }

    // The checks read inside the transaction: from the first read on, no other connection
    // can commit until this one ends, so what was checked is what is written over.
    Transaktion tx(db);
    // A known id with another archer or day is refused as unreadable; with the same archer and day
    // the stored values are answered again, marked erneut, and nothing is written or logged, since
    // the transaction ends without bestätigen.
    if (auto frühere = früher(db, e.einreichung)) {
        if (frühere->schützeId != e.schützeId || frühere->tag != zugang.tag) {
            Antwort a = ungültig(QStringLiteral("Die Eingabe ist nicht lesbar."));
            protokolliereAbweisung(db, zugang, e, QString(), 0, a, jetzt);
            tx.bestätigen();
            return a;
        }
        Antwort a = gespeichert(frühere->punkte, frühere->kill, frühere->körper);
        a.erneut = true;
        return a;
    }
    // Another phone took the group over: this one's values stay on it, nothing is stored.
    if (const Telefonsitzung::Halter h = Telefonsitzung::prüfe(db, zugang.gruppe, zugang.tag, e.gerät); !h.frei) {
        Antwort a;
        a.art = Antwort::Art::AnderesTelefon;
        a.meldung = Telefonsitzung::belegtText(h);
        protokolliereAbweisung(db, zugang, e, QString(), 0, a, jetzt);
        tx.bestätigen();
        return a;
    }
    Cursor s(db, QStringLiteral("Schütze"));
    öffneSchütze(s, e.schützeId, k.ziele.Dauer);
    if (!inGruppe(s, k, zugang)) {
        Antwort a = fremd();
        protokolliereAbweisung(db, zugang, e, s.istLeer() ? QString() : s.text(QStringLiteral("Name")), 0, a, jetzt);
        tx.bestätigen();
        return a;
    }
    // Any points above zero in the day's field count as already entered: with 87 on file the phone
    // is refused and told 87.
    if (const qint64 vorher = s.zahl(Erfassung::punkteFeld(zugang.tag)); vorher > 0) {
        Antwort a = schonErfasst(vorher);
        protokolliereAbweisung(db, zugang, e, s.text(QStringLiteral("Name")), a.punkte, a, jetzt);
        tx.bestätigen();
        return a;
    }
    const Antwort a = schreibe(db, s, zugang, e, jetzt);
    tx.bestätigen(); // throws when the commit failed: then nothing is answered as stored
    return a;
}

// Reads the whole phone log, newest first by Nr; an absent table gives an empty list rather than
// an error.
QVector<Protokollzeile> protokoll(Datenbank& db)
{
    QVector<Protokollzeile> zeilen;
    if (!db.sql().tables().contains(QStringLiteral("Telefoneingabe")))
        return zeilen;
    QSqlQuery q(db.sql());
    if (!q.exec(QStringLiteral("SELECT \"Nr\", \"Zeit\", \"Gruppe\", \"Tag\", \"SchützeID\", \"Name\", \"Punkte\", \"Kill\", \"Körper\", "
                               "\"Werte\", \"Adresse\" FROM \"Telefoneingabe\" ORDER BY \"Nr\" DESC")))
        throw DatenbankFehler(QStringLiteral("Die Eingaben vom Telefon können nicht gelesen werden."));
    while (q.next()) {
        Protokollzeile z;
        z.nr = q.value(0).toLongLong();
        z.zeit = QDateTime::fromString(q.value(1).toString(), Zeitformat);
        z.gruppe = q.value(2).toInt();
        z.tag = q.value(3).toInt();
        z.schützeId = q.value(4).toLongLong();
        z.name = q.value(5).toString();
        z.punkte = q.value(6).toLongLong();
        z.kill = q.value(7).toInt();
        z.körper = q.value(8).toInt();
        z.werte = q.value(9).toString();
        z.adresse = q.value(10).toString();
        zeilen.append(z);
    }
    return zeilen;
}
} // namespace Telefoneingabe
