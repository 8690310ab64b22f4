#pragma once

#include <QString>

class Datenbank;

// Checks made before and right after a tournament file is opened for work.
namespace Turnierdatei {
// The file and its folder must be writable: the program writes to the file while it is
// open (groups, points) and SQLite keeps its journal beside it. A file marked read-only
// (no write bit for its owner) counts as read-only for every user, root included.
bool beschreibbar(const QString& pfad, QString* fehler = nullptr);

// The file holds the tables and fields of a tournament file (an older-format file has
// tables of the same names, with other fields).
bool hatTurnierSchema(Datenbank& db, QString* fehler = nullptr);

// SQLite's quick check of the whole file: a damaged page deep inside a file that opened
// fine is found now, not in the middle of some later work.
bool unbeschädigt(Datenbank& db, QString* fehler = nullptr);

// Whether a path ends in ".TM3" (any case): files of the older format.
bool istAltesFormat(const QString& pfad);
} // namespace Turnierdatei
