// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "web/eigeneverbindung.h"
#include "web/ergebnisquelle.h"
#include "web/ergebnisschnappschuss.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <functional>
#include <vector>

class QTcpSocket;

// Serves the results pages from snapshots (Ergebnisschnappschuss) built on a thread of its
// own, through a read-only connection of that thread: the desk's thread only looks whether
// the file changed (SQLite's data version of a read-only connection of its own, a few
// microseconds) and hands out finished bytes. After a commit the next request waits, off
// the desk's thread, until the snapshot holding that commit is there, so a page never shows
// less than the file held when it was asked for, and never anything uncommitted: a rolled
// back transaction never reaches a snapshot.
//
// Open pages may subscribe to a push (server-sent events): each gets the new "stand" as
// soon as a snapshot with it is ready.
class Ergebnisdienst : public QObject
{
    Q_OBJECT
public:
    Ergebnisdienst(Ergebnisquelle::Zugang zugang, Ergebnisquelle::Tag tag, QObject* parent = nullptr);
    ~Ergebnisdienst() override;

    // A tournament is open.
    bool offen() const;

    // Calls `fertig` with a snapshot holding every commit seen so far: at once when the
    // current one does, else once the next one is built. With nullptr when the file cannot
    // be read now (locked by a long commit).
    using Fertig = std::function<void(const Ergebnisschnappschuss*)>;
    void mitSchnappschuss(Fertig fertig);

    // A commit was announced: the snapshot is made now instead of on the next look.
    void anstossen();
    // Forgets every snapshot and the connections (another tournament, the server stopped).
    void zuruecksetzen();
    // Follows the server: while it is stopped nothing is looked at or built.
    void laufend(bool läuft);

    // Push: writes the head of an event stream to the socket and from then on one event
    // "data: <stand>" per new snapshot, and a comment every 10 s to keep it open. False when
    // `höchstens` streams are open already: the page polls instead.
    bool abonniere(QTcpSocket* socket, int höchstens);
    int abonnenten() const;

    // The newest snapshot, also while a newer one is being built (for tests and benches).
    Schnappschuss aktuell() const { return m_aktuell; }

Q_SIGNALS:
    void schnappschussBereit(quint64 stand);

private:
    struct Bauer;
    bool frisch();
    void prüfe();
    void fordereAn();
    void angekommen(Schnappschuss s, quint64 generation);
    void bediene(Schnappschuss s, quint64 generation);
    void schiebe(const QByteArray& ereignis);

    Ergebnisquelle::Zugang m_zugang;
    Ergebnisquelle::Tag m_tag;
    QThread m_faden;
    Bauer* m_bauer = nullptr;

    EigeneVerbindung m_wache{Datenbank::Modus::NurLesen};
    Datenbank* m_desk = nullptr;
    QString m_pfad;
    qint64 m_version = -1;
    int m_tagGesehen = 0;
    quint64 m_generation = 1;  // rises with every change seen
    quint64 m_epoche = 1;      // generation of the last reset: older snapshots are dropped
    bool m_aktiv = false;      // the server runs
    bool m_baut = false;       // a build is running on the worker
    quint64 m_fehlgeschlagen = 0; // generation whose build could not read the file

    Schnappschuss m_aktuell;
    struct Wartend
    {
        Fertig fertig;
        quint64 generation; // the state seen when it asked
    };
    std::vector<Wartend> m_wartend;
    std::vector<QPointer<QTcpSocket>> m_abonnenten;
    quint64 m_geschoben = 0; // the stand last pushed
    QTimer m_blick;          // looks for commits while pages are subscribed
    QTimer m_herzschlag;
};
