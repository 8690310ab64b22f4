// SPDX-License-Identifier: GPL-3.0-or-later
#include "registration/stapelimport.h"

#include "core/datenbankmeldung.h"
#include "core/listenfeld.h"
#include "registration/poolregeln.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Field names that serve two purposes: they give the field-width cut for each table and the column
// names in the statements. kBogen and kKlassen also name the tournament row's list fields.
const QString kName = QStringLiteral("Name");
const QString kVerein = QStringLiteral("Verein");
const QString kKlasse = QStringLiteral("Klasse");
const QString kBogen = QStringLiteral("Bogen");
const QString kKlassen = QStringLiteral("Klassen");

// A null text stays NULL in the file, as a post through the cursor writes it.
QJsonValue json(const QString& text)
{
    // A null QJsonValue goes into the array as JSON null, and json_extract turns that into SQL
    // NULL. An empty but non-null text is stored as "".
    return text.isNull() ? QJsonValue() : QJsonValue(text);
}

// A QSet has no fixed order. The statements fed by this list only test membership or group by
// value, so the order does not matter.
QJsonArray jsonListe(const QSet<QString>& texte)
{
    QJsonArray a;
    for (const QString& t : texte)
        a.append(t);
    return a;
}

// One statement whose only parameter is a JSON array, read through json_each(). Calls
// zeile for every result row.
void führeAus(Datenbank& db, const QString& anweisung, const QJsonArray& werte, const std::function<void(const QSqlQuery&)>& zeile = {})
{
    // The array is bound to the single placeholder as one compact JSON text, so any number of
    // values needs only one statement. A failed prepare or exec throws DatenbankFehler with the
    // database's message. Result rows are read only when zeile is set.
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    if (!q.prepare(anweisung))
        throw DatenbankFehler(Datenbankmeldung::text(q.lastError()));
    q.addBindValue(QString::fromUtf8(QJsonDocument(werte).toJson(QJsonDocument::Compact)));
    if (!q.exec())
        throw DatenbankFehler(Datenbankmeldung::text(q.lastError()));
    while (zeile && q.next())
        zeile(q);
}

// A pool entry this import writes: one that was there (rowid) and gets new values, or one
// it appends (rowid 0).
struct Pooleintrag
{
    // A rowid of 0 marks an entry this import appends; schreibe() uses that to split inserts from
    // updates.
    qint64 rowid = 0;
    QString name, verein, klasse, bogen;
};

// The entries of one stored name: how many, and the first of them (the one an update
// edits): the entry with the lowest rowid, so one that was there before any appended one.
struct Poolname
{
    // Counts the entries that were already there and also those appended by this import. Later
    // lines therefore treat a name appended earlier as present.
    int anzahl = 0;
    qint64 ersteRowid = 0;
    int erster = -1; // index into the written entries, -1 while the first one is untouched
};

class Pool
{
public:
    // One query counts, for each looked-up name, the pool entries with exactly that Name and finds
    // their lowest rowid. A name without any entry gets no m_namen key, so anzahl() returns 0 for
    // it.
    Pool(Cursor& pool, const QSet<QString>& namen) : m_pool(pool)
    {
        führeAus(pool.datenbank(),
                 QStringLiteral("SELECT j.value, COUNT(*), MIN(p.rowid) FROM json_each(?) AS j JOIN %1 AS p ON p.\"Name\" = j.value "
                                "GROUP BY j.value")
                     .arg(sqlName(pool.tabelle())),
                 jsonListe(namen), [this](const QSqlQuery& q) {
                     m_namen.insert(q.value(0).toString(), Poolname{q.value(1).toInt(), q.value(2).toLongLong(), -1});
                 });
    }
    QString breit(const QString& feld, const QString& text) const { return m_pool.aufFeldbreite(feld, text); }
    // value() returns a default Poolname for an unknown name, so the count is 0.
    int anzahl(const QString& name) const { return m_namen.value(name).anzahl; }

    // PoolName: exactly one entry of that name, else exactly one of its swapped form.
    std::optional<QString> name(const QString& name, const QString& tausch) const
    {
        // Both forms are cut to the Name field's width, as they would be stored. Example: two
        // entries "Müller Hans" and one "Hans Müller" fail the first test and pass the second,
        // giving "Hans Müller".
        if (anzahl(breit(kName, name)) == 1)
            return breit(kName, name);
        if (anzahl(breit(kName, tausch)) == 1)
            return breit(kName, tausch);
        return std::nullopt;
    }

    // UpdatePool: the first entry of the trimmed name gets the trimmed values; without one,
    // a new entry as passed unless the swapped name is there.
    void aktualisiere(const TDatenRecord& r, const QString& tausch)
    {
        const QString name = r.Name.trimmed();
        // A blank name touches neither the pool nor m_filter.
        if (name.isEmpty())
            return;
        // m_filter mirrors the name the line-by-line update leaves the cursor filtered on;
        // schreibe() filters to it at the end.
        m_filter = breit(kName, name);
        auto it = m_namen.find(m_filter);
        if (it != m_namen.end() && it->anzahl > 0) {
            if (it->erster < 0) {
                it->erster = int(m_einträge.size());
                m_einträge.append(Pooleintrag{it->ersteRowid, m_filter, {}, {}, {}});
            }
            Pooleintrag& p = m_einträge[it->erster];
            p.verein = breit(kVerein, r.Verein.trimmed());
            p.klasse = breit(kKlasse, r.Klasse.trimmed());
            p.bogen = breit(kBogen, r.Bogen.trimmed());
            return;
        }
        // Neither an edit nor an append happened yet. If the swapped name exists, the pool stays
        // as it is and only the filter moves to that name.
        m_filter = breit(kName, tausch);
        if (anzahl(m_filter) > 0)
            return;
        // An appended entry takes the values as passed, untrimmed, cut to width; only edits take
        // trimmed values.
        const QString gespeichert = breit(kName, r.Name);
        Poolname& n = m_namen[gespeichert];
        // operator[] creates the key with anzahl 0. The first append of a name becomes the entry
        // later lines of that name edit.
        if (n.anzahl++ == 0)
            n.erster = int(m_einträge.size());
        m_einträge.append(Pooleintrag{0, gespeichert, breit(kVerein, r.Verein), breit(kKlasse, r.Klasse), breit(kBogen, r.Bogen)});
    }

    void schreibe()
    {
        QJsonArray geändert, neu;
        // Rows are split into edits (rowid set) and appends. The positions in each array match the
        // json_extract paths below. The rowid goes in as a double because JSON numbers are
        // doubles; this is exact up to 2^53.
        for (const Pooleintrag& p : std::as_const(m_einträge)) {
            if (p.rowid)
                geändert.append(QJsonArray{double(p.rowid), json(p.verein), json(p.klasse), json(p.bogen)});
            else
                neu.append(QJsonArray{json(p.name), json(p.verein), json(p.klasse), json(p.bogen)});
        }
        const QString tabelle = sqlName(m_pool.tabelle());
        // UPDATE ... FROM joins each edit to its row by rowid; with no edits the statement is
        // skipped.
        if (!geändert.isEmpty())
            führeAus(m_pool.datenbank(),
                     QStringLiteral("UPDATE %1 SET \"Verein\" = json_extract(n.value, '$[1]'), \"Klasse\" = json_extract(n.value, '$[2]'), "
                                    "\"Bogen\" = json_extract(n.value, '$[3]') FROM json_each(?) AS n "
                                    "WHERE %1.rowid = json_extract(n.value, '$[0]')")
                         .arg(tabelle),
                     geändert);
        // ORDER BY key inserts in array order, so the new rowids follow the order in which the
        // lines appended them.
        if (!neu.isEmpty())
            führeAus(m_pool.datenbank(),
                     QStringLiteral("INSERT INTO %1 (\"Name\", \"Verein\", \"Klasse\", \"Bogen\") SELECT json_extract(value, '$[0]'), "
                                    "json_extract(value, '$[1]'), json_extract(value, '$[2]'), json_extract(value, '$[3]') "
                                    "FROM json_each(?) ORDER BY key")
                         .arg(tabelle),
                     neu);
        // The cursor is left on the name looked up last, as the update leaves it.
        if (!m_filter.isNull())
            FilterePool(m_pool, m_filter);
    }

private:
    Cursor& m_pool;
    // Keyed by names cut to the Name field's width.
    QHash<QString, Poolname> m_namen;
    // Entries in the order the lines first touched them.
    QVector<Pooleintrag> m_einträge;
    QString m_filter;
};
} // namespace

void ImportiereGestapelt(const QVector<TDatenRecord>& sätze, Cursor& schütze, Cursor& turnier, Cursor* pool,
                         const std::function<void(int)>& schritt, ImportErgebnis& e)
{
    // With no lines there is no query, no tournament post and no pool filtering.
    if (sätze.isEmpty())
        return;
    // With no pool, or a closed one, no pool work is done, as UpdatePool does nothing while the
    // pool is closed.
    const bool mitPool = pool && pool->istOffen();
    // Cuts to the archer table's field widths; the pool cuts to its own.
    const auto breit = [&schütze](const QString& feld, const QString& text) { return schütze.aufFeldbreite(feld, text); };
    QVector<QString> tausch(sätze.size());
    QSet<QString> gesucht, imPool;
    for (qsizetype i = 0; i < sätze.size(); ++i) {
        const TDatenRecord& r = sätze[i];
        // The trimmed swapped name is computed once per line and used for both tables.
        tausch[i] = ExtName(r.Name).trimmed();
        gesucht << breit(kName, r.Name) << breit(kName, tausch[i]);
        // These are the untrimmed, trimmed and swapped forms that Pool::name() and aktualisiere()
        // look up, so the single pool query covers all of them.
        if (mitPool)
            imPool << pool->aufFeldbreite(kName, r.Name) << pool->aufFeldbreite(kName, r.Name.trimmed())
                   << pool->aufFeldbreite(kName, tausch[i]);
    }
    QSet<QString> registriert;
    // One query returns the searched names that already have a registration.
    führeAus(schütze.datenbank(),
             QStringLiteral("SELECT j.value FROM json_each(?) AS j WHERE EXISTS (SELECT 1 FROM %1 AS s WHERE s.\"Name\" = j.value)")
                 .arg(sqlName(schütze.tabelle())),
             jsonListe(gesucht), [&registriert](const QSqlQuery& q) { registriert.insert(q.value(0).toString()); });
    std::optional<Pool> p;
    if (mitPool)
        p.emplace(*pool, imPool);

    QJsonArray neu;
    // The class and bow lists are read once here and grown in memory.
    QStringList klassen = textZuListe(turnier.text(kKlassen));
    QStringList bogen = textZuListe(turnier.text(kBogen));
    bool klassenNeu = false, bogenNeu = false;
    for (qsizetype i = 0; i < sätze.size(); ++i) {
        const TDatenRecord& r = sätze[i];
        // registriert grows with every line added, so a repeated line or its swapped form later in
        // the same file is not added again. Example: "Müller Hans" is added; a later "Hans Müller"
        // has the swapped form "Müller Hans" and counts as present.
        const bool vorhanden = registriert.contains(breit(kName, r.Name)) || registriert.contains(breit(kName, tausch[i]));
        // Looked up before this line's pool update, so it sees only entries appended by earlier
        // lines.
        const std::optional<QString> ausPool = p ? p->name(r.Name, tausch[i]) : std::nullopt;
        if (!vorhanden) {
            const QString name = breit(kName, ausPool.value_or(r.Name));
            // The array order Name, Verein, Bogen, Klasse follows the INSERT's column list below.
            neu.append(
                QJsonArray{json(name), json(breit(kVerein, r.Verein)), json(breit(kBogen, r.Bogen)), json(breit(kKlasse, r.Klasse))});
            registriert.insert(name);
            ++e.neu;
        }
        // ErgänzeListe tells whether it added the value; |= keeps the flag set once any line added
        // one.
        bogenNeu |= ErgänzeListe(bogen, r.Bogen);
        klassenNeu |= ErgänzeListe(klassen, r.Klasse);
        if (p)
            p->aktualisiere(r, tausch[i]);
        ++e.verarbeitet;
        // schritt receives the 1-based count of lines done.
        if (schritt)
            schritt(int(i) + 1);
    }

    // New registrations get Gruppe NULL and Neu 1. ORDER BY key keeps their rowids in line order.
    if (!neu.isEmpty())
        führeAus(schütze.datenbank(),
                 QStringLiteral("INSERT INTO %1 (\"Name\", \"Verein\", \"Bogen\", \"Klasse\", \"Gruppe\", \"Neu\") "
                                "SELECT json_extract(value, '$[0]'), json_extract(value, '$[1]'), json_extract(value, '$[2]'), "
                                "json_extract(value, '$[3]'), NULL, 1 FROM json_each(?) ORDER BY key")
                     .arg(sqlName(schütze.tabelle())),
                 neu);
    // The tournament row is posted at most once, and only when a list grew.
    if (bogenNeu || klassenNeu) {
        turnier.bearbeiten();
        if (bogenNeu)
            turnier.setze(kBogen, listeZuText(bogen));
        if (klassenNeu)
            turnier.setze(kKlassen, listeZuText(klassen));
        turnier.speichern();
    }
    // The pool is written last, after the registrations and the tournament row.
    if (p)
        p->schreibe();
}
