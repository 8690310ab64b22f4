// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/aenderung.h"
#include "core/datenbank.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <type_traits>
#include <vector>

// The open tournament file and everything that writes it. It holds the desk's connection,
// opens further connections to the same file for those that need their own (pages read
// through a read-only one, phones store through theirs), ends every write transaction of
// the desk's connection, and announces each committed change once the outermost commit
// has returned, never while a write transaction is open on this thread.
//
// stand() rises with every commit and with every rollback of a transaction that wrote, so
// anything cached against it is never served after the data it was built from vanished.
class OffenesTurnier : public QObject
{
    Q_OBJECT
public:
    // The desk's connection never waits longer than this for another program's lock, in ms:
    // a locked file must not freeze the window. Connections of their own choose their wait.
    static constexpr int Wartezeit = 100;

    explicit OffenesTurnier(QObject* parent = nullptr);
    ~OffenesTurnier() override;

    // Opens the file on the desk's connection (closing what was open). False with a German
    // reason when it is no usable database holding the tables.
    bool öffnen(const QString& pfad, const QStringList& pflichtTabellen, QString* fehler = nullptr);
    // Closes the desk's connection; pending announcements are still delivered.
    void schließen();
    bool istOffen() const;
    QString pfad() const { return m_pfad; } // the owner's thread

    // The desk's read-write connection; nullptr while nothing is open.
    Datenbank* datenbank() const { return m_db.get(); }

    // A connection of its own to the open file, opened, belonging to the calling thread (any
    // thread); nullptr with a German reason when no file is open or it cannot be opened. Its commits are not seen by the owner: whoever
    // writes through it reports them with meldeAenderung().
    std::unique_ptr<Datenbank> neueVerbindung(Datenbank::Modus modus, int wartezeitMs = Wartezeit, QString* fehler = nullptr) const;

    // The committed state: rises on every commit and every rollback that wrote. Any thread.
    quint64 stand() const { return m_stand.load(std::memory_order_acquire); }

    // A write on the desk's connection: begins a transaction (nesting into one already open)
    // and rolls it back when the scope is left without bestätigen(), also by an exception.
    // What it names (archers, fields) goes into the announcement; a write that names
    // nothing is announced from the rows the cursors wrote, or as "all" if others were written.
    class Schreiben
    {
    public:
        explicit Schreiben(OffenesTurnier& besitzer, Herkunft herkunft = Herkunft::Tisch);
        ~Schreiben();
        Schreiben(const Schreiben&) = delete;
        Schreiben& operator=(const Schreiben&) = delete;

        void schütze(qint64 id, const QStringList& felder = {});
        void alleSchützen();
        // Commits (the outermost scope); throws DatenbankFehler when it failed.
        void bestätigen();

    private:
        OffenesTurnier& m_besitzer;
        Herkunft m_vorherigeHerkunft;
        bool m_fertig = false;
    };

    // Runs fn inside a Schreiben scope and commits; fn may take the scope as its argument.
    template<class F>
    decltype(auto) schreibe(Herkunft herkunft, F&& fn)
    {
        Schreiben s(*this, herkunft);
        if constexpr (std::is_invocable_v<F, Schreiben&>) {
            if constexpr (std::is_void_v<std::invoke_result_t<F, Schreiben&>>) {
                fn(s);
                s.bestätigen();
            } else {
                auto ergebnis = fn(s);
                s.bestätigen();
                return ergebnis;
            }
        } else if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
            fn();
            s.bestätigen();
        } else {
            auto ergebnis = fn();
            s.bestätigen();
            return ergebnis;
        }
    }

    // A change committed on another connection (a phone's store): raises the stand and
    // announces it like the desk's own. Call after that commit returned; any thread.
    // Returns the new stand.
    quint64 meldeAenderung(Aenderung aenderung);

    // Announcements not yet delivered (they go out on the next turn of the event loop).
    bool hatAusstehende() const { return !m_ausstehend.empty(); }

Q_SIGNALS:
    // One committed change; consecutive ones of the same origin arrive merged.
    void geaendert(const Aenderung& aenderung);
    void geoeffnet(const QString& pfad);
    void wirdGeschlossen();

private:
    void geschrieben(const QString& tabelle, qint64 rowid, const QStringList& felder);
    void transaktionEnde(bool bestätigt, qint64 zeilen);
    quint64 erhöheStand();
    void vormerken(Aenderung a);
    void vergissLaufendes();
    void liefereAus();

    mutable QMutex m_pfadSperre; // path and tables, read by neueVerbindung() on any thread
    QString m_pfad;
    QStringList m_pflichtTabellen;
    std::unique_ptr<Datenbank> m_db;
    std::atomic<quint64> m_stand{1};
    Herkunft m_herkunft = Herkunft::Tisch; // of the write in progress on the desk's connection
    Aenderung m_laufend;                   // what the write in progress named or wrote
    qint64 m_laufendVermerkt = 0;          // rows of it the cursors reported
    bool m_laufendBenannt = false;         // a Schreiben scope named archers
    std::vector<Aenderung> m_ausstehend;
    bool m_auslieferungGeplant = false;
};
