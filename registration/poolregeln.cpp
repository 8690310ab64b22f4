// SPDX-License-Identifier: GPL-3.0-or-later
#include "registration/poolregeln.h"

#include "core/datenbankmeldung.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
// Field name of the pool lookups and of new entries.
const QString feldName = QStringLiteral("Name");
// Parameterised filter used by FilterePool.
const QString gleicherName = QStringLiteral("\"Name\" = ?");

// Stored names are cut to the field width, so a longer name is looked up the same way.
QString aufBreite(const Cursor& pool, const QString& name)
{
    return pool.aufFeldbreite(feldName, name);
}

// Entries whose Name equals name, at most two (enough to tell "one" from "several"). The
// statement stays prepared: imports ask this for every line.
QStringList treffer(const Cursor& pool, const QString& name)
{
    // LIMIT 2 is enough to tell one match from several. finish ends the active result so the
    // prepared statement can run again.
    QSqlQuery& q = pool.vorbereitet(QStringLiteral("SELECT \"Name\" FROM %1 WHERE \"Name\" = ? LIMIT 2").arg(sqlName(pool.tabelle())));
    q.bindValue(0, aufBreite(pool, name));
    if (!q.exec())
        throw DatenbankFehler(Datenbankmeldung::text(q.lastError()));
    QStringList namen;
    while (q.next())
        namen << q.value(0).toString();
    q.finish();
    return namen;
}

} // namespace

// If the filter is already active, it is reread; otherwise it is switched on. Either way the
// cursor shows only the matching entries, and the filter stays set afterwards.
void FilterePool(Cursor& pool, const QString& name)
{
    pool.setzeFilter(gleicherName, {aufBreite(pool, name)});
    if (pool.gefiltert())
        pool.aktualisieren();
    else
        pool.setzeGefiltert(true);
}

// The first word moves to the end: "Max Mustermann" gives "Mustermann Max". A name without a blank
// gives " Max", with a leading space, so callers trim the result.
QString ExtName(const QString& name)
{
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    const QString erstes = blank < 0 ? name : name.left(blank);
    QString rest = name;
    if (!erstes.isEmpty())
        rest.remove(erstes, Qt::CaseSensitive);
    return rest.trimmed() + QLatin1Char(' ') + erstes;
}

// Only ASCII a-z at the start or after a space is raised: "von der heide" gives "Von Der Heide",
// while umlauts stay as they are. Blank-only input comes back unchanged.
QString GrosseAnfangsbuchstaben(const QString& name)
{
    if (name.trimmed().isEmpty())
        return name;
    QString s = name;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if ((i == 0 || s.at(i - 1) == QLatin1Char(' ')) && c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            s[i] = QChar(c.unicode() - 'a' + 'A');
    }
    return s;
}

// An entry with the trimmed name gets its club, class and bow updated. If only the swapped name
// exists, nothing changes. Otherwise a new entry is appended with the values untrimmed. The pool's
// reactions are suspended throughout.
void UpdatePool(Cursor& pool, const QString& Name, const QString& Verein, const QString& Klasse, const QString& Bogen)
{
    const QString name = Name.trimmed();
    if (!pool.istOffen() || name.isEmpty())
        return;
    ReaktionenAussetzen still(pool);
    FilterePool(pool, name);
    if (pool.anzahl() > 0) {
        pool.erster();
        pool.bearbeiten();
        pool.setze(QStringLiteral("Verein"), Verein.trimmed());
        pool.setze(QStringLiteral("Klasse"), Klasse.trimmed());
        pool.setze(QStringLiteral("Bogen"), Bogen.trimmed());
        pool.speichern();
        return;
    }
    FilterePool(pool, ExtName(Name).trimmed());
    if (pool.anzahl() > 0)
        return;
    pool.anhängen();
    pool.setze(feldName, Name);
    pool.setze(QStringLiteral("Verein"), Verein);
    pool.setze(QStringLiteral("Klasse"), Klasse);
    pool.setze(QStringLiteral("Bogen"), Bogen);
    pool.speichern();
}

// There is no swapped-name lookup here. The result is true only when an entry was appended, and
// the filter is switched off afterwards.
bool UpdatePoolAnmeldung(Cursor& pool, const QString& name, const QString& verein, const QString& klasse, const QString& bogen)
{
    if (!pool.istOffen())
        return false;
    FilterePool(pool, name.trimmed());
    const bool neu = pool.anzahl() == 0;
    if (neu) {
        pool.anhängen();
        pool.setze(feldName, name);
        pool.setze(QStringLiteral("Verein"), verein);
        pool.setze(QStringLiteral("Klasse"), klasse);
        pool.setze(QStringLiteral("Bogen"), bogen);
    } else {
        pool.erster();
        pool.bearbeiten();
        pool.setze(QStringLiteral("Verein"), verein.trimmed());
        pool.setze(QStringLiteral("Klasse"), klasse.trimmed());
        pool.setze(QStringLiteral("Bogen"), bogen.trimmed());
    }
    pool.speichern();
    pool.setzeGefiltert(false);
    return neu;
}

// Returns the stored spelling when exactly one entry matches. No match or several matches lead to
// a try with the swapped name, and if that also fails the result is nullopt.
std::optional<QString> PoolName(const Cursor& pool, const QString& name)
{
    if (!pool.istOffen())
        return std::nullopt;
    QStringList t = treffer(pool, name);
    if (t.size() == 1)
        return t.first();
    t = treffer(pool, ExtName(name).trimmed());
    if (t.size() == 1)
        return t.first();
    return std::nullopt;
}
