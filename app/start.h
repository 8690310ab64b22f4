// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class TMainFRM;

// What the program does from the splash window to the main window on screen: the splash
// steps, the main window, every subsystem's windows and menu entries, then showing it.
// Used by main() and by the start-up benchmark, so both measure the same thing.
std::unique_ptr<TMainFRM> starteHauptfenster();
