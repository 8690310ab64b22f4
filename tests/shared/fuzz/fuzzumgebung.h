// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A tournament and a pool file in a temporary folder for the import fuzzers, made from the
// program's own templates; emptied before every input.
#include "core/cursor.h"
#include "core/datenbank.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

// Members are destroyed in reverse order of declaration. The cursors go first, then the two
// databases they point into, and the temporary folder holding both files is removed last.
struct FuzzUmgebung
{
    QTemporaryDir ordner;
    std::unique_ptr<Datenbank> db, poolDb;
    std::unique_ptr<Cursor> schütze, turnier, pool;

    // Creates the tournament file from the "DATABASE" template and the pool file from "HISTORY",
    // then opens both. It inserts one tournament row with 28 targets on a single course and opens
    // a cursor on each table. Any failure aborts, because no input can be tested without these
    // files.
    FuzzUmgebung()
    {
        const QString t = ordner.filePath(QStringLiteral("t.tm4")), p = ordner.filePath(QStringLiteral("p.cfg"));
        if (!schreibeVorlage(QStringLiteral("DATABASE"), t) || !schreibeVorlage(QStringLiteral("HISTORY"), p))
            std::abort();
        db = std::make_unique<Datenbank>(t);
        poolDb = std::make_unique<Datenbank>(p);
        if (!db->öffnen({}) || !poolDb->öffnen({}))
            std::abort();
        // Speed over safety: these files are thrown away.
        db->ausführen(QStringLiteral("PRAGMA synchronous = OFF"));
        poolDb->ausführen(QStringLiteral("PRAGMA synchronous = OFF"));
        // This single tournament row is the only one. leeren overwrites its Klassen and Bogen
        // columns before each input.
        db->ausführen(QStringLiteral("INSERT INTO \"Turnier\" (\"Name\", \"Dauer\", \"Parcours\", \"ZieleGes\", \"ZieleP1\", \"ZieleP2\") "
                                     "VALUES ('Fuzz', 1, 1, 28, 28, 0)"));
        schütze = std::make_unique<Cursor>(*db, QStringLiteral("Schütze"));
        turnier = std::make_unique<Cursor>(*db, QStringLiteral("Turnier"));
        pool = std::make_unique<Cursor>(*poolDb, QStringLiteral("Pool"));
        schütze->öffnen();
        turnier->öffnen();
        pool->öffnen();
    }

    // Deletes all archers and pool entries and resets the tournament to one class and one bow. It
    // then clears the filters and refreshes every cursor, so no input sees rows or cursor state
    // left by the one before.
    void leeren()
    {
        db->ausführen(QStringLiteral("DELETE FROM \"Schütze\""));
        db->ausführen(QStringLiteral("UPDATE \"Turnier\" SET \"Klassen\" = 'Herren\r\n', \"Bogen\" = 'Compound\r\n'"));
        poolDb->ausführen(QStringLiteral("DELETE FROM \"Pool\""));
        schütze->setzeGefiltert(false);
        schütze->aktualisieren();
        turnier->aktualisieren();
        pool->setzeGefiltert(false);
        pool->aktualisieren();
    }

    // Aborts on a failed or empty query rather than returning a value, so a broken count can never
    // pass as zero.
    qint64 zähle(Datenbank& d, const QString& sql) const
    {
        QSqlQuery q(d.sql());
        if (!q.exec(sql) || !q.next())
            std::abort();
        return q.value(0).toLongLong();
    }
};

// The QCoreApplication is a function-local static built from the fuzzer's arguments. It is created
// once, on the first call, and lives until the process ends.
inline void fuzzAnwendung(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
}

// No text the import stores holds half a surrogate pair.
inline bool ganzeZeichen(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return false;
    }
    return true;
}
