// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QStringList>

class Cursor;
class Datenbank;

// The names and clubs of the archer pool for the registration window's completion.
struct PoolListen
{
    QStringList namen;   // each name once, in name order (German, case-insensitive; ties by entry)
    QStringList vereine; // each club once, in the same kind of order
};

// Reads only the two columns, each value once: the full rows are not needed for completion.
// Empty names and clubs are left out. Throws DatenbankFehler when the table cannot be read.
PoolListen lesePoolListen(Datenbank& db);

// The same lists from the rows of a pool cursor in "ByName" order, without reading the file:
// a cursor kept current by one-row refreshes makes this cheap after a single change.
PoolListen poolListenAus(const Cursor& pool);

// Brings lists built from the pool up to date after entries were appended (and nothing else
// changed): each new non-empty name and club goes to its place, after the values it sorts
// equal with, unless the list holds it already. einträge are the new entries' (Name, Verein)
// in the order they were appended.
void ergänzePoolListen(PoolListen& listen, const QList<QPair<QString, QString>>& einträge);
