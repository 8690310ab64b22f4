// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ErgebnisNetz;
class TMainFRM;

// Adds "Ergebnisse im Netz..." to the main window's "Netzwerk" menu and ties the results
// server to the open tournament. The server object lives as long as the main window.
ErgebnisNetz& installiereNetz(TMainFRM& main);
