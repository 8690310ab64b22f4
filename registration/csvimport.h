// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cursor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Import of registrations from a ";"-separated text file: one registration per line, no
// header, no quoting; name from fields 1 and 2, class 8, bow class 9, club 10.

// One line's values.
struct TDatenRecord
{
    QString Name;
    QString Verein;
    QString Klasse;
    QString Bogen;
};

// The file's text: a UTF-8 or UTF-16 byte-order mark selects that encoding; without one the
// bytes are read as UTF-8 when they are valid UTF-8, else as Windows-1252.
QString ImportText(const QByteArray& daten);

// Lines at CR LF, LF or CR; a final line break makes no empty line.
QStringList ImportZeilen(const QString& text);

// The record of one line, or std::nullopt when the line has fewer than ten fields or its
// first or second field is empty. Name = field 2 + " " + field 1, each with a leading a-z
// made upper case and then trimmed.
std::optional<TDatenRecord> LeseImportZeile(const QString& zeile);

// One line checked: its record, or why it stops the import (German).
struct Importzeile
{
    std::optional<TDatenRecord> satz;
    QString grund;
};
Importzeile PrüfeImportZeile(const QString& zeile);

// Appends the trimmed value to a class list unless a line equals it already; true when added.
bool ErgänzeListe(QStringList& liste, const QString& wert);

struct ImportErgebnis
{
    int zeilen = 0;          // lines in the file
    int verarbeitet = 0;     // lines taken over completely
    int neu = 0;             // registrations added
    int abbruchZeile = 0;    // 1-based line that stopped the import, 0 = none
    QString grund;           // why it stopped (German)
    bool gespeichert = true; // false: the final commit failed and the file holds none of the lines
};

// Imports the lines into the tournament (cursors on Schütze and Turnier of one file) and the
// pool (may be closed). One transaction per file: the lines before a stopping line stay,
// the stopping line leaves nothing behind. When the final commit fails, nothing stays:
// gespeichert is false, verarbeitet and neu are 0 and grund says why. Never throws for bad input or database errors;
// the result tells where and why it stopped. schritt runs after every line.
// The lines are checked first and written with one set of statements per table; the file,
// the summary and the stopping line are those of importing line by line.
ImportErgebnis ImportiereZeilen(const QStringList& zeilen, Cursor& schütze, Cursor& turnier, Cursor* pool,
                                const std::function<void(int)>& schritt = {});

// The same import line by line, each line with its own lookups and writes. The staged
// import falls back to it after a database error, so the failing line is found.
ImportErgebnis ImportiereZeilenEinzeln(const QStringList& zeilen, Cursor& schütze, Cursor& turnier, Cursor* pool,
                                       const std::function<void(int)>& schritt = {});
