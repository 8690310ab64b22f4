// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/zugang.h"

#include "core/datenbank.h"

#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>

#include <openssl/crypto.h>

#include <array>

namespace Zugang {
namespace {
const QString Tabelle = QStringLiteral("Zugang");
// Four 32-bit random words make 16 bytes, which hex-encode to 32 characters.
constexpr int TokenLänge = 32;

bool hatTabelle(Datenbank& db)
{
    return db.sql().tables().contains(Tabelle);
}

void legeAn(Datenbank& db)
{
    // The unique index rejects a second row for the same group and day, so sichere inserts only
    // the pairs it did not find.
    db.ausführen(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Zugang\" (\"Gruppe\" BYTE, \"Tag\" BYTE, \"Token\" VARCHAR(32))"));
    db.ausführen(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"Zugang.ByGruppeTag\" ON \"Zugang\" (\"Gruppe\", \"Tag\")"));
}

int tage(int dauer)
{
    // Any dauer other than 2 counts as one day, for example dauer 3 gives 1.
    return dauer == 2 ? 2 : 1;
}

void füge(Datenbank& db, int gruppe, int tag)
{
    db.ausführen(QStringLiteral("INSERT INTO \"Zugang\" (\"Gruppe\", \"Tag\", \"Token\") VALUES (?, ?, ?)"), {gruppe, tag, neuesToken()});
}
} // namespace

QString neuesToken()
{
    std::array<quint32, 4> zufall{};
    // toHex writes two lower-case digits per byte, so the 16 bytes become 32 characters. This is
    // the form istTokenForm accepts.
    QRandomGenerator::system()->fillRange(zufall.data(), qsizetype(zufall.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(zufall.data()), sizeof zufall).toHex());
}

bool istTokenForm(QStringView text)
{
    if (text.size() != TokenLänge)
        return false;
    // Only lower-case digits pass, as toHex makes them. A link typed in upper case is rejected.
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

int sichere(Datenbank& db, int zieleGes, int dauer)
{
    Transaktion tx(db);
    legeAn(db);
    // Rows outside the current groups and days, with NULL keys or with a token not 32 long, are
    // removed so the loop below refills them. Example: zieleGes falls from 10 to 8, and groups 9
    // and 10 are deleted.
    db.ausführen(QStringLiteral("DELETE FROM \"Zugang\" WHERE \"Gruppe\" < 1 OR \"Gruppe\" > ? OR \"Tag\" < 1 OR \"Tag\" > ? "
                                "OR \"Gruppe\" IS NULL OR \"Tag\" IS NULL OR length(\"Token\") <> 32"),
                 {zieleGes, tage(dauer)});
    // The pairs that survived the delete keep their tokens. Only the missing pairs get new ones.
    QSet<QPair<int, int>> da;
    for (const Eintrag& e : alle(db))
        da.insert({e.gruppe, e.tag});
    int neu = 0;
    for (int tag = 1; tag <= tage(dauer); ++tag)
        for (int gruppe = 1; gruppe <= zieleGes; ++gruppe)
            if (!da.contains({gruppe, tag})) {
                füge(db, gruppe, tag);
                ++neu;
            }
    tx.bestätigen();
    return neu;
}

void erneuere(Datenbank& db, int zieleGes, int dauer)
{
    Transaktion tx(db);
    legeAn(db);
    // With the table empty, sichere creates a fresh token for every group and day, so each old
    // link stops matching.
    db.ausführen(QStringLiteral("DELETE FROM \"Zugang\""));
    sichere(db, zieleGes, dauer);
    tx.bestätigen();
}

bool vorhanden(Datenbank& db)
{
    if (!hatTabelle(db))
        return false;
    QSqlQuery q(db.sql());
    // A failed query counts as no tokens here, whereas alle throws.
    return q.exec(QStringLiteral("SELECT 1 FROM \"Zugang\" LIMIT 1")) && q.next();
}

QVector<Eintrag> alle(Datenbank& db)
{
    QVector<Eintrag> liste;
    if (!hatTabelle(db))
        return liste;
    QSqlQuery q(db.sql());
    // Sorted by day, then group: all of day 1 comes before day 2.
    if (!q.exec(QStringLiteral("SELECT \"Gruppe\", \"Tag\", \"Token\" FROM \"Zugang\" ORDER BY \"Tag\", \"Gruppe\"")))
        throw DatenbankFehler(QStringLiteral("Die Zugänge können nicht gelesen werden."));
    while (q.next())
        liste.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString()});
    return liste;
}

// Scans every entry and returns an empty string when the pair has none.
QString tokenVon(Datenbank& db, int gruppe, int tag)
{
    for (const Eintrag& e : alle(db))
        if (e.gruppe == gruppe && e.tag == tag)
            return e.token;
    return {};
}

std::optional<Eintrag> finde(Datenbank& db, QStringView token)
{
    const bool form = istTokenForm(token);
    // A text of the wrong form is still compared against every token, with a stand-in.
    const QByteArray gesucht = form ? token.toLatin1() : QByteArray(TokenLänge, '-');
    std::optional<Eintrag> treffer;
    // The loop never stops early, so every stored token is compared whether or not one already
    // matched.
    for (const Eintrag& e : alle(db)) {
        const QByteArray gespeichert = e.token.toLatin1();
        // CRYPTO_memcmp reads exactly 32 bytes from both sides, so stored values of another length
        // are skipped.
        if (gespeichert.size() != TokenLänge)
            continue;
        const bool gleich = CRYPTO_memcmp(gespeichert.constData(), gesucht.constData(), TokenLänge) == 0;
        // A match counts only when the input had token form.
        if (gleich && form)
            treffer = e;
    }
    return treffer;
}
} // namespace Zugang
