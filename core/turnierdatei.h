// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class Datenbank;

// Checks made before and right after a tournament file is opened for work.
namespace Turnierdatei {
// The file and its folder must be writable: the program writes to the file while it is
// open (groups, points) and SQLite keeps its journal beside it. A file marked read-only
// (no write bit for its owner) counts as read-only for every user, root included.
bool beschreibbar(const QString& pfad, QString* fehler = nullptr);

// The file holds the tables and fields of a tournament file (an older-format file has
// tables of the same names, with other fields), and its indexes are sound (indizesGültig).
bool hatTurnierSchema(Datenbank& db, QString* fehler = nullptr);

// The column names of a table (empty when there is no such table).
QStringList spalten(Datenbank& db, const QString& tabelle);

// The twelve indexes of Schütze exist and name existing columns only.
bool indizesGültig(Datenbank& db, QString* fehler = nullptr);

// The header holds what the setup dialogs can produce: 1 or 2 days, 1 or 2 courses (two
// only with two days), 2..50 targets per course, ZieleP2 = ZieleP1 with two courses and 0
// with one, ZieleGes = ZieleP1 times the courses. A file without a header row passes.
bool kopfGültig(Datenbank& db, QString* fehler = nullptr);

// SQLite's check of the whole file (the full integrity check, the quick one for very large
// files): a damaged page or a flipped bit deep inside a file that opened fine is found now,
// not in the middle of some later work.
bool unbeschädigt(Datenbank& db, QString* fehler = nullptr);

// Whether a path ends in ".TM3" (any case): files of the older format.
bool istAltesFormat(const QString& pfad);
} // namespace Turnierdatei
