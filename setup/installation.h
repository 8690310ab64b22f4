// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TMainFRM;

// Registers the new-tournament dialog and the settings dialog with the main window.
void installiereEinrichtung(TMainFRM& main);
