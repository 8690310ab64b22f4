// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/telefonprotokoll.h"

#include "core/cursor.h"
#include "core/datenbank.h"
#include "results/punkterechner.h"
#include "results/wertung.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

#include <numeric>
#include <optional>

namespace Telefonprotokoll {
namespace {
// Zeit and Übernommen are written and parsed with this one format, so a stored text reads back as
// the same time. Its 19 characters fit the VARCHAR(19) columns. A text that does not match, such
// as an empty Übernommen, parses to an invalid QDateTime.
const QString Zeitformat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString Tabelle = QStringLiteral("Telefonabweisung");

// Runs before each insert, and IF NOT EXISTS makes repeated calls harmless. The readers do not
// create the table; they test whether it exists and return nothing when it does not.
void legeAn(Datenbank& db)
{
    db.ausführen(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Telefonabweisung\" (\"Nr\" INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "\"Zeit\" VARCHAR(19), \"Gruppe\" BYTE, \"Tag\" BYTE, \"SchützeID\" INTEGER, \"Name\" VARCHAR(100), "
                                "\"Werte\" TEXT, \"Gespeichert\" INTEGER, \"Grund\" VARCHAR(200), \"Adresse\" VARCHAR(45), "
                                "\"Konflikt\" BOOLEAN, \"Übernommen\" VARCHAR(19))"));
}

// Splits the comma list stored in Werte and skips empty parts, so an empty text gives no values. A
// part that is not a number becomes 0. For example, "20,18,0" gives {20, 18, 0}.
QVector<int> werteAus(const QString& text)
{
    QVector<int> werte;
    for (const QString& teil : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        werte << teil.trimmed().toInt();
    return werte;
}

// Joins with bare commas, the form stored in Werte. The conflict test compares this text with
// Telefoneingabe's Werte character by character, so both must be written in this form.
QString gespeicherteWerte(const QVector<int>& werte)
{
    QStringList teile;
    for (int v : werte)
        teile << QString::number(v);
    return teile.join(QLatin1Char(','));
}

// The values of the last accepted phone entry of this archer and day, when there is one.
std::optional<QString> angenommeneWerte(Datenbank& db, qint64 id, int tag)
{
    // Without the accepted log there is nothing to compare with, so the caller falls back to the
    // stored total.
    if (!db.sql().tables().contains(QStringLiteral("Telefoneingabe")))
        return std::nullopt;
    std::optional<QString> werte;
    // The newest accepted row by Nr, so the callback runs at most once. When no row matches, werte
    // stays empty (nullopt).
    db.liesZeilen(QStringLiteral("SELECT \"Werte\" FROM \"Telefoneingabe\" WHERE \"SchützeID\" = ? AND \"Tag\" = ? "
                                 "ORDER BY \"Nr\" DESC LIMIT 1"),
                  {id, tag}, [&](const Zeilenleser::Zeile& z) { werte = z.wert(0).toString(); });
    return werte;
}

// Same comma format as Werte; a part that is not a number becomes 0.
QVector<qint64> idsAus(const QString& text)
{
    QVector<qint64> ids;
    for (const QString& teil : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << teil.toLongLong();
    return ids;
}

// "ID<tab>Name" per line, as the name subqueries of gegenzeichnungen() deliver them.
QStringList namenIn(const QVector<qint64>& ids, const QString& zeilen)
{
    QHash<qint64, QString> namen;
    // Builds an ID-to-name map, then walks `ids` so the names keep the send's order. For example,
    // ids {7, 9} and the text "7\tX" give {"X", "ID 9"}.
    for (const QString& zeile : zeilen.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype tab = zeile.indexOf(QLatin1Char('\t'));
        namen.insert(zeile.left(tab).toLongLong(), zeile.mid(tab + 1));
    }
    QStringList liste;
    for (qint64 id : ids)
        liste << namen.value(id, QStringLiteral("ID %1").arg(id));
    return liste;
}

// Starts a fresh calculation and feeds each value in card order. It then takes the values over and
// closes, giving the day points, kill and body hits that übernehme stores.
Rechnerwerte rechne(const QVector<int>& werte)
{
    Punkterechner rechner;
    rechner.neu();
    for (int v : werte)
        rechner.punkt(v);
    rechner.übernehmen();
    return rechner.schließen();
}
} // namespace

qint64 Abweisung::summe() const
{
    // Starting from qint64(0) keeps the sum in 64 bits rather than int; no values give 0.
    return std::accumulate(werte.begin(), werte.end(), qint64(0));
}

QString werteText(const QVector<int>& werte)
{
    QStringList teile;
    for (int v : werte)
        teile << QString::number(v);
    // Uses ", " for display, unlike the bare commas stored in the table; no values give an empty
    // text.
    return teile.join(QStringLiteral(", "));
}

qint64 protokolliereAbgewiesen(Datenbank& db, const Abweisung& a)
{
    bool konflikt = false;
    // A conflict is only possible when points were already stored and values were sent. With an
    // accepted entry, its text decides: a re-send of "20,18,0" matches, but "18,20,0" conflicts
    // although the total is the same. Without an accepted entry, only the total counts: sent
    // values summing to 348 against a stored 348 are no conflict.
    if (a.gespeichert > 0 && !a.werte.isEmpty()) {
        const std::optional<QString> angenommen = angenommeneWerte(db, a.schützeId, a.tag);
        konflikt = angenommen ? *angenommen != gespeicherteWerte(a.werte) : a.summe() != a.gespeichert;
    }
    legeAn(db);
    QSqlQuery q(db.sql());
    q.prepare(QStringLiteral("INSERT INTO \"Telefonabweisung\" (\"Zeit\", \"Gruppe\", \"Tag\", \"SchützeID\", \"Name\", \"Werte\", "
                             "\"Gespeichert\", \"Grund\", \"Adresse\", \"Konflikt\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Values are bound in column order. Name, reason and address are cut to their column widths of
    // 100, 200 and 45. Übernommen is left NULL, which marks an open conflict for übernehme.
    for (const QVariant& w : QVariantList{a.zeit.toString(Zeitformat), a.gruppe, a.tag, a.schützeId, a.name.left(100),
                                          gespeicherteWerte(a.werte), a.gespeichert, a.grund.left(200), a.adresse.left(45), konflikt})
        q.addBindValue(w);
    if (!q.exec())
        throw DatenbankFehler(QStringLiteral("Die abgewiesene Eingabe vom Telefon kann nicht protokolliert werden."));
    // Nr is the AUTOINCREMENT key, so this is the number just assigned.
    return q.lastInsertId().toLongLong();
}

QVector<Abweisung> abgewiesene(Datenbank& db)
{
    QVector<Abweisung> zeilen;
    // The table appears only with the first refusal, so a file without one simply has no refused
    // entries.
    if (!db.sql().tables().contains(Tabelle))
        return zeilen;
    QSqlQuery q(db.sql());
    // Sorted by Nr, the insert order, rather than by Zeit.
    if (!q.exec(QStringLiteral("SELECT \"Nr\", \"Zeit\", \"Gruppe\", \"Tag\", \"SchützeID\", \"Name\", \"Werte\", \"Gespeichert\", "
                               "\"Grund\", \"Adresse\", \"Konflikt\", \"Übernommen\" FROM \"Telefonabweisung\" ORDER BY \"Nr\" DESC")))
        throw DatenbankFehler(QStringLiteral("Die abgewiesenen Eingaben vom Telefon können nicht gelesen werden."));
    while (q.next()) {
        Abweisung a;
        a.nr = q.value(0).toLongLong();
        a.zeit = QDateTime::fromString(q.value(1).toString(), Zeitformat);
        a.gruppe = q.value(2).toInt();
        a.tag = q.value(3).toInt();
        a.schützeId = q.value(4).toLongLong();
        a.name = q.value(5).toString();
        a.werte = werteAus(q.value(6).toString());
        a.gespeichert = q.value(7).toLongLong();
        a.grund = q.value(8).toString();
        a.adresse = q.value(9).toString();
        a.konflikt = q.value(10).toBool();
        // A NULL column reads as an empty text and yields an invalid time, meaning the values were
        // not taken over.
        a.übernommen = QDateTime::fromString(q.value(11).toString(), Zeitformat);
        zeilen.append(a);
    }
    return zeilen;
}

QVector<Gegenzeichnung> gegenzeichnungen(Datenbank& db)
{
    QVector<Gegenzeichnung> liste;
    if (!db.sql().tables().contains(QStringLiteral("Gegenzeichnung")))
        return liste;
    // The archers' names come with the send in the same statement: a list and its names
    // always belong to one state of the file.
    const QString namen = QStringLiteral("(SELECT group_concat(s.\"ID\" || char(9) || s.\"Name\", char(10)) FROM \"Schütze\" s "
                                         "WHERE s.\"ID\" IN (SELECT value FROM json_each('[' || g.\"%1\" || ']')))");
    // json_each turns each stored comma list into rows of IDs. group_concat then returns
    // "ID<tab>Name" lines joined by newlines, the form namenIn parses. An empty list matches no
    // archer and yields no names. Sorting by rowid after Zeit keeps sends from the same second
    // newest first.
    db.liesZeilen(QStringLiteral("SELECT g.\"Kennung\", g.\"Zeit\", g.\"Gruppe\", g.\"Tag\", g.\"SchützeID\", g.\"Name\", "
                                 "g.\"Gespeichert\", g.\"NichtBeendet\", g.\"Adresse\", ") +
                      namen.arg(QStringLiteral("Gespeichert")) + QStringLiteral(", ") + namen.arg(QStringLiteral("NichtBeendet")) +
                      QStringLiteral(" FROM \"Gegenzeichnung\" g ORDER BY g.\"Zeit\" DESC, g.rowid DESC"),
                  {}, [&liste](const Zeilenleser::Zeile& z) {
                      Gegenzeichnung g;
                      g.einreichung = z.wert(0).toString();
                      g.zeit = QDateTime::fromString(z.wert(1).toString(), Zeitformat);
                      g.gruppe = z.wert(2).toInt();
                      g.tag = z.wert(3).toInt();
                      g.gegenzeichner = z.wert(4).toLongLong();
                      g.name = z.wert(5).toString();
                      g.gespeichert = idsAus(z.wert(6).toString());
                      g.nichtBeendet = idsAus(z.wert(7).toString());
                      g.adresse = z.wert(8).toString();
                      g.gespeichertNamen = namenIn(g.gespeichert, z.wert(9).toString());
                      g.nichtBeendetNamen = namenIn(g.nichtBeendet, z.wert(10).toString());
                      liste.append(g);
                  });
    return liste;
}

bool übernehme(Datenbank& db, qint64 nr, int dauer, const QDateTime& jetzt)
{
    // Without the table there can be no conflict to take over.
    if (!db.sql().tables().contains(Tabelle))
        return false;
    // The archer's points and the log row's Übernommen are changed together. Every early return
    // below leaves tx unconfirmed.
    Transaktion tx(db);
    std::optional<Abweisung> gefunden;
    // Only an open conflict matches: Konflikt set and Übernommen still NULL. A second call for the
    // same nr therefore finds nothing and returns false instead of storing twice.
    db.liesZeilen(QStringLiteral("SELECT \"SchützeID\", \"Tag\", \"Werte\" FROM \"Telefonabweisung\" "
                                 "WHERE \"Nr\" = ? AND \"Konflikt\" AND \"Übernommen\" IS NULL"),
                  {nr}, [&](const Zeilenleser::Zeile& z) {
                      Abweisung a;
                      a.schützeId = z.wert(0).toLongLong();
                      a.tag = z.wert(1).toInt();
                      a.werte = werteAus(z.wert(2).toString());
                      gefunden = a;
                  });
    if (!gefunden || gefunden->werte.isEmpty())
        return false;
    const Rechnerwerte w = rechne(gefunden->werte);
    Cursor s(db, QStringLiteral("Schütze"));
    // Runs ergebnisVorSpeichern on the post, so PunkteGes and Wertung are recomputed from the new
    // values. In a one-day tournament Punkte2 is also emptied.
    s.reaktionen.vorSpeichern = [dauer](Cursor& c) { ergebnisVorSpeichern(c, dauer); };
    s.setzeFilter(QStringLiteral("\"ID\" = ?"), {gefunden->schützeId});
    s.setzeGefiltert(true);
    s.öffnen();
    // The archer was deleted since the send; the log row stays an open conflict.
    if (s.istLeer())
        return false;
    s.bearbeiten();
    // Tag 2 writes Punkte2 and any other tag writes Punkte1. Kill and Körper are replaced by the
    // phone's counts, not added.
    s.setze(gefunden->tag == 2 ? QStringLiteral("Punkte2") : QStringLiteral("Punkte1"), w.RechnerPunkte);
    s.setze(QStringLiteral("Kill"), w.RechnerKill);
    s.setze(QStringLiteral("Körper"), w.RechnerKoerper);
    s.speichern();
    // Stamping Übernommen closes the conflict, so the WHERE above no longer finds it.
    db.ausführen(QStringLiteral("UPDATE \"Telefonabweisung\" SET \"Übernommen\" = ? WHERE \"Nr\" = ?"), {jetzt.toString(Zeitformat), nr});
    tx.bestätigen();
    return true;
}
} // namespace Telefonprotokoll
