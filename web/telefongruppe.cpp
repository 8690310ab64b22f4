// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/telefongruppe.h"

#include "core/cursor.h"
#include "core/datenbank.h"
#include "web/telefonsitzung.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace Telefongruppe {
namespace {
using Einzelantwort = Telefoneingabe::Antwort;
// Timestamps are written in this form; its 19 characters fit the "Zeit" column of
// "Gegenzeichnung".
const QString Zeitformat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString NichtBeendetText = QStringLiteral("Nicht beendet – nicht gespeichert");

// True as soon as sqlite_master returns one row for a table of that name; früher uses it so that
// no read touches "Gegenzeichnung" before the first stored submission has created it.
bool gibtTabelle(Datenbank& db, const QString& name)
{
    bool da = false;
    db.liesZeilen(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {name},
                  [&da](const Zeilenleser::Zeile&) { da = true; });
    return da;
}

// Joins ids for a column of "Gegenzeichnung": {12, 7} gives "12,7".
QString idListe(const QVector<qint64>& ids)
{
    QStringList teile;
    for (qint64 id : ids)
        teile << QString::number(id);
    return ids.isEmpty() ? QStringLiteral("") : teile.join(QLatin1Char(',')); // '' rather than NULL in the file
}

// Reverses idListe: "12,7" gives {12, 7}, and an empty text gives an empty list because empty
// parts are skipped.
QVector<qint64> leseIdListe(const QString& text)
{
    QVector<qint64> ids;
    for (const QString& t : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.append(t.toLongLong());
    return ids;
}

// The key of one archer's row of "Telefoneinreichung" within a group's submission.
QString einzelKennung(const QString& einreichung, qint64 id)
{
    // For example, submission "abcd1234" and archer 17 give "abcd1234-17". Each archer of one
    // group submission thus gets its own key, and wieZuvor can find that key again.
    return einreichung + QLatin1Char('-') + QString::number(id);
}

// Turns one archer of a group submission into a single entry, so the single-entry checks, writes
// and refusal log can be reused for that archer.
Telefoneingabe::Eingabe einzeln(const Eingabe& e, const Schützenwerte& s)
{
    return {s.id, s.werte, e.adresse, einzelKennung(e.einreichung, s.id), e.gerät};
}

// A refusal of the whole submission carries only its kind, message and logged flag; `schützen`
// stays empty and no points are passed on.
Antwort abgelehnt(const Einzelantwort& a)
{
    Antwort g;
    g.art = a.art;
    g.meldung = a.meldung;
    g.protokolliert = a.protokolliert;
    return g;
}

// Any kind other than Gespeichert becomes BereitsErfasst here.
Einzeln ausEinzelantwort(qint64 id, const Einzelantwort& a)
{
    Einzeln x;
    x.id = id;
    x.art = a.art == Einzelantwort::Art::Gespeichert ? Einzeln::Art::Gespeichert : Einzeln::Art::BereitsErfasst;
    x.punkte = a.punkte;
    x.kill = a.kill;
    x.körper = a.körper;
    x.meldung = a.meldung;
    return x;
}

Einzeln nichtBeendet(qint64 id)
{
    Einzeln x;
    x.id = id;
    x.art = Einzeln::Art::NichtBeendet;
    x.meldung = NichtBeendetText;
    return x;
}

// A refusal of the whole submission: logged once per archer whose values came with it (the
// desk sees what the phone held), or once for the archer it concerns.
Antwort lehneAb(Datenbank& db, const Zugang::Eintrag& zugang, const Eingabe& e, Einzelantwort a, const QDateTime& jetzt,
                std::optional<qint64> nurFür = std::nullopt)
{
    // With `nurFür`, only that archer's row is logged, and the loop stops there. Without it, one
    // row is logged for each archer not marked nicht beendet. `a` is taken by copy, so the logged
    // flag set by protokolliereAbweisung reaches the answer through abgelehnt.
    bool einer = false;
    for (const Schützenwerte& s : e.schützen) {
        if (nurFür ? s.id != *nurFür : s.nichtBeendet)
            continue;
        Telefoneingabe::protokolliereAbweisung(db, zugang, einzeln(e, s), QString(), 0, a, jetzt);
        einer = true;
        if (nurFür)
            break;
    }
    if (!einer) // only archers marked "nicht beendet": the desk still learns of the refusal
        Telefoneingabe::protokolliereAbweisung(db, zugang, {0, {}, e.adresse}, QString(), 0, a, jetzt);
    return abgelehnt(a);
}

// Checks that need no file: the submission's form and every finished archer's values.
std::optional<std::pair<Einzelantwort, std::optional<qint64>>> formFehler(const Erfassung::Kopf& k, const Zugang::Eintrag& zugang,
                                                                          const Eingabe& e)
{
    // An empty group, an id of the wrong form or longer than 40 characters, or a missing
    // counter-signer makes the whole submission unreadable. nullopt as the second part then logs
    // every finished archer.
    const auto unlesbar = Telefoneingabe::ungültig(QStringLiteral("Die Eingabe ist nicht lesbar."));
    if (e.schützen.isEmpty() || !Telefoneingabe::istEinreichungsForm(e.einreichung) || e.einreichung.size() > LängsteEinreichung ||
        e.gegenzeichner <= 0)
        return std::pair(unlesbar, std::nullopt);
    QSet<qint64> ids;
    const QVector<Erfassung::Ziel> ziele = Erfassung::zieleDerGruppe(k, zugang.gruppe);
    for (const Schützenwerte& s : e.schützen) {
        // An archer sent twice makes the submission unreadable, even if the second copy is marked
        // nicht beendet.
        if (ids.contains(s.id))
            return std::pair(unlesbar, std::nullopt);
        ids.insert(s.id);
        if (s.nichtBeendet)
            continue;
        // The first finished archer with a bad value decides the refusal. Only that archer's id is
        // returned, so only that archer is logged.
        if (auto f = Telefoneingabe::prüfeWerte(k, ziele, s.werte))
            return std::pair(*f, std::optional<qint64>(s.id));
    }
    return std::nullopt;
}

struct Früher
{
    int gruppe = 0, tag = 0;
    QVector<qint64> gespeichert, nichtBeendet;
};

std::optional<Früher> früher(Datenbank& db, const QString& einreichung)
{
    // Without the table, no submission has ever been stored, so there can be no earlier send.
    if (!gibtTabelle(db, QStringLiteral("Gegenzeichnung")))
        return std::nullopt;
    std::optional<Früher> f;
    db.liesZeilen(
        QStringLiteral("SELECT \"Gruppe\", \"Tag\", \"Gespeichert\", \"NichtBeendet\" FROM \"Gegenzeichnung\" WHERE \"Kennung\" = ?"),
        {einreichung}, [&f](const Zeilenleser::Zeile& z) {
            // "Kennung" is the primary key, so at most one row matches.
            f = Früher{z.wert(0).toInt(), z.wert(1).toInt(), leseIdListe(z.wert(2).toString()), leseIdListe(z.wert(3).toString())};
        });
    return f;
}

// Counts only Gespeichert archers. For example, 3 gives "Gespeichert: 3 Schützen"; BereitsErfasst
// and NichtBeendet archers are not counted.
QString gesamtMeldung(const QVector<Einzeln>& schützen)
{
    int gespeichert = 0;
    for (const Einzeln& x : schützen)
        gespeichert += x.art == Einzeln::Art::Gespeichert;
    if (gespeichert == 0)
        return QStringLiteral("Gespeichert: kein Schütze");
    if (gespeichert == 1)
        return QStringLiteral("Gespeichert: 1 Schütze");
    return QStringLiteral("Gespeichert: %1 Schützen").arg(gespeichert);
}
// The answer of the first send, rebuilt from what it stored.
Antwort wieZuvor(Datenbank& db, const Zugang::Eintrag& zugang, const Eingabe& e, const Früher& f)
{
    // Rebuilds each archer's outcome from the first send's lists. Archers stored then get their
    // points, kill and body hits from their own row of "Telefoneinreichung". Archers in neither
    // list were BereitsErfasst then, so their present points for the day are read again.
    Antwort g;
    g.art = Antwort::Art::Gespeichert;
    g.erneut = true;
    for (const Schützenwerte& s : e.schützen) {
        if (f.nichtBeendet.contains(s.id)) {
            g.schützen.append(nichtBeendet(s.id));
            continue;
        }
        Einzelantwort a;
        if (f.gespeichert.contains(s.id)) {
            db.liesZeilen(QStringLiteral("SELECT \"Punkte\", \"Kill\", \"Körper\" FROM \"Telefoneinreichung\" WHERE \"Kennung\" = ?"),
                          {einzelKennung(e.einreichung, s.id)}, [&a](const Zeilenleser::Zeile& z) {
                              a.art = Einzelantwort::Art::Gespeichert;
                              a.punkte = z.wert(0).toLongLong();
                              a.kill = z.wert(1).toInt();
                              a.körper = z.wert(2).toInt();
                              a.meldung = QStringLiteral("Gespeichert: %1 Punkte").arg(a.punkte);
                          });
        } else {
            qint64 punkte = 0;
            db.liesZeilen(QStringLiteral("SELECT \"%1\" FROM \"Schütze\" WHERE \"ID\" = ?").arg(Erfassung::punkteFeld(zugang.tag)), {s.id},
                          [&punkte](const Zeilenleser::Zeile& z) { punkte = z.wert(0).toLongLong(); });
            a = Telefoneingabe::schonErfasst(punkte);
        }
        g.schützen.append(ausEinzelantwort(s.id, a));
    }
    g.meldung = gesamtMeldung(g.schützen);
    return g;
}

// The table is created on the first store, inside that store's transaction, so it is committed
// together with its first row.
void legeGegenzeichnungAn(Datenbank& db)
{
    db.ausführen(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Gegenzeichnung\" (\"Kennung\" VARCHAR(64) PRIMARY KEY, \"Zeit\" VARCHAR(19), "
                                "\"Gruppe\" BYTE, \"Tag\" BYTE, \"SchützeID\" INTEGER, \"Name\" VARCHAR(100), \"Gespeichert\" TEXT, "
                                "\"NichtBeendet\" TEXT, \"Adresse\" VARCHAR(45))"));
}

} // namespace

// A repeated send yields no ids, so the caller announces nothing as newly stored.
QVector<qint64> Antwort::gespeicherte() const
{
    QVector<qint64> ids;
    if (erneut)
        return ids;
    for (const Einzeln& x : schützen)
        if (x.art == Einzeln::Art::Gespeichert)
            ids.append(x.id);
    return ids;
}

Antwort einreichen(Datenbank& db, const Erfassung::Kopf& k, const Zugang::Eintrag& zugang, const Eingabe& e, const QDateTime& jetzt)
{
    // Form errors need no read; the transaction here only commits the refusal's log rows.
    if (const auto f = formFehler(k, zugang, e)) {
        Transaktion tx(db);
        Antwort a = lehneAb(db, zugang, e, f->first, jetzt, f->second);
        tx.bestätigen();
        return a;
    }

    // Every read of the checks is inside the transaction: from the first read on no other
    // connection commits until this one ends, so what was checked is what is written over.
    Transaktion tx(db);
    // A known submission id arriving for another group or day is refused as unreadable. A match is
    // answered from what the first send stored, and nothing is written.
    if (const auto f = früher(db, e.einreichung)) {
        if (f->gruppe != zugang.gruppe || f->tag != zugang.tag) {
            Antwort a = lehneAb(db, zugang, e, Telefoneingabe::ungültig(QStringLiteral("Die Eingabe ist nicht lesbar.")), jetzt);
            tx.bestätigen();
            return a;
        }
        return wieZuvor(db, zugang, e, *f);
    }
    // If another phone holds the group, nothing is stored, and the refusal is logged for each
    // finished archer.
    if (const Telefonsitzung::Halter h = Telefonsitzung::prüfe(db, zugang.gruppe, zugang.tag, e.gerät); !h.frei) {
        Einzelantwort a;
        a.art = Einzelantwort::Art::AnderesTelefon;
        a.meldung = Telefonsitzung::belegtText(h);
        Antwort g = lehneAb(db, zugang, e, a, jetzt);
        tx.bestätigen();
        return g;
    }

    // Every archer of the submission and the counter-signer belong to the group and day.
    std::map<qint64, std::unique_ptr<Cursor>> zeilen;
    for (const Schützenwerte& s : e.schützen) {
        auto c = std::make_unique<Cursor>(db, QStringLiteral("Schütze"));
        Telefoneingabe::öffneSchütze(*c, s.id, k.ziele.Dauer);
        if (!Telefoneingabe::inGruppe(*c, k, zugang)) {
            // Only the foreign archer is logged.
            Antwort a = lehneAb(db, zugang, e, Telefoneingabe::fremd(), jetzt, s.id);
            tx.bestätigen();
            return a;
        }
        zeilen[s.id] = std::move(c);
    }
    // The counter-signer is checked after every archer has passed. A counter-signer outside the
    // group refuses the whole submission.
    Cursor zeichner(db, QStringLiteral("Schütze"));
    Telefoneingabe::öffneSchütze(zeichner, e.gegenzeichner, k.ziele.Dauer);
    if (!Telefoneingabe::inGruppe(zeichner, k, zugang)) {
        Antwort a =
            lehneAb(db, zugang, e, Telefoneingabe::ungültig(QStringLiteral("Der Gegenzeichner gehört nicht zu dieser Gruppe.")), jetzt);
        tx.bestätigen();
        return a;
    }

    Antwort g;
    g.art = Antwort::Art::Gespeichert;
    QVector<qint64> gespeichert, aufgegeben;
    // Archers marked nicht beendet are skipped without opening a write; they are only listed in
    // "NichtBeendet".
    for (const Schützenwerte& s : e.schützen) {
        if (s.nichtBeendet) {
            g.schützen.append(nichtBeendet(s.id));
            aufgegeben.append(s.id);
            continue;
        }
        Cursor& c = *zeilen[s.id];
        const Telefoneingabe::Eingabe eingabe = einzeln(e, s);
        Einzelantwort a;
        // Only points above 0 count as already stored; 0 is written over by the phone's values.
        if (const qint64 vorher = c.zahl(Erfassung::punkteFeld(zugang.tag)); vorher > 0) {
            // The desk's value stays; the desk sees the phone's values in its list.
            a = Telefoneingabe::schonErfasst(vorher);
            Telefoneingabe::protokolliereAbweisung(db, zugang, eingabe, c.text(QStringLiteral("Name")), vorher, a, jetzt);
            // The answer stays Gespeichert for the group, but the flag tells the caller that a
            // refusal row was committed too.
            g.protokolliert = true;
        } else {
            a = Telefoneingabe::schreibe(db, c, zugang, eingabe, jetzt);
            gespeichert.append(s.id);
        }
        g.schützen.append(ausEinzelantwort(s.id, a));
    }
    // Example: archer 12 stored, 7 nicht beendet and 9 already typed at the desk give "12" and
    // "7". Archer 9 is in neither list, which is how wieZuvor answers him BereitsErfasst on a
    // resend.
    legeGegenzeichnungAn(db);
    // The address is cut to 45 characters to fit its column.
    db.ausführen(QStringLiteral("INSERT INTO \"Gegenzeichnung\" (\"Kennung\", \"Zeit\", \"Gruppe\", \"Tag\", \"SchützeID\", \"Name\", "
                                "\"Gespeichert\", \"NichtBeendet\", \"Adresse\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {e.einreichung, jetzt.toString(Zeitformat), zugang.gruppe, zugang.tag, e.gegenzeichner,
                  zeichner.text(QStringLiteral("Name")), idListe(gespeichert), idListe(aufgegeben), e.adresse.left(45)});
    tx.bestätigen(); // throws when the commit failed: then nothing is answered as stored
    // The summary is built only after the commit has returned, from the per-archer outcomes.
    g.meldung = gesamtMeldung(g.schützen);
    return g;
}

} // namespace Telefongruppe
