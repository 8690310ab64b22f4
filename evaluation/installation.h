// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TMainFRM;

// Registers the evaluation window for the main window's "Auswertung" button.
void installiereAuswertung(TMainFRM& main);
