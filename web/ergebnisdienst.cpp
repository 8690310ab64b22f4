// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/ergebnisdienst.h"

#include "core/datenbank.h"

#include <QSqlQuery>
#include <QTcpSocket>

#include <algorithm>

namespace {
// A subscriber that does not read its events is dropped before they pile up.
constexpr qint64 HöchstensUnversandt = 16 * 1024;
} // namespace

// Lives on the worker thread: its connection and everything read belong to that thread.
struct Ergebnisdienst::Bauer : QObject
{
    QString pfad;
    int tag = 1;
    Ergebnisquelle quelle{Ergebnisquelle::Pfad([this] { return pfad; }), Ergebnisquelle::Tag([this] { return tag; })};

    Schnappschuss baue(quint64 generation, const QString& neuerPfad, int neuerTag)
    {
        pfad = neuerPfad;
        tag = neuerTag;
        try {
            quelle.liesFest();
            Schnappschuss s = baueSchnappschuss(quelle, generation, tag);
            quelle.lösen();
            return s;
        } catch (const DatenbankFehler&) {
            quelle.lösen();
            return nullptr;
        }
    }
};

Ergebnisdienst::Ergebnisdienst(Ergebnisquelle::Zugang zugang, Ergebnisquelle::Tag tag, QObject* parent)
    : QObject(parent), m_zugang(std::move(zugang)), m_tag(std::move(tag))
{
    m_bauer = new Bauer;
    m_bauer->moveToThread(&m_faden);
    m_faden.setObjectName(QStringLiteral("Ergebnisseiten"));
    m_faden.start();
    // A page shows a store within a fraction of a second: the owner's announcement usually
    // comes first, this look catches commits of other programs.
    m_blick.setInterval(100);
    connect(&m_blick, &QTimer::timeout, this, &Ergebnisdienst::anstossen);
    m_herzschlag.setInterval(10000);
    connect(&m_herzschlag, &QTimer::timeout, this, [this] { schiebe(QByteArrayLiteral(":\n\n")); });
}

Ergebnisdienst::~Ergebnisdienst()
{
    // The worker's connection is closed on its own thread, after a build in progress.
    Bauer* b = m_bauer;
    QMetaObject::invokeMethod(b, [b] { delete b; }, Qt::BlockingQueuedConnection);
    m_faden.quit();
    m_faden.wait();
}

bool Ergebnisdienst::offen() const
{
    Datenbank* db = m_zugang ? m_zugang() : nullptr;
    return db && db->istOffen();
}

void Ergebnisdienst::zuruecksetzen()
{
    // Whoever waits has a build in flight; its answer is dropped and the next one, of the
    // new state, serves them.
    m_wache.schließen();
    m_desk = nullptr;
    m_pfad.clear();
    m_version = -1;
    m_aktuell.reset();
    m_epoche = ++m_generation;
}

void Ergebnisdienst::laufend(bool läuft)
{
    zuruecksetzen();
    m_aktiv = läuft;
}

void Ergebnisdienst::prüfe()
{
    Datenbank* desk = m_zugang ? m_zugang() : nullptr;
    const QString pfad = desk && desk->istOffen() ? desk->pfad() : QString();
    if (desk != m_desk || pfad != m_pfad) {
        zuruecksetzen();
        m_desk = desk;
        m_pfad = pfad;
    }
    if (m_pfad.isEmpty())
        return;
    const int t = m_tag && m_tag() == 2 ? 2 : 1;
    if (t != m_tagGesehen) {
        m_tagGesehen = t;
        ++m_generation;
    }
    // The data version moves with every commit of another connection and never with a
    // rollback; while the file is locked it cannot be read, and what was built stays valid.
    if (Datenbank* wache = m_wache.zu(m_pfad)) {
        QSqlQuery q(wache->sql());
        q.setForwardOnly(true);
        if (q.exec(QStringLiteral("PRAGMA data_version")) && q.next()) {
            const qint64 version = q.value(0).toLongLong();
            if (version != m_version) {
                m_version = version;
                ++m_generation;
            }
        }
    }
}

bool Ergebnisdienst::frisch()
{
    prüfe();
    return m_aktuell && m_aktuell->generation == m_generation;
}

void Ergebnisdienst::mitSchnappschuss(Fertig fertig)
{
    if (frisch()) {
        fertig(m_aktuell.get());
        return;
    }
    m_wartend.push_back({std::move(fertig), m_generation});
    if (!m_baut)
        fordereAn();
}

void Ergebnisdienst::anstossen()
{
    if (m_aktiv && !frisch() && !m_baut)
        fordereAn();
}

void Ergebnisdienst::fordereAn()
{
    if (m_pfad.isEmpty()) {
        // Nothing open: nobody gets a snapshot.
        auto wartend = std::move(m_wartend);
        m_wartend.clear();
        for (Wartend& w : wartend)
            w.fertig(nullptr);
        return;
    }
    m_baut = true;
    const quint64 generation = m_generation;
    const QString pfad = m_pfad;
    const int tag = m_tagGesehen;
    Bauer* b = m_bauer;
    QPointer<Ergebnisdienst> selbst(this);
    QMetaObject::invokeMethod(b, [b, selbst, generation, pfad, tag] {
        Schnappschuss s = b->baue(generation, pfad, tag);
        if (selbst)
            QMetaObject::invokeMethod(selbst, [selbst, s, generation] {
                if (selbst)
                    selbst->angekommen(s, generation);
            });
    });
}

void Ergebnisdienst::angekommen(Schnappschuss s, quint64 generation)
{
    m_baut = false;
    if (s && generation >= m_epoche && (!m_aktuell || generation >= m_aktuell->generation)) {
        // The old one is freed on the worker: megabytes of answers are no work for this thread.
        Schnappschuss alt = std::exchange(m_aktuell, std::move(s));
        if (alt.use_count() == 1)
            QMetaObject::invokeMethod(m_bauer, [alt = std::move(alt)] {});
    }
    m_fehlgeschlagen = m_aktuell && m_aktuell->generation == generation ? 0 : generation;
    const bool istFrisch = frisch();
    if (istFrisch || (m_fehlgeschlagen == m_generation)) {
        // Served now: with the snapshot, or 503 when the file could not be read.
        bediene(istFrisch ? m_aktuell : nullptr, m_generation);
    } else if (m_fehlgeschlagen != m_generation) {
        fordereAn(); // committed again meanwhile
    }
    if (istFrisch && m_aktuell->stand != m_geschoben) {
        m_geschoben = m_aktuell->stand;
        schiebe("data: " + QByteArray::number(m_aktuell->stand) + "\n\n");
        Q_EMIT schnappschussBereit(m_aktuell->stand);
    }
}

void Ergebnisdienst::bediene(Schnappschuss s, quint64 generation)
{
    // A few answers per turn of the event loop: fifty pages waiting for a ranking of
    // thousands are megabytes to hand to their sockets, which must not hold the loop at once.
    // Only who asked before that state was seen is served with it.
    constexpr int JeRunde = 8;
    int bedient = 0;
    for (auto it = m_wartend.begin(); it != m_wartend.end() && bedient < JeRunde;) {
        if (it->generation > generation) {
            ++it;
            continue;
        }
        Fertig f = std::move(it->fertig);
        it = m_wartend.erase(it);
        f(s.get());
        ++bedient;
    }
    const bool weitere = std::any_of(m_wartend.begin(), m_wartend.end(), [generation](const Wartend& w) { return w.generation <= generation; });
    if (weitere)
        QTimer::singleShot(0, this, [this, s, generation] { bediene(s, generation); });
}

bool Ergebnisdienst::abonniere(QTcpSocket* socket, int höchstens)
{
    if (abonnenten() >= höchstens)
        return false;
    QByteArray kopf = QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream; charset=utf-8\r\n"
                                        "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n\r\nretry: 2000\n\n");
    if (m_aktuell && m_aktuell->generation == m_generation)
        kopf += "data: " + QByteArray::number(m_aktuell->stand) + "\n\n";
    socket->write(kopf);
    m_abonnenten.emplace_back(socket);
    m_blick.start();
    m_herzschlag.start();
    anstossen();
    return true;
}

int Ergebnisdienst::abonnenten() const
{
    return int(std::count_if(m_abonnenten.begin(), m_abonnenten.end(), [](const QPointer<QTcpSocket>& s) {
        return s && s->state() == QAbstractSocket::ConnectedState;
    }));
}

void Ergebnisdienst::schiebe(const QByteArray& ereignis)
{
    std::erase_if(m_abonnenten, [](const QPointer<QTcpSocket>& s) { return !s || s->state() != QAbstractSocket::ConnectedState; });
    for (const QPointer<QTcpSocket>& s : m_abonnenten) {
        if (s->bytesToWrite() > HöchstensUnversandt)
            s->abort();
        else
            s->write(ereignis);
    }
    std::erase_if(m_abonnenten, [](const QPointer<QTcpSocket>& s) { return !s || s->state() != QAbstractSocket::ConnectedState; });
    if (m_abonnenten.empty()) {
        m_blick.stop();
        m_herzschlag.stop();
    }
}
