// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/turniertage.h"

#include "core/datenbank.h"

#include <QSqlQuery>

namespace Turniertage {
namespace {
// Used only for the existence check; the queries spell the name out.
const QString Tabelle = QStringLiteral("Turniertage");
const QString Format = QStringLiteral("yyyy-MM-dd");
} // namespace

QVector<QDate> lies(Datenbank& db)
{
    QVector<QDate> tage;
    // A file without the table gives an empty list without touching the file.
    if (!db.sql().tables().contains(Tabelle))
        return tage;
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    // Ordering by Tag puts day 1 first.
    if (!q.exec(QStringLiteral("SELECT \"Datum\" FROM \"Turniertage\" ORDER BY \"Tag\"")))
        return tage;
    while (q.next()) {
        const QDate d = QDate::fromString(q.value(0).toString(), Format);
        // A value not in yyyy-MM-dd form is skipped, so a damaged date shortens the list instead
        // of failing the read.
        if (d.isValid())
            tage << d;
    }
    return tage;
}

void schreibe(Datenbank& db, const QVector<QDate>& tage)
{
    Transaktion tx(db);
    // CREATE IF NOT EXISTS lets older files without the table gain it on their first save.
    db.ausführen(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Turniertage\" (\"Tag\" BYTE PRIMARY KEY, \"Datum\" VARCHAR(10))"));
    db.ausführen(QStringLiteral("DELETE FROM \"Turniertage\""));
    // Tag counts valid dates only: with an invalid first date, the second date is stored as day 1.
    int tag = 0;
    for (const QDate& d : tage)
        if (d.isValid())
            db.ausführen(QStringLiteral("INSERT INTO \"Turniertage\" (\"Tag\", \"Datum\") VALUES (?, ?)"), {++tag, d.toString(Format)});
    // bestätigen comes only after every insert, so the old dates are not replaced piecemeal.
    tx.bestätigen();
}

QString text(const QVector<QDate>& tage)
{
    if (tage.isEmpty())
        return {};
    const QDate a = tage.first();
    const QDate b = tage.last();
    const QString voll = QStringLiteral("dd.MM.yyyy");
    // Only the first and last dates are used.
    if (tage.size() == 1 || a == b)
        return a.toString(voll);
    const QString bis = QStringLiteral("\u2013");
    // Covers gaps and a reversed order alike: 14.06. and 16.06.2026 give "14.06.2026 und
    // 16.06.2026".
    if (a.daysTo(b) != 1)
        return a.toString(voll) + QStringLiteral(" und ") + b.toString(voll);
    // E.g. 31.12.2026 and 01.01.2027 give "31.12.2026–01.01.2027".
    if (a.year() != b.year())
        return a.toString(voll) + bis + b.toString(voll);
    // E.g. 31.05. and 01.06.2026 give "31.05.–01.06.2026"; same month gives "14.–15.06.2026"
    // below.
    if (a.month() != b.month())
        return a.toString(QStringLiteral("dd.MM.")) + bis + b.toString(voll);
    return a.toString(QStringLiteral("dd.")) + bis + b.toString(voll);
}

} // namespace Turniertage
