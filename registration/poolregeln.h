// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cursor.h"

#include <QString>

#include <optional>

// Rules of the archer pool (table "Pool" of "3D-Vendrel.cfg"). A pool entry is known by its
// Name alone; a name and its swapped form count as the same archer.

// Moves the first word to the end: "Müller Hans" -> "Hans Müller". Every occurrence of the
// first word's text is removed from the rest (also inside other words), the rest trimmed, then
// one blank and the first word follow ("Ann Annabelle" -> "abelle Ann", "Müller" -> " Müller").
QString ExtName(const QString& name);

// Initial capitals: the first character and every character after a blank go from a-z to
// A-Z; everything else (umlauts, ß, upper case elsewhere) stays as it is. Blank texts come
// back unchanged.
QString GrosseAnfangsbuchstaben(const QString& name);

// The main window's pool update (used by the imports): edits the first entry with the
// trimmed Name, else appends a new one unless the swapped name is already there. Does
// nothing while the pool is closed or the name is blank. The pool's reactions are held back
// meanwhile; the cursor is left filtered on the last name looked up.
void UpdatePool(Cursor& pool, const QString& Name, const QString& Verein, const QString& Klasse, const QString& Bogen);

// Filters the pool to the entries whose Name equals name (cut to the field's width).
void FilterePool(Cursor& pool, const QString& name);

// The registration window's pool update: no swapped-name check. Returns true when a new
// entry was appended (the window then extends its completion lists). Filtering is switched
// off afterwards.
bool UpdatePoolAnmeldung(Cursor& pool, const QString& name, const QString& verein, const QString& klasse, const QString& bogen);

// The Name as stored in the pool for the given name: exactly one entry of that name, else
// exactly one of its swapped form; none or several give std::nullopt. Looks up by index and
// leaves the cursor as it is.
std::optional<QString> PoolName(const Cursor& pool, const QString& name);
