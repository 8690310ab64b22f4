// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class TMainFRM;

// Drives the registration window of a main window (kept out of the sources moc reads).
namespace Anmeldungshilfe {
void installiere(TMainFRM& main);
// Opens the registration window; false when it did not come up.
bool öffne(TMainFRM& main);
// Types an archer into the registration window and saves him (both days).
void erfasse(TMainFRM& main, const QString& name, const QString& verein, const QString& klasse, const QString& bogen);
// Deletes the archer of that name through the window, answering its question with yes.
bool lösche(TMainFRM& main, const QString& name);
} // namespace Anmeldungshilfe
