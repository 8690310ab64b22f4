// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/datenbank.h"

#include <QString>

#include <memory>

// A connection of the web side to the open tournament file, apart from the desk's: pages
// read through one that cannot write, phones store through one of their own, so a request
// from the network never runs inside a transaction of the desk. On the desk's thread it
// never waits for a lock: when the file is busy (a desk transaction, another program's lock)
// the statement fails at once and the caller answers 503 instead of holding the desk's event
// loop. A connection on a thread of its own may be given a short wait.
class EigeneVerbindung
{
public:
    explicit EigeneVerbindung(Datenbank::Modus modus, int wartezeitMs = 0) : m_modus(modus), m_wartezeit(wartezeitMs) {}

    // The connection to `pfad`, opened on first use and again after the path changed;
    // nullptr with an empty path or a file that cannot be opened.
    Datenbank* zu(const QString& pfad);
    void schließen() { m_db.reset(); }

private:
    Datenbank::Modus m_modus;
    int m_wartezeit; // for a lock: 0 on the desk's thread, a little more on a thread of its own
    std::unique_ptr<Datenbank> m_db;
};
