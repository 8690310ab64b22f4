// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TMainFRM;

// Registers the score-card window with the main window and creates the report forms and
// the print progress dialog that live as long as the main window.
void installiereSchiesskarten(TMainFRM& main);
