// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/aenderungsprotokoll.h"
#include "core/zeilenleser.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

class QSqlQuery;
struct sqlite3;

// A failed database operation. The message is German and names the cause, so the
// application-wide handler can show it as it is.
class DatenbankFehler : public std::runtime_error
{
public:
    // Speichern: the final commit failed, so nothing of the transaction is in the file.
    enum class Art { Allgemein, Speichern };
    explicit DatenbankFehler(const QString& meldung, Art art = Art::Allgemein);
    QString meldung() const;
    Art art() const { return m_art; }

private:
    Art m_art;
};

// One connection to one database file, shared by every cursor of the process that works
// on that file. Not copyable; closing happens in the destructor.
class Datenbank
{
public:
    enum class Modus { LesenSchreiben, NurLesen };

    // How long a statement waits for another program's lock before it fails, in ms.
    static constexpr int StandardWartezeit = 2000;
    // A lock held by a transaction of this program on another thread (the pages' reader, the
    // phones' writer) is waited for beyond that: it ends by itself. This is the limit, in ms.
    // Transactions of a connection marked with erlaubeLangeTransaktionen() are not waited for,
    // and a connection made with no wait (0 ms) waits for nothing.
    static constexpr int HöchsteHauswartezeit = 10000;

    Datenbank(const QString& pfad, Modus modus = Modus::LesenSchreiben, int wartezeitMs = StandardWartezeit);
    ~Datenbank();
    Datenbank(const Datenbank&) = delete;
    Datenbank& operator=(const Datenbank&) = delete;

    // Opens the file and checks that it is a database holding the given tables.
    // Returns false (with a German reason in fehler) for a missing, damaged or foreign file.
    bool öffnen(const QStringList& pflichtTabellen, QString* fehler = nullptr);
    void schließen();
    bool istOffen() const;

    QString pfad() const { return m_pfad; }
    int wartezeit() const { return m_wartezeit; }
    // This connection's transactions may last long (the desk's: an import of many lines), so
    // other connections of this program give up on them after their own wait.
    void erlaubeLangeTransaktionen() { m_langeTransaktionen = true; }
    QSqlDatabase sql() const;

    // Runs a statement that needs no result; throws DatenbankFehler on failure.
    void ausführen(const QString& anweisung, const QVariantList& werte = {});

    // Reads every row of a SELECT the program wrote, straight from SQLite (see Zeilenleser):
    // for reads of whole tables. The statement stays prepared while the file is open.
    void liesZeilen(const QString& anweisung, const QVariantList& werte, const std::function<void(const Zeilenleser::Zeile&)>& zeile);

    // Rebuilds the file without free pages. Progress in percent, rising from 0 to 100.
    void kompaktieren(const std::function<void(int)>& fortschritt = {});

    // Transactions nest: only the outermost one talks to the database. A read-write
    // connection takes the write lock at once (BEGIN IMMEDIATE): a transaction that had read
    // first could otherwise find another connection's write pending and fail without waiting.
    void beginne();
    void bestätige();
    void zurückrollen();
    int transaktionsTiefe() const { return m_tiefe; }
    Modus modus() const { return m_modus; }

    // Write transactions open on the calling thread, over every read-write connection: while
    // one is open no event may be delivered on that thread.
    static int offeneSchreibtransaktionen();

    // Who watches this connection's writes (the owner of the open tournament). geschrieben
    // runs for each row a cursor wrote (felder empty: the whole row, a delete); ende runs
    // after the outermost transaction ended (bestätigt: its commit returned; zeilen: rows
    // changed by it, as SQLite counts them) and after every write outside a transaction
    // (bestätigt, as SQLite committed it at once).
    struct Beobachter
    {
        std::function<void(const QString& tabelle, qint64 rowid, const QStringList& felder)> geschrieben;
        std::function<void(bool bestätigt, qint64 zeilen)> ende;
    };
    void setzeBeobachter(Beobachter beobachter) { m_beobachter = std::move(beobachter); }

    // Every open database of the calling thread, so the error handler can roll back whatever
    // is pending there.
    static void alleZurückrollen();

    // Bookkeeping for the cursors' one-row refresh. stand() first checks whether the file
    // changed past the log (other statements, other connections) and then starts a new
    // epoch; a cursor calls it before it writes and vermerke() after each row it wrote.
    Änderungsprotokoll::Stand stand();
    void vermerke(const QString& tabelle, qint64 rowid, const QStringList& felder = {});
    // The same for many rows written with the same fields (a bulk post).
    void vermerke(const QString& tabelle, const QVector<qint64>& rowids, const QStringList& felder);
    const Änderungsprotokoll& protokoll() const { return m_protokoll; }
    // Anything that may have changed rows without the log (a rollback to a savepoint).
    void neueEpoche() { m_protokoll.neueEpoche(); }

private:
    qint64 gesamtÄnderungen() const;
    void beendet(bool bestätigt);
    static int warteAufSperre(void* selbst, int versuche);
    bool andereTransaktionImProgramm() const;

    QString m_pfad;
    QString m_verbindung;
    class QThread* m_faden = nullptr; // where it was made: the only thread that uses it
    Modus m_modus;
    int m_wartezeit;
    QElapsedTimer m_warteuhr;
    qint64 m_zuletztImProgramm = -1;          // ms into the wait when a transaction of this program was last seen
    std::atomic<bool> m_inTransaktion{false}; // from BEGIN until its commit or rollback returned
    bool m_langeTransaktionen = false;
    QString m_datei;                          // canonical path while open: connections of one file find each other
    sqlite3* m_handle = nullptr;              // while open; read by other threads under the registry's lock
    int m_tiefe = 0;
    bool m_zähltAlsSchreiber = false; // counted in offeneSchreibtransaktionen()
    qint64 m_änderungenBeiBeginn = 0;
    Beobachter m_beobachter;
    bool m_abgebrochen = false;
    Änderungsprotokoll m_protokoll;
    qint64 m_bekannteÄnderungen = -1;
    qint64 m_datenVersion = -1;
    bool m_schreibtInTransaktion = false; // holds the write lock: no other connection commits
    std::unique_ptr<QSqlQuery> m_versionsAbfrage;
    std::unique_ptr<Zeilenleser> m_leser;
};

// Scope guard for a transaction: rolls back unless bestätigen() was called, also when an
// exception leaves the scope.
class Transaktion
{
public:
    explicit Transaktion(Datenbank& db);
    ~Transaktion();
    Transaktion(const Transaktion&) = delete;
    Transaktion& operator=(const Transaktion&) = delete;
    void bestätigen();

private:
    Datenbank& m_db;
    bool m_fertig = false;
};

// Writes one of the embedded empty databases ("DATABASE", "HISTORY", ...) byte for byte
// to a path, replacing a file of that name. Returns false with a German reason.
bool schreibeVorlage(const QString& vorlage, const QString& pfad, QString* fehler = nullptr);
QByteArray vorlagenInhalt(const QString& vorlage);
