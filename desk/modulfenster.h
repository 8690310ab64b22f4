// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <map>

class QWidget;
class TMainFRM;

// Module windows and setup dialogs are built by the folders above core; the program's
// main() registers a factory per kind, and the main window creates them through here.
// Kinds: the module buttons' tags 2..6, and the two setup dialogs.
// moc cannot read the umlaut enumerator; nothing here is for moc anyway.
#ifndef Q_MOC_RUN
namespace Modulfenster {
enum Art : int {
    Anmeldung = 2,
    Kolventa = 3,
    Schießkarten = 4,
    Ergebnisse = 5,
    Auswertung = 6,
    NeuesTurnier = 100,
    Einstellungen = 101,
};

using Fabrik = std::function<QWidget*(TMainFRM&)>; // empty: unregisters the kind
void registriere(int art, Fabrik fabrik);
bool hat(int art);
QWidget* erzeuge(int art, TMainFRM& main);
} // namespace Modulfenster
#endif
