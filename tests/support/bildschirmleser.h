// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

class QAccessibleInterface;
class QWidget;

// What a screen reader finds in a window, read through Qt's accessibility interface.
namespace Bildschirmleser {
// Every control a user can reach (focusable, or a menu entry) that has no name, and every
// read-only field that calls itself editable; one line per fault, empty when there is none.
// Menus are walked through their bar, item views count as one control.
QStringList mängel(QWidget* fenster);
// The visible menu entries below a menu bar's or menu's interface, by name, depth first.
QStringList menüeinträge(QAccessibleInterface* menü);
} // namespace Bildschirmleser
