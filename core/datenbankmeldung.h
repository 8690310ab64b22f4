// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QSqlError;

// What a failed database operation means for the user, in German, by SQLite's result code
// (the primary code; extended codes are reduced to it). Every operation that reports a
// database error takes its text from here, so "disk full" reads the same everywhere.
namespace Datenbankmeldung {
// The German sentence for a SQLite result code ("Der Datenträger ist voll." for
// SQLITE_FULL); a general sentence for codes without one of their own.
QString grund(int sqliteCode);

// The result code of a Qt SQL error (0 when the driver gave none).
int code(const QSqlError& fehler);

// The German sentence followed by SQLite's own text as detail:
// "Der Datenträger ist voll.\n(SQLite: database or disk is full)".
QString text(const QSqlError& fehler);
QString text(int sqliteCode, const QString& sqliteText);
} // namespace Datenbankmeldung
