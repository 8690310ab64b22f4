// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TMainFRM;

// Registers the group window ("Kolventa"), builds the station link client, hands it to the
// main window and connects the "Netzwerk" menu entries.
void installiereGruppen(TMainFRM& main);
