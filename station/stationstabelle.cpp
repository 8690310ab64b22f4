// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/stationstabelle.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlError>

// Q_INIT_RESOURCE may not be used inside a namespace, so it sits in a file-scope static function.
// stationsVorlage calls it before each read of the embedded file.
static void initStationsVorlage()
{
    Q_INIT_RESOURCE(stationsvorlage);
}

namespace {
// This table name is used to open the database, to set up the cursor and in every statement. It
// always goes through sqlName before it is spliced into SQL text.
const QString Tabelle = QStringLiteral("Schütze");
// Names are passed with this width to aufBreite before they are written, for both the update and
// the insert.
constexpr int NamensBreite = 50;

// Runs a query that is already prepared and bound. A failed exec becomes a DatenbankFehler
// carrying the driver's error text, so callers never see a bare false.
void führeAus(QSqlQuery& q)
{
    if (!q.exec())
        throw DatenbankFehler(QStringLiteral("Datenbankfehler: %1").arg(q.lastError().text()));
}
} // namespace

// An empty result means the resource could not be opened; anlegen treats that the same as a failed
// write.
QByteArray stationsVorlage()
{
    initStationsVorlage();
    QFile f(QStringLiteral(":/station/DATABASE"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

Stationstabelle::Stationstabelle() = default;

// The prepared queries and the cursor are built on the database connection, so they are released
// before the database itself.
Stationstabelle::~Stationstabelle()
{
    m_ändern.reset();
    m_einfügen.reset();
    m_cursor.reset();
    m_db.reset();
}

// Every call starts from nothing: the old statements, cursor and database are dropped first. It
// returns false with a message in fehler when the template is empty or writing fails. It returns
// false with no message when the file is missing afterwards or the database will not open.
bool Stationstabelle::anlegen(const QString& pfad, QString* fehler)
{
    m_ändern.reset();
    m_einfügen.reset();
    m_cursor.reset();
    m_db.reset();
    m_pfad = pfad;
    const QByteArray inhalt = stationsVorlage();
    // The old file goes first, so a failed write leaves no older database at pfad.
    QFile::remove(pfad);
    QSaveFile datei(pfad);
    // Where the rename-based atomic save is not possible, QSaveFile writes straight into the
    // target instead of failing.
    datei.setDirectWriteFallback(true);
    // A short write counts as a failure: the byte count must equal the template size.
    if (inhalt.isEmpty() || !datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size() || !datei.commit()) {
        if (fehler)
            *fehler = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(pfad);
        return false;
    }
    if (!QFile::exists(pfad))
        return false;
    m_db = std::make_unique<Datenbank>(pfad);
    if (!m_db->öffnen({Tabelle}, fehler)) {
        // Without m_db there is no cursor either, so istOffen stays false and every lookup returns
        // empty.
        m_db.reset();
        return false;
    }
    // A scratch copy that is thrown away at the end: no need to wait for the disk or to
    // keep a journal file beside it.
    m_db->ausführen(QStringLiteral("PRAGMA synchronous = OFF"));
    m_db->ausführen(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    // The cursor is opened here, which makes istOffen true as soon as anlegen succeeds.
    m_cursor = std::make_unique<Cursor>(*m_db, Tabelle);
    m_cursor->setzeIndex(QStringLiteral("ByID"));
    m_cursor->öffnen();
    // Both statements share the one connection and are prepared once here; speichere only binds
    // values and runs them.
    m_ändern = std::make_unique<QSqlQuery>(m_db->sql());
    m_einfügen = std::make_unique<QSqlQuery>(m_db->sql());
    if (!m_ändern->prepare(
            QStringLiteral("UPDATE %1 SET \"Name\" = ?, \"Gruppe\" = ?, \"Parcours\" = ? WHERE \"ID\" = ?").arg(sqlName(Tabelle))) ||
        !m_einfügen->prepare(
            QStringLiteral("INSERT INTO %1 (\"ID\", \"Name\", \"Gruppe\", \"Parcours\") VALUES (?, ?, ?, ?)").arg(sqlName(Tabelle))))
        throw DatenbankFehler(QStringLiteral("Datenbankfehler: %1").arg(m_ändern->lastError().text()));
    return true;
}

void Stationstabelle::entfernen()
{
    // The shutdown order is statements, then cursor, then database, then the file. Because m_pfad
    // is kept, a second call only tries the remove again.
    m_ändern.reset();
    m_einfügen.reset();
    m_cursor.reset();
    if (m_db)
        m_db->schließen();
    m_db.reset();
    if (!m_pfad.isEmpty())
        QFile::remove(m_pfad);
}

// Before anlegen or after entfernen this is false, and the query methods then return empty
// results.
bool Stationstabelle::istOffen() const
{
    return m_cursor && m_cursor->istOffen();
}

// Clears any filter left behind by wähle, so the cursor shows the whole table again.
void Stationstabelle::neuÖffnen()
{
    if (!m_cursor)
        return;
    m_cursor->schließen();
    m_cursor->setzeGefiltert(false);
    m_cursor->öffnen();
    m_cursor->erster();
}

// The cursor is closed around the DELETE and reopened unfiltered, so it afterwards shows the now
// empty table.
void Stationstabelle::leeren()
{
    if (!m_db)
        return;
    m_cursor->schließen();
    m_db->ausführen(QStringLiteral("DELETE FROM %1").arg(sqlName(Tabelle)));
    m_cursor->setzeGefiltert(false);
    m_cursor->öffnen();
}

// Returns true when at least one row matches. The cursor stays filtered and on a match, which is
// what aktuelle, löschen and bearbeiten then act on.
bool Stationstabelle::wähle(const QString& filter, const QVariantList& werte)
{
    if (!istOffen())
        return false;
    m_cursor->setzeFilter(filter, werte);
    m_cursor->setzeGefiltert(true);
    return !m_cursor->istLeer();
}

// Reads the row the cursor is on, so it only means something after wähle has returned true.
StationsSchütze Stationstabelle::aktuelle() const
{
    return {int(m_cursor->zahl(QStringLiteral("ID"))), m_cursor->text(QStringLiteral("Name")),
            int(m_cursor->zahl(QStringLiteral("Gruppe"))), int(m_cursor->zahl(QStringLiteral("Parcours")))};
}

// Update first, insert only when no row changed. Example: id 7 is not yet stored, so the UPDATE
// affects 0 rows and the INSERT adds (7, name, gruppe, parcours).
void Stationstabelle::speichere(int id, const QString& name, int gruppe, int parcours)
{
    if (!istOffen())
        return;
    const QString kurz = aufBreite(name, NamensBreite);
    m_ändern->bindValue(0, kurz);
    m_ändern->bindValue(1, gruppe);
    m_ändern->bindValue(2, parcours);
    m_ändern->bindValue(3, id);
    führeAus(*m_ändern);
    if (m_ändern->numRowsAffected() > 0)
        return;
    m_einfügen->bindValue(0, id);
    m_einfügen->bindValue(1, kurz);
    m_einfügen->bindValue(2, gruppe);
    m_einfügen->bindValue(3, parcours);
    führeAus(*m_einfügen);
}

// Deletes until the filtered cursor is empty, so every row carrying this ID is removed, duplicates
// included.
bool Stationstabelle::lösche(int id)
{
    if (!wähle(QStringLiteral("\"ID\" = ?"), {id}))
        return false;
    while (!m_cursor->istLeer())
        m_cursor->löschen();
    return true;
}

// Returns whichever matching row the filtered cursor is on.
std::optional<StationsSchütze> Stationstabelle::mitId(int id)
{
    if (!wähle(QStringLiteral("\"ID\" = ?"), {id}))
        return std::nullopt;
    return aktuelle();
}

// When several archers share a name, only the row the filtered cursor lands on is returned.
std::optional<StationsSchütze> Stationstabelle::mitName(const QString& name)
{
    if (!wähle(QStringLiteral("\"Name\" = ?"), {name}))
        return std::nullopt;
    return aktuelle();
}

// Edits only the row the cursor lands on. When the ID is unknown, nothing is changed and no error
// is raised.
void Stationstabelle::setzeGruppe(int id, int gruppe, std::optional<int> parcours)
{
    if (!wähle(QStringLiteral("\"ID\" = ?"), {id}))
        return;
    m_cursor->bearbeiten();
    m_cursor->setze(QStringLiteral("Gruppe"), gruppe);
    if (parcours)
        m_cursor->setze(QStringLiteral("Parcours"), *parcours);
    m_cursor->speichern();
}

Datenbank* Stationstabelle::datenbank()
{
    return m_db.get();
}

// Uses a separate forward-only query instead of the cursor, so the cursor's filter and position
// stay untouched. rowid orders rows that share an ID.
QVector<StationsSchütze> Stationstabelle::alle()
{
    QVector<StationsSchütze> aus;
    if (!istOffen())
        return aus;
    // Table order: by ID, as the cursor shows it.
    QSqlQuery q(m_db->sql());
    q.setForwardOnly(true);
    if (!q.prepare(
            QStringLiteral("SELECT \"ID\", \"Name\", \"Gruppe\", \"Parcours\" FROM %1 ORDER BY \"ID\", rowid").arg(sqlName(Tabelle))))
        throw DatenbankFehler(QStringLiteral("Datenbankfehler: %1").arg(q.lastError().text()));
    führeAus(q);
    while (q.next())
        aus.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toInt()});
    return aus;
}

// A failed query also gives 0, the same as an empty table.
int Stationstabelle::anzahl()
{
    if (!istOffen())
        return 0;
    QSqlQuery q(m_db->sql());
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sqlName(Tabelle))) || !q.next())
        return 0;
    return q.value(0).toInt();
}
