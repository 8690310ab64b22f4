// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <map>

struct sqlite3;
struct sqlite3_stmt;

// Reads the rows of a SELECT straight through a connection's SQLite handle, for reads of whole
// tables, where Qt SQL's per-value bookkeeping (a cache row per step, UTF-16 conversion inside
// SQLite, a copy per value) costs more than the read itself. Values are bound and read back
// the way Qt's SQLite driver converts them, so a row reads the same either way: integer as
// qlonglong, real as double, text as QString, blob as QByteArray, NULL as a null QString.
//
// Statements stay prepared until the reader is destroyed, which must happen before the
// connection closes.
class Zeilenleser
{
public:
    explicit Zeilenleser(sqlite3* handle) : m_handle(handle) {}
    ~Zeilenleser();
    Zeilenleser(const Zeilenleser&) = delete;
    Zeilenleser& operator=(const Zeilenleser&) = delete;

    // The row a read stands on.
    class Zeile
    {
    public:
        int anzahl() const;
        QVariant wert(int spalte) const;

    private:
        friend class Zeilenleser;
        explicit Zeile(sqlite3_stmt* st) : m_st(st) {}
        sqlite3_stmt* m_st;
    };

    // Hands each row to zeile, which must not read through this reader. Throws DatenbankFehler
    // with the German reason when SQLite fails.
    void lies(const QString& anweisung, const QVariantList& werte, const std::function<void(const Zeile&)>& zeile);

private:
    sqlite3_stmt* anweisung(const QString& text);
    [[noreturn]] void wirf(int code) const;

    sqlite3* m_handle;
    std::map<QString, sqlite3_stmt*> m_anweisungen;
};
