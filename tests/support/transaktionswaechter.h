// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Watches every test process for events delivered on a thread while that thread holds a
// write transaction open (Datenbank::offeneSchreibtransaktionen() > 0) by the event loop
// (processEvents, a nested loop, a modal dialog): a timer, a socket, a queued call, a
// deferred delete, input. Events a call sends straight to an object (a child added, a
// widget shown) are part of that call and do not count.
namespace Transaktionswaechter {

enum class Modus {
    Melden,      // a warning on stderr naming the event and its receiver
    Scheitern,   // the test process stops at once with that message
    Aufzeichnen, // kept for verstöße(), nothing printed (to test the guard itself)
};

// The mode every test process starts in.
Modus standardModus();

// Installs the guard (Testumgebung::einrichten() does, before the application exists).
void einrichten();
void setzeModus(Modus modus);
Modus modus();
// Violations seen in Aufzeichnen mode since the last call; the list is emptied.
QStringList verstöße();
} // namespace Transaktionswaechter
