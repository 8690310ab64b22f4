// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TMainFRM;

// Registers the registration window and connects the main menu's "Daten importieren",
// "History bearbeiten" and "Alle Schützen Anwesend".
void installiereAnmeldung(TMainFRM& main);
