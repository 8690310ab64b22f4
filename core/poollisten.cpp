// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/poollisten.h"

#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/datenbankmeldung.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>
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

QCollator poolSortierung()
{
    QCollator sortierung(QLocale(QLocale::German, QLocale::Germany));
    sortierung.setCaseSensitivity(Qt::CaseInsensitive);
    return sortierung;
}

// Sorted the way the pool cursor's index sorts (German, case-insensitive, then by entry).
QStringList sortiert(std::vector<Eintrag>& einträge)
{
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

// Each distinct non-empty value of one column with its first entry.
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
    return sortiert(einträge);
}
} // namespace

PoolListen lesePoolListen(Datenbank& db)
{
    const QCollator sortierung = poolSortierung();
    return {leseSpalte(db, QStringLiteral("Name"), sortierung), leseSpalte(db, QStringLiteral("Verein"), sortierung)};
}

PoolListen poolListenAus(const Cursor& pool)
{
    const int name = pool.feldNummer(QStringLiteral("Name")), verein = pool.feldNummer(QStringLiteral("Verein"));
    PoolListen listen;
    QSet<QString> namen;
    QHash<QString, qint64> vereine; // each club with its first entry
    for (int i = 0; i < pool.anzahl(); ++i) {
        // Rows come in name order with ties by entry, so a name's first row places it.
        const QString n = pool.wertIn(i, name).toString();
        if (!n.isEmpty() && !namen.contains(n)) {
            namen.insert(n);
            listen.namen.append(n);
        }
        const QString v = pool.wertIn(i, verein).toString();
        if (v.isEmpty())
            continue;
        const qint64 zeile = pool.rowidIn(i);
        auto it = vereine.find(v);
        if (it == vereine.end())
            vereine.insert(v, zeile);
        else if (zeile < *it)
            *it = zeile;
    }
    const QCollator sortierung = poolSortierung();
    std::vector<Eintrag> einträge;
    einträge.reserve(std::size_t(vereine.size()));
    for (auto it = vereine.cbegin(); it != vereine.cend(); ++it)
        einträge.push_back({it.key(), it.value(), sortierung.sortKey(it.key())});
    listen.vereine = sortiert(einträge);
    return listen;
}

void ergänzePoolListen(PoolListen& listen, const QList<QPair<QString, QString>>& einträge)
{
    const QCollator sortierung = poolSortierung();
    const auto ergänze = [&sortierung](QStringList& liste, const QString& wert) {
        if (wert.isEmpty())
            return;
        // The values that sort equal with it (case aside) stand together; the new entry is the
        // last of them by entry.
        const auto bis = std::upper_bound(liste.begin(), liste.end(), wert,
                                          [&sortierung](const QString& a, const QString& b) { return sortierung.compare(a, b) < 0; });
        for (auto it = bis; it != liste.begin() && sortierung.compare(*(it - 1), wert) == 0; --it)
            if (*(it - 1) == wert)
                return;
        liste.insert(bis, wert);
    };
    for (const auto& [name, verein] : einträge) {
        ergänze(listen.namen, name);
        ergänze(listen.vereine, verein);
    }
}
