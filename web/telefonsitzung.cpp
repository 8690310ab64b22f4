// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/telefonsitzung.h"

#include "core/datenbank.h"
#include "web/telefoneingabe.h"

#include <QSqlQuery>

#include <optional>

namespace Telefonsitzung {
namespace {
// Both Seit and Zuletzt are written as 19-character text in this format, which fits VARCHAR(19),
// and lies parses Seit back with the same format.
const QString Zeitformat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The table is created only by belege, so reads must also work on files where no phone has claimed
// a group yet. A failed query is reported as a busy file.
bool gibtTabelle(Datenbank& db)
{
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'Telefonsitzung'")))
        throw DatenbankFehler(QStringLiteral("Die Datei ist gerade belegt."));
    return q.next();
}

struct Zeile
{
    QString gerät;
    QDateTime seit;
    int ziel = 0;
};

// Returns nullopt both when the table is missing and when the group and day have no row. The
// primary key (Gruppe, Tag) allows at most one row.
std::optional<Zeile> lies(Datenbank& db, int gruppe, int tag)
{
    if (!gibtTabelle(db))
        return std::nullopt;
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT \"Gerät\", \"Seit\", \"Ziel\" FROM \"Telefonsitzung\" WHERE \"Gruppe\" = ? AND \"Tag\" = ?"));
    q.addBindValue(gruppe);
    q.addBindValue(tag);
    if (!q.exec())
        throw DatenbankFehler(QStringLiteral("Die Datei ist gerade belegt."));
    if (!q.next())
        return std::nullopt;
    return Zeile{q.value(0).toString(), QDateTime::fromString(q.value(1).toString(), Zeitformat), q.value(2).toInt()};
}

// Builds the answer for a group held by another phone: its start time and target. Zuletzt is not
// read.
Halter belegt(const Zeile& z)
{
    Halter h;
    h.frei = false;
    h.seit = z.seit;
    h.ziel = z.ziel;
    return h;
}
} // namespace

bool istGerätForm(QStringView text)
{
    return Telefoneingabe::istEinreichungsForm(text);
}

// With an empty phone id, nothing is read and a default Halter (frei = true) comes back. The same
// happens when the group is unclaimed or held by this very phone.
Halter prüfe(Datenbank& db, int gruppe, int tag, const QString& gerät)
{
    if (gerät.isEmpty())
        return {};
    const auto z = lies(db, gruppe, tag);
    if (!z || z->gerät == gerät)
        return {};
    return belegt(*z);
}

Halter belege(Datenbank& db, int gruppe, int tag, const QString& gerät, int ziel, bool übernehmen, const QDateTime& jetzt)
{
    // The read and the write share one transaction, so the check of the holder and the claim
    // happen together.
    Transaktion tx(db);
    const auto z = lies(db, gruppe, tag);
    // Another phone holds the group and there is no takeover, so its claim is returned and nothing
    // is written.
    if (z && z->gerät != gerät && !übernehmen)
        return belegt(*z);
    if (z && z->gerät == gerät && z->ziel == ziel)
        return {}; // nothing new: no write, so the result pages keep their cached answers
    // The table is created only here, at the first real claim.
    db.ausführen(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Telefonsitzung\" (\"Gruppe\" BYTE, \"Tag\" BYTE, \"Gerät\" VARCHAR(64), "
                                "\"Seit\" VARCHAR(19), \"Ziel\" INTEGER, \"Zuletzt\" VARCHAR(19), PRIMARY KEY (\"Gruppe\", \"Tag\"))"));
    // The same phone keeps its original start time when only its target changes. A first claim or
    // a takeover starts at jetzt. Example: a phone holding since 10:14 reports target 5, then 6,
    // and Seit stays 10:14.
    const QDateTime seit = z && z->gerät == gerät ? z->seit : jetzt;
    // INSERT OR REPLACE on the primary key overwrites the previous holder's row during a takeover.
    db.ausführen(QStringLiteral("INSERT OR REPLACE INTO \"Telefonsitzung\" (\"Gruppe\", \"Tag\", \"Gerät\", \"Seit\", \"Ziel\", \"Zuletzt\") "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {gruppe, tag, gerät, seit.toString(Zeitformat), ziel, jetzt.toString(Zeitformat)});
    tx.bestätigen();
    return {};
}

QString belegtText(const Halter& h)
{
    QString text = QStringLiteral("Diese Gruppe wird auf einem anderen Telefon erfasst (seit %1").arg(h.seit.toString(QStringLiteral("HH:mm")));
    // With target 0 the text ends right after the time: "(seit 10:14)".
    if (h.ziel > 0)
        text += QStringLiteral(", Ziel %1").arg(h.ziel);
    return text + QLatin1Char(')');
}
} // namespace Telefonsitzung
