#include "core/poollisten.h"

#include "core/datenbank.h"
#include "core/datenbankmeldung.h"

#include <QCollator>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace {
struct Eintrag
{
    QString text;
    qint64 erste; // rowid of its first entry: equal sort keys keep the entries' order
    QCollatorSortKey schlüssel;
};

// Each distinct non-empty value of one column with its first entry, sorted the way the
// pool cursor's index sorts (German, case-insensitive, then by entry).
QStringList leseSpalte(Datenbank& db, const QString& spalte, const QCollator& sortierung)
{
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT \"%1\", MIN(rowid) FROM \"Pool\" WHERE \"%1\" <> '' GROUP BY \"%1\"").arg(spalte)))
        throw DatenbankFehler(Datenbankmeldung::text(q.lastError()));
    std::vector<Eintrag> einträge;
    while (q.next()) {
        QString text = q.value(0).toString();
        QCollatorSortKey schlüssel = sortierung.sortKey(text);
        einträge.push_back({std::move(text), q.value(1).toLongLong(), std::move(schlüssel)});
    }
    std::sort(einträge.begin(), einträge.end(), [](const Eintrag& a, const Eintrag& b) {
        const int c = a.schlüssel.compare(b.schlüssel);
        return c != 0 ? c < 0 : a.erste < b.erste;
    });
    QStringList liste;
    liste.reserve(qsizetype(einträge.size()));
    for (Eintrag& e : einträge)
        liste.append(std::move(e.text));
    return liste;
}
} // namespace

PoolListen lesePoolListen(Datenbank& db)
{
    QCollator sortierung(QLocale(QLocale::German, QLocale::Germany));
    sortierung.setCaseSensitivity(Qt::CaseInsensitive);
    return {leseSpalte(db, QStringLiteral("Name"), sortierung), leseSpalte(db, QStringLiteral("Verein"), sortierung)};
}
