// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/offenesturnier.h"

#include <QMutexLocker>
#include <QThread>

namespace {
const QString SchützeTabelle = QStringLiteral("Schütze");
}

OffenesTurnier::OffenesTurnier(QObject* parent) : QObject(parent)
{
    // Registering Aenderung lets it be copied through queued connections, which includes receivers
    // of geaendert that live on other threads.
    qRegisterMetaType<Aenderung>();
}

OffenesTurnier::~OffenesTurnier()
{
    // The observer lambdas capture this, and m_db is destroyed only after this body. Clearing the
    // observer first keeps a closing rollback from calling back into a half-destroyed object.
    if (m_db)
        m_db->setzeBeobachter({});
}

bool OffenesTurnier::öffnen(const QString& pfad, const QStringList& pflichtTabellen, QString* fehler)
{
    // The previous file is closed even when opening the new one then fails. In that case
    // wirdGeschlossen has gone out, the stand has risen and nothing is open.
    schließen();
    auto db = std::make_unique<Datenbank>(pfad, Datenbank::Modus::LesenSchreiben, Wartezeit);
    db->erlaubeLangeTransaktionen();
    if (!db->öffnen(pflichtTabellen, fehler))
        return false;
    // Cursors report each written row through geschrieben(), and every transaction end on this
    // connection arrives at transaktionEnde().
    db->setzeBeobachter({[this](const QString& t, qint64 id, const QStringList& f) { geschrieben(t, id, f); },
                         [this](bool bestätigt, qint64 zeilen) { transaktionEnde(bestätigt, zeilen); }});
    // m_db is set only after a successful open, so on failure datenbank() stays nullptr.
    m_db = std::move(db);
    {
        // The lock is needed because neueVerbindung() reads path and tables from any thread.
        QMutexLocker sperre(&m_pfadSperre);
        m_pfad = pfad;
        m_pflichtTabellen = pflichtTabellen;
    }
    // Leftover in-progress state from the previous connection must not leak into the first write
    // on this one.
    vergissLaufendes();
    erhöheStand(); // caches of another file are not of this one
    Q_EMIT geoeffnet(pfad);
    return true;
}

void OffenesTurnier::schließen()
{
    if (!m_db)
        return;
    Q_EMIT wirdGeschlossen();
    m_db->schließen(); // an open transaction rolls back and is counted
    // The observer is cleared only after schließen(), so the rollback counted there still reaches
    // transaktionEnde().
    m_db->setzeBeobachter({});
    m_db.reset();
    {
        QMutexLocker sperre(&m_pfadSperre);
        m_pfad.clear();
    }
    // The stand rises so anything cached against the closed file is not served afterwards.
    erhöheStand();
}

bool OffenesTurnier::istOffen() const
{
    return m_db && m_db->istOffen();
}

std::unique_ptr<Datenbank> OffenesTurnier::neueVerbindung(Datenbank::Modus modus, int wartezeitMs, QString* fehler) const
{
    // Path and tables are copied under the lock, and the open happens outside it, so a slow or
    // waiting open never holds the mutex.
    QString pfad;
    QStringList tabellen;
    {
        QMutexLocker sperre(&m_pfadSperre);
        pfad = m_pfad;
        tabellen = m_pflichtTabellen;
    }
    if (pfad.isEmpty()) {
        if (fehler)
            *fehler = QStringLiteral("Es ist kein Turnier geöffnet.");
        return nullptr;
    }
    auto db = std::make_unique<Datenbank>(pfad, modus, wartezeitMs);
    if (!db->öffnen(tabellen, fehler))
        return nullptr;
    return db;
}

quint64 OffenesTurnier::erhöheStand()
{
    // fetch_add returns the old value, so adding 1 yields the new stand. For example, from 1 it
    // stores and returns 2.
    return m_stand.fetch_add(1, std::memory_order_acq_rel) + 1;
}

void OffenesTurnier::vergissLaufendes()
{
    m_laufend = Aenderung();
    m_laufendVermerkt = 0;
    m_laufendBenannt = false;
}

void OffenesTurnier::geschrieben(const QString& tabelle, qint64 rowid, const QStringList& felder)
{
    // Rows of every table are counted, not only archer rows. transaktionEnde() compares this count
    // with the connection's total.
    ++m_laufendVermerkt;
    m_laufend.tabellen.insert(tabelle);
    if (tabelle != SchützeTabelle)
        return;
    m_laufend.schützen.insert(rowid);
    // An empty field list means the whole row changed.
    if (felder.isEmpty())
        m_laufend.alleFelder = true;
    for (const QString& f : felder)
        m_laufend.felder.insert(f);
}

void OffenesTurnier::transaktionEnde(bool bestätigt, qint64 zeilen)
{
    // A transaction that wrote nothing leaves the stand unchanged and announces nothing.
    const bool geschrieben = zeilen > 0 || m_laufendVermerkt > 0;
    if (!geschrieben) {
        vergissLaufendes();
        return;
    }
    // A rollback that wrote still raises the stand, because caches may have been built from the
    // vanished rows. Nothing is announced for it.
    if (!bestätigt) {
        erhöheStand();
        vergissLaufendes();
        return;
    }
    Aenderung a = m_laufend;
    a.herkunft = m_herkunft;
    // Rows written past the cursors, and no scope said which: any archer, any field.
    if (zeilen > m_laufendVermerkt && !m_laufendBenannt)
        a = Aenderung::alles(m_herkunft);
    // The "all" flags make the explicit sets meaningless, so the sets are emptied. For example,
    // alleFelder with felder {Name} ends up as alleFelder with no fields.
    if (a.alleFelder)
        a.felder.clear();
    if (a.alleSchützen)
        a.schützen.clear();
    vergissLaufendes();
    a.stand = erhöheStand();
    vormerken(std::move(a));
}

quint64 OffenesTurnier::meldeAenderung(Aenderung aenderung)
{
    aenderung.stand = erhöheStand();
    const quint64 neu = aenderung.stand;
    // The stand rises at once on the calling thread. The queue itself is touched only on the
    // owner's thread.
    if (QThread::currentThread() != thread())
        QMetaObject::invokeMethod(this, [this, aenderung] { vormerken(aenderung); }, Qt::QueuedConnection);
    else
        vormerken(std::move(aenderung));
    return neu;
}

void OffenesTurnier::vormerken(Aenderung a)
{
    // Consecutive changes of one origin merge into a single announcement. For example, two desk
    // commits before delivery emit geaendert once.
    if (!m_ausstehend.empty() && m_ausstehend.back().herkunft == a.herkunft)
        m_ausstehend.back().vereinige(a);
    else
        m_ausstehend.push_back(std::move(a));
    // At most one delivery is queued at a time.
    if (!m_auslieferungGeplant) {
        m_auslieferungGeplant = true;
        QMetaObject::invokeMethod(this, &OffenesTurnier::liefereAus, Qt::QueuedConnection);
    }
}

void OffenesTurnier::liefereAus()
{
    // The flag is reset first, so changes queued by slots during the emissions below schedule a
    // new delivery.
    m_auslieferungGeplant = false;
    // Only reached with a transaction open when something ran the event loop inside it;
    // the announcement still waits for the commit.
    if (Datenbank::offeneSchreibtransaktionen() > 0) {
        m_auslieferungGeplant = true;
        QMetaObject::invokeMethod(this, &OffenesTurnier::liefereAus, Qt::QueuedConnection);
        return;
    }
    std::vector<Aenderung> liste;
    // Swapping before emitting lets slots that write append to a fresh queue instead of the list
    // being iterated.
    liste.swap(m_ausstehend);
    for (const Aenderung& a : liste)
        Q_EMIT geaendert(a);
}

OffenesTurnier::Schreiben::Schreiben(OffenesTurnier& besitzer, Herkunft herkunft) : m_besitzer(besitzer), m_vorherigeHerkunft(besitzer.m_herkunft)
{
    if (!m_besitzer.m_db)
        throw DatenbankFehler(QStringLiteral("Es ist kein Turnier geöffnet."));
    // Only the outermost scope resets the in-progress state and sets the origin. Nested scopes
    // keep the outer origin.
    if (m_besitzer.m_db->transaktionsTiefe() == 0) {
        m_besitzer.vergissLaufendes();
        m_besitzer.m_herkunft = herkunft;
    }
    try {
        m_besitzer.m_db->beginne();
    } catch (...) {
        // A throwing constructor skips the destructor, so the origin is restored here.
        m_besitzer.m_herkunft = m_vorherigeHerkunft;
        throw;
    }
}

OffenesTurnier::Schreiben::~Schreiben()
{
    if (!m_fertig && m_besitzer.m_db)
        m_besitzer.m_db->zurückrollen();
    // The origin is restored even on commit, so an outer scope gets back its own value.
    m_besitzer.m_herkunft = m_vorherigeHerkunft;
}

void OffenesTurnier::Schreiben::schütze(qint64 id, const QStringList& felder)
{
    // Naming archers stops transaktionEnde() from widening the change to "all" when uncounted rows
    // were written.
    m_besitzer.m_laufendBenannt = true;
    m_besitzer.m_laufend.schützen.insert(id);
    m_besitzer.m_laufend.tabellen.insert(SchützeTabelle);
    if (felder.isEmpty())
        m_besitzer.m_laufend.alleFelder = true;
    for (const QString& f : felder)
        m_besitzer.m_laufend.felder.insert(f);
}

void OffenesTurnier::Schreiben::alleSchützen()
{
    m_besitzer.m_laufendBenannt = true;
    m_besitzer.m_laufend.alleSchützen = true;
    m_besitzer.m_laufend.alleFelder = true;
    m_besitzer.m_laufend.tabellen.insert(SchützeTabelle);
}

void OffenesTurnier::Schreiben::bestätigen()
{
    m_fertig = true;
    if (m_besitzer.m_db)
        m_besitzer.m_db->bestätige();
}
