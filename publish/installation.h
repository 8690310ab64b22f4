// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TMainFRM;
class Veroeffentlichung;

// Adds "Ergebnisse veröffentlichen..." to the main window's "Netzwerk" menu and ties
// publishing to the open tournament; results of runs go to the main status bar. The
// object lives as long as the main window.
Veroeffentlichung& installiereVeröffentlichung(TMainFRM& main);
