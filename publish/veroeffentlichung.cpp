// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/veroeffentlichung.h"

#include "core/datenbank.h"
#include "publish/passwortspeicher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QThread>

#include <sqlite3.h>

namespace {
// Copies the tournament into the snapshot file with SQLite's backup in one step: the desk's
// next commit waits only for this copy (milliseconds), not for reading, building or the
// upload. Busy while the desk writes: tried again shortly after.
bool kopiere(const QString& quelle, const QString& ziel, const std::atomic_bool* abbruch, QString* fehler)
{
    // Removes a leftover snapshot first, so the backup always starts from an empty target file and
    // not from pages of an earlier run.
    QFile::remove(ziel);
    sqlite3* von = nullptr;
    sqlite3* nach = nullptr;
    // rc carries the first failure through to the report. Both handles are closed at the end,
    // whether or not they opened.
    int rc = sqlite3_open_v2(QFile::encodeName(quelle).constData(), &von, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(QFile::encodeName(ziel).constData(), &nach, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        // A short busy wait for each step; the outer loop does the longer waiting.
        sqlite3_busy_timeout(von, 100);
        if (sqlite3_backup* b = sqlite3_backup_init(nach, "main", von, "main")) {
            // At most 300 tries with a 20 ms pause after each busy one, ending early once the
            // abort flag is set. A step of -1 copies all pages at once, so the loop ends on the
            // first result that is neither busy nor locked.
            for (int versuch = 0; versuch < 300 && !(abbruch && abbruch->load()); ++versuch) {
                rc = sqlite3_backup_step(b, -1);
                if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                    break;
                QThread::msleep(20);
            }
            sqlite3_backup_finish(b);
        } else {
            // With no backup object, the reason is read from the target connection.
            rc = sqlite3_errcode(nach);
        }
    }
    // Only SQLITE_DONE counts as success. An abort or running out of tries leaves rc at busy or
    // locked, and that becomes the reason.
    if (rc != SQLITE_DONE && fehler)
        *fehler = QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(von);
    sqlite3_close(nach);
    return rc == SQLITE_DONE;
}

// The run itself, on the worker thread. The connection object is made and destroyed on
// the desk's thread (the set of open databases lives there); it is opened, read and
// closed here, so the connection belongs to this thread.
Veroeffentlichung::Bericht arbeite(const QString& turnier, Datenbank& db, const Veröffentlichungsziel& ziel, const Zugangsdaten& zugang,
                                  const Buchmaler& buch, const std::atomic_bool* abbruch)
{
    QElapsedTimer uhr;
    uhr.start();
    Veroeffentlichung::Bericht b;
    QString fehler;
    // A failed copy and a failed open give the same report, with the reason text from whichever
    // step failed.
    if (!kopiere(turnier, db.pfad(), abbruch, &fehler) || !db.öffnen({QStringLiteral("Turnier"), QStringLiteral("Schütze")}, &fehler)) {
        b.meldung = QStringLiteral("Die Turnierdatei konnte nicht gelesen werden: ") + fehler;
        // grund is set so the status bar shows this short reason instead of one derived from the
        // transfer.
        b.grund = QStringLiteral("Datei nicht lesbar");
    } else {
        // The whole site is built in memory before the copy is closed and deleted, so the upload
        // never needs the file.
        const Webseite seite = baueWebseite(db, QDateTime::currentDateTime(), buch);
        db.schließen();
        QFile::remove(db.pfad()); // the copy holds names: not kept longer than needed
        b.übertragung = übertrage(ziel, zugang, seite, abbruch);
        b.ok = b.übertragung.ok();
        b.meldung = b.übertragung.meldung;
        b.dateien = b.übertragung.dateien;
        b.bytes = b.übertragung.bytes;
    }
    // Also covers the failure path, where the copy may exist but was never read.
    QFile::remove(db.pfad());
    // Measured from before the copy, so dauerMs includes copying, building and the upload.
    b.dauerMs = uhr.elapsed();
    b.zeit = QDateTime::currentDateTime();
    return b;
}

// Maps the kind of transfer failure to the few words of the status bar; any kind not listed gives
// the generic word.
QString kurzerGrund(Übertragungsergebnis::Fehler f)
{
    using F = Übertragungsergebnis::Fehler;
    switch (f) {
    case F::Netz:
        return QStringLiteral("keine Verbindung");
    case F::Anmeldung:
        return QStringLiteral("Anmeldung abgelehnt");
    case F::RechnerUnbekannt:
        return QStringLiteral("Server unbestätigt");
    case F::RechnerGeändert:
        return QStringLiteral("Serverschlüssel geändert!");
    case F::Zertifikat:
        return QStringLiteral("Zertifikat ungültig");
    case F::Voll:
        return QStringLiteral("Server voll");
    case F::Zeit:
        return QStringLiteral("Zeitüberschreitung");
    case F::Rechte:
        return QStringLiteral("keine Schreibrechte");
    case F::Abgebrochen:
        return QStringLiteral("abgebrochen");
    default:
        return QStringLiteral("Fehler");
    }
}
} // namespace

QString Veroeffentlichung::Bericht::text() const
{
    // On success gives the time and the file count; otherwise the time and the full message, e.g.
    // "Nicht veröffentlicht (10:42): ...".
    if (ok)
        return QStringLiteral("Veröffentlicht %1, %2 Dateien").arg(zeit.toString(QStringLiteral("HH:mm"))).arg(dateien);
    return QStringLiteral("Nicht veröffentlicht (%1): %2").arg(zeit.toString(QStringLiteral("HH:mm")), meldung);
}

QString Veroeffentlichung::Bericht::kurz() const
{
    // Panel 1 of the status bar holds about forty characters; the whole reason is in the window.
    const QString uhr = zeit.toString(QStringLiteral("HH:mm"));
    if (ok)
        return QStringLiteral("Web: veröffentlicht %1").arg(uhr);
    // A reason set by this class (grund) wins over the one derived from the transfer error.
    return QStringLiteral("Web: %1 (%2)").arg(grund.isEmpty() ? kurzerGrund(übertragung.fehler) : grund, uhr);
}

Veroeffentlichung::Veroeffentlichung(IniDatei& ini, QString bekannteRechner, Passwortspeicher* speicher, Buchmaler buch, QObject* parent)
    : QObject(parent), m_ini(ini), m_bekannt(std::move(bekannteRechner)), m_speicher(speicher), m_buch(std::move(buch))
{
    // The worker is a plain QObject on its own low-priority thread. Runs are queued to it as
    // functors, and it is deleted on that thread when the thread finishes.
    m_faden.setObjectName(QStringLiteral("Veröffentlichen"));
    m_arbeiter = new QObject;
    m_arbeiter->moveToThread(&m_faden);
    connect(&m_faden, &QThread::finished, m_arbeiter, &QObject::deleteLater);
    m_faden.start(QThread::LowPriority);
    // Each timer tick asks for a run exactly as the button does.
    connect(&m_takt, &QTimer::timeout, this, &Veroeffentlichung::jetzt);
}

Veroeffentlichung::~Veroeffentlichung()
{
    // Setting the shared abort flag lets a running copy or upload stop early, so wait() does not
    // sit through a long transfer; quit() takes effect once the worker's current functor returns.
    m_abbruch->store(true);
    m_faden.quit();
    m_faden.wait();
}

void Veroeffentlichung::turnierGeöffnet(const QString& pfad)
{
    // The target is read from the settings by tournament path, and the previous tournament's
    // report is dropped.
    m_pfad = pfad;
    m_ziel = leseZiel(m_ini, pfad);
    m_bericht = {};
    stelleTakt();
    Q_EMIT turnierGewechselt();
}

void Veroeffentlichung::turnierGeschlossen()
{
    m_pfad.clear();
    m_ziel = {};
    // A pending re-run is forgotten, so it is not made for a tournament opened later while the
    // current run is still going.
    m_nochmal = false;
    m_bericht = {};
    stelleTakt();
    Q_EMIT turnierGewechselt();
}

void Veroeffentlichung::setzeZiel(const Veröffentlichungsziel& ziel)
{
    // Targets are stored per tournament, so without an open one there is nowhere to keep it.
    if (!turnierOffen())
        return;
    m_ziel = ziel;
    schreibeZiel(m_ini, m_pfad, ziel);
    stelleTakt();
}

void Veroeffentlichung::setzePasswort(const QString& passwort, bool speichern)
{
    // Passwords are keyed by the target's identifier, so a changed target does not reuse another
    // target's password.
    const QString k = m_ziel.kennung();
    m_passwörter.insert(k, passwort);
    if (speichern && m_speicher)
        m_speicher->schreib(k, passwort);
}

void Veroeffentlichung::bestätigeSchlüssel(const QString& fingerabdruck, bool ersetzen)
{
    // Kept until a run succeeds; fertig clears it then.
    m_bestätigt = fingerabdruck;
    m_ersetzen = ersetzen;
}

void Veroeffentlichung::setzeTakt(int millisekunden)
{
    m_taktMs = millisekunden;
    stelleTakt();
}

void Veroeffentlichung::stelleTakt()
{
    // A positive override wins; otherwise minutes become milliseconds, e.g. 5 gives 300000. The
    // target's interval must still be above zero, so the override alone never switches the timer
    // on.
    const int ms = m_taktMs > 0 ? m_taktMs : m_ziel.intervall * 60 * 1000;
    if (turnierOffen() && m_ziel.intervall > 0 && ms > 0)
        m_takt.start(ms);
    else
        m_takt.stop();
}

void Veroeffentlichung::scheitert(const QString& meldung, const QString& grund)
{
    // A report made without a run: only time, message and short reason, and ok stays false.
    Bericht b;
    b.zeit = QDateTime::currentDateTime();
    b.meldung = meldung;
    b.grund = grund;
    m_bericht = b;
    Q_EMIT beendet();
}

void Veroeffentlichung::jetzt()
{
    // Requests made during a run, or while the secret store is being asked, collapse into one
    // flag, and fertig makes a single extra run.
    if (m_läuft) {
        m_nochmal = true;
        return;
    }
    if (!turnierOffen())
        return scheitert(QStringLiteral("Es ist kein Turnier geöffnet."), QStringLiteral("kein Turnier"));
    if (!m_ziel.vollständig())
        return scheitert(QStringLiteral("Es ist noch kein Ziel eingestellt (Server und Benutzer fehlen)."), QStringLiteral("kein Ziel"));
    holePasswort();
}

void Veroeffentlichung::holePasswort()
{
    // Order: memory, then the secret store once per identifier and program run, then an SFTP key
    // file, then asking the user.
    const QString k = m_ziel.kennung();
    if (m_passwörter.contains(k))
        return starte();
    // After a refusal, fertig drops the password from memory. Because the identifier stays in
    // m_gefragt, the store is not asked again, and the user is asked instead.
    if (m_speicher && !m_gefragt.contains(k)) {
        m_gefragt.insert(k);
        m_läuft = true; // the store answers later; no second run meanwhile
        // The callback holds a guarded pointer. m_läuft is cleared before jetzt(), so the answer
        // starts the run instead of being queued as a re-run. With no password, the second pass
        // skips the store.
        m_speicher->lies(k, [selbst = QPointer<Veroeffentlichung>(this), k](std::optional<QString> passwort) {
            if (!selbst)
                return; // the store answered after the program part ended
            selbst->m_läuft = false;
            if (passwort)
                selbst->m_passwörter.insert(k, *passwort);
            selbst->jetzt();
        });
        return;
    }
    // A key file without passphrase needs none.
    if (!m_ziel.schlüsselDatei.isEmpty() && m_ziel.art == Veröffentlichungsziel::Art::Sftp) {
        // The empty password is stored so later runs take the first branch directly.
        m_passwörter.insert(k, QString());
        return starte();
    }
    // A directly connected slot may hand over a password during the emit, which is why the map is
    // checked again right after.
    Q_EMIT passwortFehlt(k);
    if (!m_passwörter.contains(k)) {
        // A refused password keeps its reason on show until a new one is given.
        if (m_bericht.übertragung.fehler == Übertragungsergebnis::Fehler::Anmeldung) {
            Q_EMIT beendet();
            return;
        }
        return scheitert(QStringLiteral("Es ist kein Passwort für %1 bekannt.").arg(m_ziel.benutzer), QStringLiteral("Passwort fehlt"));
    }
    starte();
}

void Veroeffentlichung::starte()
{
    // Set before queueing so further requests wait for this run.
    m_läuft = true;
    m_nochmal = false;
    Q_EMIT gestartet();
    Zugangsdaten zugang;
    zugang.passwort = m_passwörter.value(m_ziel.kennung());
    zugang.bekannteRechner = m_bekannt;
    zugang.bestätigterSchlüssel = m_bestätigt;
    zugang.schlüsselErsetzen = m_ersetzen;
    // Made here on the desk's thread, at a fixed name in the temporary folder; runs never overlap,
    // so no two runs share the file.
    auto db = std::make_shared<Datenbank>(m_schnappschuss.filePath(QStringLiteral("schnappschuss.tm4")), Datenbank::Modus::NurLesen);
    // Path, target, access data and book painter are captured by value, so later changes on the
    // desk do not reach this run. The abort flag is shared, so the destructor can still reach it.
    QMetaObject::invokeMethod(
        m_arbeiter,
        [this, turnier = m_pfad, db, ziel = m_ziel, zugang, buch = m_buch, abbruch = m_abbruch]() mutable {
            const Bericht b = arbeite(turnier, *db, ziel, zugang, buch, abbruch.get());
            // The connection object goes back to be destroyed where it was made.
            QMetaObject::invokeMethod(this, [this, db = std::move(db), b]() mutable {
                db.reset();
                fertig(b);
            });
        },
        Qt::QueuedConnection);
}

void Veroeffentlichung::fertig(const Bericht& b)
{
    m_läuft = false;
    m_bericht = b;
    // A confirmed key is used for every run until one succeeds, then dropped.
    if (b.ok && !m_bestätigt.isEmpty()) {
        m_bestätigt.clear();
        m_ersetzen = false;
    }
    if (b.übertragung.fehler == Übertragungsergebnis::Fehler::Anmeldung)
        m_passwörter.remove(m_ziel.kennung()); // asked again rather than tried again and again
    // beendet comes before the re-run, so listeners see this report while m_läuft is false.
    Q_EMIT beendet();
    // A re-run asked for before the tournament was closed is skipped.
    if (m_nochmal && turnierOffen())
        jetzt();
}
