// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

namespace NurAnzeige {
// Makes a line edit a read-only display of a value (a count, a sum) and tells screen
// readers so: Qt announces every line edit as editable, this one reads as read-only text
// with its content as value.
void markiere(QLineEdit* feld);
} // namespace NurAnzeige
