// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/datenbank.h"

#include "core/datenbankmeldung.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <QSqlDriver>

#include <mutex>
#include <set>

#include <sqlite3.h>

static void initVorlagen()
{
    Q_INIT_RESOURCE(templates);
}

namespace {
thread_local int schreibtransaktionenDesThreads = 0;

std::set<Datenbank*>& offeneDatenbanken()
{
    static std::set<Datenbank*> alle;
    return alle;
}

// Connections are also made and dropped on worker threads (publishing reads a copy of the
// file there), so the set is changed under a lock.
std::recursive_mutex& offeneDatenbankenSperre()
{
    static std::recursive_mutex sperre;
    return sperre;
}

QString fehlerText(const QSqlError& e)
{
    return Datenbankmeldung::text(e);
}

sqlite3* sqliteHandle(const QSqlDatabase& db);
} // namespace

DatenbankFehler::DatenbankFehler(const QString& meldung, Art art) : std::runtime_error(meldung.toStdString()), m_art(art) {}

QString DatenbankFehler::meldung() const
{
    return QString::fromStdString(what());
}

Datenbank::Datenbank(const QString& pfad, Modus modus, int wartezeitMs) : m_pfad(pfad), m_modus(modus), m_wartezeit(wartezeitMs)
{
    static QAtomicInt zähler;
    m_verbindung = QStringLiteral("vendrel-%1").arg(zähler.fetchAndAddRelaxed(1));
    m_faden = QThread::currentThread();
    const std::lock_guard<std::recursive_mutex> gesperrt(offeneDatenbankenSperre());
    offeneDatenbanken().insert(this);
}

Datenbank::~Datenbank()
{
    m_versionsAbfrage.reset();
    schließen();
    {
        const std::lock_guard<std::recursive_mutex> gesperrt(offeneDatenbankenSperre());
        offeneDatenbanken().erase(this);
    }
}

bool Datenbank::öffnen(const QStringList& pflichtTabellen, QString* fehler)
{
    auto melde = [&](const QString& text) {
        if (fehler)
            *fehler = text;
        schließen();
        return false;
    };
    m_leser.reset();
    QFileInfo info(m_pfad);
    if (!info.exists() || !info.isFile())
        return melde(QStringLiteral("Die Datei \"%1\" existiert nicht.").arg(m_pfad));
    if (!info.isReadable())
        return melde(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(m_pfad));

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_verbindung);
        db.setDatabaseName(m_pfad);
        QString optionen = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(std::max(0, m_wartezeit));
        // Read-only connections (and files the user may not write) never change the file.
        if (m_modus == Modus::NurLesen || !info.isWritable())
            optionen += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(optionen);
        if (!db.open())
            return melde(fehlerText(db.lastError()));
    }
    // SQLite opens anything lazily; reading the schema proves the file is a database.
    QSqlQuery q(sql());
    if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        return melde(fehlerText(q.lastError()));
    QStringList tabellen;
    while (q.next())
        tabellen << q.value(0).toString();
    for (const QString& t : pflichtTabellen)
        if (!tabellen.contains(t))
            return melde(QStringLiteral("Die Tabelle \"%1\" fehlt.").arg(t));
    // Savepoints (one per imported line) keep their journals in memory, not in temp files.
    q.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    q.finish();
    {
        const std::lock_guard<std::recursive_mutex> gesperrt(offeneDatenbankenSperre());
        m_handle = sqliteHandle(sql());
        m_datei = info.canonicalFilePath();
    }
    if (m_handle)
        sqlite3_busy_handler(m_handle, &Datenbank::warteAufSperre, this);
    return true;
}

// Replaces SQLite's busy timeout: another program's lock is waited for m_wartezeit ms, a
// lock of a transaction of this program on another thread until it ends (at most
// HöchsteHauswartezeit), unless that connection's transactions may be long. Without that, a page being read on the pages' thread
// while the desk commits made the desk's save fail as if another program held the file.
int Datenbank::warteAufSperre(void* selbst, int versuche)
{
    auto* db = static_cast<Datenbank*>(selbst);
    // No wait at all is the web side's connections on the desk's thread: they answer 503 or
    // keep what they built rather than hold the desk's event loop for a commit elsewhere.
    if (db->m_wartezeit <= 0)
        return 0;
    if (versuche == 0) {
        db->m_warteuhr.start();
        db->m_zuletztImProgramm = -1;
    }
    const qint64 gewartet = db->m_warteuhr.elapsed();
    if (gewartet >= HöchsteHauswartezeit)
        return 0;
    if (db->andereTransaktionImProgramm())
        db->m_zuletztImProgramm = gewartet;
    // A transaction of this program that just ended may still be releasing its lock.
    const bool imProgramm = db->m_zuletztImProgramm >= 0 && gewartet - db->m_zuletztImProgramm < 200;
    if (gewartet >= db->m_wartezeit && !imProgramm)
        return 0;
    QThread::usleep(versuche < 10 ? 500 : 2000);
    return 1;
}

bool Datenbank::andereTransaktionImProgramm() const
{
    const std::lock_guard<std::recursive_mutex> gesperrt(offeneDatenbankenSperre());
    for (const Datenbank* andere : offeneDatenbanken()) {
        // A connection of this thread cannot end its transaction while this one waits.
        if (andere == this || !andere->m_handle || andere->m_faden == m_faden || andere->m_datei != m_datei)
            continue;
        // The desk's transactions may be long (an import of many lines): a phone is better
        // told to come back than held that long.
        if (andere->m_langeTransaktionen)
            continue;
        // Only flags of the other connection are read; its handle stays open while the
        // registry's lock is held (schließen() clears it under that lock first). SQLite's own
        // flag also shows a transaction begun without beginne().
        if (andere->m_inTransaktion.load() || sqlite3_get_autocommit(andere->m_handle) == 0)
            return true;
    }
    return false;
}

void Datenbank::schließen()
{
    m_versionsAbfrage.reset();
    m_leser.reset(); // SQLite closes no connection that still has prepared statements
    m_protokoll.neueEpoche();
    {
        const std::lock_guard<std::recursive_mutex> gesperrt(offeneDatenbankenSperre());
        m_handle = nullptr;
        m_datei.clear();
    }
    if (!QSqlDatabase::contains(m_verbindung))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
        if (db.isOpen() && m_tiefe > 0) {
            db.rollback();
            m_tiefe = 0;
            beendet(false);
        }
        db.close();
    }
    m_tiefe = 0;
    m_schreibtInTransaktion = false;
    QSqlDatabase::removeDatabase(m_verbindung);
}

bool Datenbank::istOffen() const
{
    return QSqlDatabase::contains(m_verbindung) && QSqlDatabase::database(m_verbindung, false).isOpen();
}

QSqlDatabase Datenbank::sql() const
{
    return QSqlDatabase::database(m_verbindung, false);
}

void Datenbank::ausführen(const QString& anweisung, const QVariantList& werte)
{
    QSqlQuery q(sql());
    if (!q.prepare(anweisung))
        throw DatenbankFehler(fehlerText(q.lastError()));
    for (const QVariant& w : werte)
        q.addBindValue(w);
    const qint64 vorher = m_tiefe == 0 && m_beobachter.ende ? gesamtÄnderungen() : 0;
    if (!q.exec())
        throw DatenbankFehler(fehlerText(q.lastError()));
    // Outside a transaction the statement is committed as it returns.
    if (m_tiefe == 0 && m_beobachter.ende) {
        const qint64 zeilen = gesamtÄnderungen() - vorher;
        if (zeilen > 0)
            m_beobachter.ende(true, zeilen);
    }
}

int Datenbank::offeneSchreibtransaktionen()
{
    return schreibtransaktionenDesThreads;
}

qint64 Datenbank::gesamtÄnderungen() const
{
    sqlite3* h = istOffen() ? sqliteHandle(sql()) : nullptr;
    return h ? sqlite3_total_changes64(h) : 0;
}

void Datenbank::beendet(bool bestätigt)
{
    m_inTransaktion = false;
    if (m_zähltAlsSchreiber) {
        m_zähltAlsSchreiber = false;
        --schreibtransaktionenDesThreads;
    }
    if (m_beobachter.ende)
        m_beobachter.ende(bestätigt, gesamtÄnderungen() - m_änderungenBeiBeginn);
}

namespace {
// Progress of a VACUUM: SQLite reports every 1000 VM steps; the total is estimated from
// the rows of each table and the indexes they feed (about four steps per row and index).
struct Verdichtung
{
    const std::function<void(int)>* melde = nullptr;
    qint64 schritte = 0;
    qint64 geschätzt = 1;
    int zuletzt = 0;
};

int verdichtungsSchritt(void* zeiger)
{
    auto* v = static_cast<Verdichtung*>(zeiger);
    v->schritte += 1000;
    const int prozent = int(std::min<qint64>(99, v->schritte * 100 / v->geschätzt));
    if (prozent > v->zuletzt) {
        v->zuletzt = prozent;
        (*v->melde)(prozent);
    }
    return 0;
}

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}
// Qt's errors of BEGIN and COMMIT carry no result code; SQLite still holds it.
QString transaktionsFehler(const QSqlDatabase& db)
{
    const QSqlError e = db.lastError();
    int code = Datenbankmeldung::code(e);
    if (code == 0)
        if (sqlite3* h = sqliteHandle(db))
            code = sqlite3_errcode(h);
    return Datenbankmeldung::text(code, e.databaseText().isEmpty() ? e.text() : e.databaseText());
}
} // namespace

void Datenbank::liesZeilen(const QString& anweisung, const QVariantList& werte, const std::function<void(const Zeilenleser::Zeile&)>& zeile)
{
    if (!m_leser) {
        sqlite3* handle = istOffen() ? sqliteHandle(sql()) : nullptr;
        if (!handle)
            throw DatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
        m_leser = std::make_unique<Zeilenleser>(handle);
    }
    m_leser->lies(anweisung, werte, zeile);
}

void Datenbank::kompaktieren(const std::function<void(int)>& fortschritt)
{
    if (!istOffen() || m_modus == Modus::NurLesen || m_tiefe > 0)
        return;
    if (fortschritt)
        fortschritt(0);
    Verdichtung v;
    v.melde = &fortschritt;
    sqlite3* handle = fortschritt ? sqliteHandle(sql()) : nullptr;
    if (handle) {
        QSqlQuery q(sql());
        QStringList tabellen;
        if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
            while (q.next())
                tabellen << q.value(0).toString();
        for (const QString& t : tabellen) {
            const QString name = QLatin1Char('"') + QString(t).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
            qint64 zeilen = 0, indizes = 0;
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name)) && q.next())
                zeilen = q.value(0).toLongLong();
            if (q.exec(QStringLiteral("PRAGMA index_list(%1)").arg(name)))
                while (q.next())
                    ++indizes;
            v.geschätzt += zeilen * 4 * (1 + indizes);
        }
        sqlite3_progress_handler(handle, 1000, &verdichtungsSchritt, &v);
    }
    struct Abmelden
    {
        sqlite3* h;
        ~Abmelden()
        {
            if (h)
                sqlite3_progress_handler(h, 0, nullptr, nullptr);
        }
    } abmelden{handle};
    ausführen(QStringLiteral("VACUUM"));
    m_protokoll.neueEpoche(); // row ids of tables without their own key may be new
    if (fortschritt)
        fortschritt(100);
}

void Datenbank::beginne()
{
    if (m_tiefe++ == 0) {
        m_inTransaktion = true;
        m_abgebrochen = false;
        m_schreibtInTransaktion = false;
        const bool schreibend = m_modus == Modus::LesenSchreiben && m_handle && sqlite3_db_readonly(m_handle, "main") == 0;
        const bool begonnen = schreibend ? QSqlQuery(sql()).exec(QStringLiteral("BEGIN IMMEDIATE")) : sql().transaction();
        if (!begonnen) {
            m_tiefe = 0;
            m_inTransaktion = false;
            throw DatenbankFehler(transaktionsFehler(sql()));
        }
        m_änderungenBeiBeginn = gesamtÄnderungen();
        if (m_modus == Modus::LesenSchreiben) {
            m_zähltAlsSchreiber = true;
            ++schreibtransaktionenDesThreads;
        }
    }
}

void Datenbank::bestätige()
{
    if (m_tiefe == 0)
        return;
    if (--m_tiefe == 0) {
        m_schreibtInTransaktion = false;
        if (m_abgebrochen) {
            sql().rollback();
            m_protokoll.neueEpoche();
            beendet(false);
            throw DatenbankFehler(QStringLiteral("Die Änderungen wurden verworfen."), DatenbankFehler::Art::Speichern);
        }
        if (!sql().commit()) {
            const QString grund = transaktionsFehler(sql());
            sql().rollback();
            m_protokoll.neueEpoche();
            beendet(false);
            throw DatenbankFehler(QStringLiteral("Die Änderungen konnten nicht gespeichert werden.\n%1").arg(grund),
                                  DatenbankFehler::Art::Speichern);
        }
        beendet(true);
    }
}

void Datenbank::zurückrollen()
{
    if (m_tiefe == 0)
        return;
    // An inner rollback spoils the whole outer transaction.
    if (--m_tiefe == 0) {
        m_schreibtInTransaktion = false;
        sql().rollback();
        m_protokoll.neueEpoche();
        beendet(false);
    } else
        m_abgebrochen = true;
}

void Datenbank::alleZurückrollen()
{
    const std::lock_guard<std::recursive_mutex> gesperrt(offeneDatenbankenSperre());
    for (Datenbank* db : offeneDatenbanken()) {
        // A connection belongs to its thread: another thread's work (a phone's store, the
        // pages' reader) is not this error's to end, and touching it here would race it.
        if (db->m_faden != QThread::currentThread())
            continue;
        const bool offen = db->m_tiefe > 0;
        if (offen && db->istOffen())
            db->sql().rollback();
        db->m_protokoll.neueEpoche();
        db->m_schreibtInTransaktion = false;
        db->m_tiefe = 0;
        if (offen)
            db->beendet(false);
    }
}

Änderungsprotokoll::Stand Datenbank::stand()
{
    sqlite3* handle = istOffen() ? sqliteHandle(sql()) : nullptr;
    if (!handle) {
        m_protokoll.neueEpoche();
        return m_protokoll.stand();
    }
    // data_version moves only with commits of other connections; total_changes counts every
    // row this connection wrote, so a write the log did not see shows as a difference.
    qint64 version = m_datenVersion;
    if (!m_schreibtInTransaktion) {
        if (!m_versionsAbfrage) {
            m_versionsAbfrage = std::make_unique<QSqlQuery>(sql());
            m_versionsAbfrage->setForwardOnly(true);
            m_versionsAbfrage->prepare(QStringLiteral("PRAGMA data_version"));
        }
        version = -2;
        if (m_versionsAbfrage->exec() && m_versionsAbfrage->next())
            version = m_versionsAbfrage->value(0).toLongLong();
        m_versionsAbfrage->finish();
    }
    const qint64 änderungen = sqlite3_total_changes64(handle);
    if (version < 0 || version != m_datenVersion || änderungen != m_bekannteÄnderungen) {
        m_protokoll.neueEpoche();
        m_datenVersion = version;
        m_bekannteÄnderungen = änderungen;
    }
    return m_protokoll.stand();
}

void Datenbank::vermerke(const QString& tabelle, qint64 rowid, const QStringList& felder)
{
    m_protokoll.vermerke(tabelle, rowid);
    m_schreibtInTransaktion = m_tiefe > 0;
    if (sqlite3* handle = sqliteHandle(sql()))
        m_bekannteÄnderungen = sqlite3_total_changes64(handle);
    if (m_beobachter.geschrieben)
        m_beobachter.geschrieben(tabelle, rowid, felder);
    if (m_tiefe == 0 && m_beobachter.ende)
        m_beobachter.ende(true, 1);
}

void Datenbank::vermerke(const QString& tabelle, const QVector<qint64>& rowids, const QStringList& felder)
{
    if (rowids.isEmpty())
        return;
    for (const qint64 rowid : rowids)
        m_protokoll.vermerke(tabelle, rowid);
    m_schreibtInTransaktion = m_tiefe > 0;
    if (sqlite3* handle = sqliteHandle(sql()))
        m_bekannteÄnderungen = sqlite3_total_changes64(handle);
    if (m_beobachter.geschrieben)
        for (const qint64 rowid : rowids)
            m_beobachter.geschrieben(tabelle, rowid, felder);
    if (m_tiefe == 0 && m_beobachter.ende)
        m_beobachter.ende(true, rowids.size());
}

Transaktion::Transaktion(Datenbank& db) : m_db(db)
{
    m_db.beginne();
}

Transaktion::~Transaktion()
{
    if (!m_fertig)
        m_db.zurückrollen();
}

void Transaktion::bestätigen()
{
    m_fertig = true;
    m_db.bestätige();
}

QByteArray vorlagenInhalt(const QString& vorlage)
{
    initVorlagen();
    QFile f(QStringLiteral(":/templates/") + vorlage);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool schreibeVorlage(const QString& vorlage, const QString& pfad, QString* fehler)
{
    const QByteArray inhalt = vorlagenInhalt(vorlage);
    if (inhalt.isEmpty()) {
        if (fehler)
            *fehler = QStringLiteral("Die Vorlage \"%1\" fehlt im Programm.").arg(vorlage);
        return false;
    }
    QSaveFile datei(pfad);
    datei.setDirectWriteFallback(true);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size() || !datei.commit()) {
        if (fehler)
            *fehler = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2").arg(pfad, datei.errorString());
        return false;
    }
    return true;
}
