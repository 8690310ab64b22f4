// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TMainFRM;

// The main window's bulk operations on the archers of the open tournament.

// "Daten importieren": registrations from a ";"-separated file.
void ImportDatenClick(TMainFRM& main);

// "Alle Schützen Anwesend": archers without days become present on both days.
void AlleAnwesendClick(TMainFRM& main);
