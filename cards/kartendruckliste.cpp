// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/kartendruckliste.h"

#include "core/datenbank.h"

#include <QSqlQuery>

namespace Kartendruck {

void legeAn(Datenbank& db)
{
    // Returns at once when the table exists; otherwise it creates the table and its index in one
    // transaction.
    if (db.sql().tables().contains(QStringLiteral("Kartendruck")))
        return;
    Transaktion tx(db);
    db.ausführen(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Kartendruck\" (\"SchützeID\" INTEGER, \"Tag\" BYTE)"));
    // The unique index on archer and day is what lets merke use INSERT OR IGNORE, so marking a
    // card twice keeps a single row.
    db.ausführen(
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"Kartendruck.BySchützeTag\" ON \"Kartendruck\" (\"SchützeID\", \"Tag\")"));
    tx.bestätigen();
}

void merke(Datenbank& db, const QVector<int>& ids, int tag)
{
    if (ids.isEmpty())
        return;
    legeAn(db);
    Transaktion tx(db);
    for (int id : ids)
        db.ausführen(QStringLiteral("INSERT OR IGNORE INTO \"Kartendruck\" (\"SchützeID\", \"Tag\") VALUES (?, ?)"), {id, tag});
    tx.bestätigen();
}

QString nichtGedrucktFilter(int tag)
{
    // Any day other than 2 counts as day 1, and only that number is spliced into the text.
    return QStringLiteral("(ID not in (SELECT \"SchützeID\" FROM \"Kartendruck\" WHERE \"Tag\" = %1))").arg(tag == 2 ? 2 : 1);
}

int anzahlNichtGedruckt(Datenbank& db, int tag)
{
    const int t = tag == 2 ? 2 : 1;
    QSqlQuery q(db.sql());
    // Counts archers present on that day or on both (AnwTage 12) with a group above 0 and no print
    // mark; a failed query yields 0.
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE (AnwTage = ? or AnwTage = 12) and (Gruppe > 0) and ") +
              nichtGedrucktFilter(t));
    q.addBindValue(t);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

} // namespace Kartendruck
