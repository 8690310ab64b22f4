// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TMainFRM;

// Registers the results entry window for the "Ergebnisse" module button.
void installiereErgebnisse(TMainFRM& main);
