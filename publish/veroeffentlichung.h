// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "publish/uebertragung.h"
#include "publish/webseite.h"
#include "publish/ziel.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

class IniDatei;
class Passwortspeicher;

// (ASCII name: moc reads this class.)
// Publishing the open tournament's results to the club's web space, at an interval and on
// request. Off by default; target and interval are kept per tournament.
//
// A run copies the file in one step (SQLite's backup) on a worker thread, reads the copy
// through a read-only connection of its own, builds the site there and uploads it; the desk's thread only starts runs and takes the
// report. A run asked for while one is going is made once that one ended. Failures leave
// everything as it was and the next interval tries again; nothing is ever written to the
// tournament file.
class Veroeffentlichung : public QObject
{
    Q_OBJECT
public:
    struct Bericht
    {
        bool ok = false;
        QDateTime zeit;     // end of the run
        int dateien = 0;
        qint64 bytes = 0;
        qint64 dauerMs = 0; // the whole run: reading, building, upload
        Übertragungsergebnis übertragung;
        QString meldung; // German reason when not ok
        QString grund;   // a few words of it, when it did not come from the transfer

        // "Veröffentlicht 10:42, 12 Dateien" or the reason.
        QString text() const;
        // One short line for the main status bar.
        QString kurz() const;
    };

    // bekannteRechner: our own known-hosts file. speicher may be nullptr (no secret store).
    Veroeffentlichung(IniDatei& ini, QString bekannteRechner, Passwortspeicher* speicher, Buchmaler buch = {},
                     QObject* parent = nullptr);
    ~Veroeffentlichung() override;

    void turnierGeöffnet(const QString& pfad);
    void turnierGeschlossen();
    bool turnierOffen() const { return !m_pfad.isEmpty(); }

    Veröffentlichungsziel ziel() const { return m_ziel; }
    // Stores the target for the open tournament and restarts the interval.
    void setzeZiel(const Veröffentlichungsziel& ziel);
    // Kept in memory for this program run; speichern also puts it in the secret store.
    void setzePasswort(const QString& passwort, bool speichern);
    bool hatPasswort() const { return m_passwörter.contains(m_ziel.kennung()); }
    // The user saw the fingerprint and accepts it for the target (ersetzen: in place of a
    // known key that changed). Takes effect at the next run.
    void bestätigeSchlüssel(const QString& fingerabdruck, bool ersetzen);

    // Starts a run now (or right after the running one).
    void jetzt();
    bool läuft() const { return m_läuft; }
    bool hatBericht() const { return m_bericht.zeit.isValid(); }
    const Bericht& letzterBericht() const { return m_bericht; }
    QString bekannteRechner() const { return m_bekannt; }

    // For tests and benchmarks: the interval in milliseconds instead of the target's minutes.
    void setzeTakt(int millisekunden);
    bool taktAktiv() const { return m_takt.isActive(); }

Q_SIGNALS:
    void gestartet();
    void beendet();
    // Another tournament (or none) is open now, with its own target.
    void turnierGewechselt();
    // No password known for the target: the window asks (once per program run).
    void passwortFehlt(const QString& kennung);

private:
    void holePasswort();
    void starte();
    void fertig(const Bericht& b);
    void stelleTakt();
    void scheitert(const QString& meldung, const QString& grund);

    IniDatei& m_ini;
    QString m_bekannt;
    Passwortspeicher* m_speicher;
    Buchmaler m_buch;
    QString m_pfad;
    Veröffentlichungsziel m_ziel;
    QHash<QString, QString> m_passwörter;
    QSet<QString> m_gefragt; // secret store already asked this run
    QString m_bestätigt;
    bool m_ersetzen = false;
    QTimer m_takt;
    int m_taktMs = 0;
    QTemporaryDir m_schnappschuss; // the copy a run reads, removed after each run
    QThread m_faden;
    QObject* m_arbeiter = nullptr;
    std::shared_ptr<std::atomic_bool> m_abbruch = std::make_shared<std::atomic_bool>(false);
    bool m_läuft = false;
    bool m_nochmal = false;
    Bericht m_bericht;
};
