// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "registration/csvimport.h"

#include <QVector>

// The import's staged writes: every decision of the line-by-line import (registered already?,
// name from the pool, class lists, pool update) is made in memory from one lookup per table,
// then written with one INSERT ... SELECT for the registrations, one UPDATE ... FROM and one
// INSERT ... SELECT for the pool, and one post of the tournament row. The file ends as the
// line-by-line import leaves it, row for row.
//
// Runs inside transactions the caller opened; counts into e.verarbeitet and e.neu and calls
// schritt after every line. Throws DatenbankFehler; the caller takes the writes back.
void ImportiereGestapelt(const QVector<TDatenRecord>& sätze, Cursor& schütze, Cursor& turnier, Cursor* pool,
                         const std::function<void(int)>& schritt, ImportErgebnis& e);
