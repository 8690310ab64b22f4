// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/turnierdatei.h"

#include "core/datenbank.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QStringList>

#include <utility>

namespace Turnierdatei {
bool beschreibbar(const QString& pfad, QString* fehler)
{
    // Stores the message only when the caller passed a place for it, and always gives false, so
    // each failed check ends in one return.
    auto melde = [&](const QString& text) {
        if (fehler)
            *fehler = text;
        return false;
    };
    const QFileInfo datei(pfad);
    // isFile is false both for a missing path and for a folder.
    if (!datei.isFile())
        return melde(QStringLiteral("Die Datei \"%1\" existiert nicht.").arg(pfad));
    // isWritable asks whether this process may write, which can be true for a privileged user even
    // without write bits, so the owner's write bit is tested as well.
    if (!datei.isWritable() || !(datei.permissions() & QFileDevice::WriteOwner))
        return melde(
            QStringLiteral("Die Datei \"%1\" ist schreibgeschützt.\nEin Turnier kann nur aus einer beschreibbaren Datei geöffnet werden.")
                .arg(datei.fileName()));
    const QFileInfo ordner(datei.absolutePath());
    // A writable file inside a read-only folder still fails here.
    if (!ordner.isWritable())
        return melde(
            QStringLiteral(
                "Im Ordner \"%1\" fehlen die Schreibrechte.\nEin Turnier kann nur aus einem beschreibbaren Ordner geöffnet werden.")
                .arg(datei.absolutePath()));
    return true;
}

bool hatTurnierSchema(Datenbank& db, QString* fehler)
{
    // Only the fields the program relies on are listed; extra columns are allowed, and names
    // compare without regard to case.
    static const std::pair<const char*, QStringList> pflicht[] = {
        {"Turnier",
         {QStringLiteral("Name"), QStringLiteral("Dauer"), QStringLiteral("Parcours"), QStringLiteral("ZieleGes"),
          QStringLiteral("ZieleP1"), QStringLiteral("ZieleP2"), QStringLiteral("QVX"), QStringLiteral("Import")}},
        {"Schütze",
         {QStringLiteral("ID"), QStringLiteral("Neu"), QStringLiteral("Name"), QStringLiteral("Parcours"), QStringLiteral("GruppeTag1"),
          QStringLiteral("Gruppe"), QStringLiteral("AnwTage"), QStringLiteral("Gedruckt1")}},
    };
    for (const auto& [tabelle, felder] : pflicht) {
        // A missing table gives an empty column list, so its first required field is reported as
        // missing.
        const QStringList vorhanden = spalten(db, QString::fromUtf8(tabelle));
        for (const QString& f : felder)
            if (!vorhanden.contains(f, Qt::CaseInsensitive)) {
                if (fehler)
                    *fehler = QStringLiteral("Die Datei ist keine Turnierdatei (Feld \"%1\" fehlt).").arg(f);
                return false;
            }
    }
    // The indexes are checked only once both tables passed, so an index message always concerns a
    // file whose fields are all present.
    return indizesGültig(db, fehler);
}

QStringList spalten(Datenbank& db, const QString& tabelle)
{
    QSqlQuery q(db.sql());
    QStringList namen;
    // Double quotes inside the name are doubled so it stays one quoted identifier; column 1 of
    // table_info holds the column name. A failed query gives an empty list.
    if (q.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(QString(tabelle).replace(QLatin1Char('"'), QLatin1String("\"\"")))))
        while (q.next())
            namen << q.value(1).toString();
    return namen;
}

bool indizesGültig(Datenbank& db, QString* fehler)
{
    static const char* const namen[] = {"ByName",    "ByWertung", "ByBogen",   "ByKlasse", "ByVerein",         "ByGruppe",
                                        "ByAnwTage", "ByID",      "BySchoner", "ByNeue",   "ByParcoursGruppe", "ByÜbersicht"};
    // Unlike the field check above, index columns must match these names with exact case.
    const QStringList felder = spalten(db, QStringLiteral("Schütze"));
    QSqlQuery q(db.sql());
    // The cursor sorts by the columns an index names; an index on an expression or on a
    // column that is not there has nothing to sort by.
    for (const char* n : namen) {
        const QString name = QString::fromUtf8(n);
        auto melde = [&](const QString& warum) {
            if (fehler)
                *fehler = QStringLiteral("Die Datei ist keine gültige Turnierdatei: Der Index \"%1\" %2").arg(name, warum);
            return false;
        };
        // A missing index gives no row, so next() fails and the index is reported as missing.
        if (!q.exec(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = '%1'").arg(name)) || !q.next())
            return melde(QStringLiteral("fehlt."));
        // tbl_name is the table the index was created on.
        if (q.value(0).toString() != QStringLiteral("Schütze"))
            return melde(QStringLiteral("gehört nicht zur Tabelle \"Schütze\"."));
        if (!q.exec(QStringLiteral("PRAGMA index_xinfo(\"%1\")").arg(name)))
            return melde(QStringLiteral("kann nicht gelesen werden."));
        int schlüssel = 0;
        // index_xinfo rows: column 1 is the table column's number, column 2 its name, column 5
        // whether it is a key column.
        while (q.next()) {
            if (q.value(5).toInt() == 0) // the row id SQLite adds
                continue;
            ++schlüssel;
            // A column number below 0 marks the row id or an expression; a name not among
            // Schütze's columns refers to a field the table does not have.
            if (q.value(1).toInt() < 0 || !felder.contains(q.value(2).toString()))
                return melde(QStringLiteral("verweist auf kein Feld der Tabelle."));
        }
        // An index made only of SQLite's added columns has nothing to sort by.
        if (schlüssel == 0)
            return melde(QStringLiteral("hat keine Felder."));
    }
    return true;
}

bool kopfGültig(Datenbank& db, QString* fehler)
{
    QSqlQuery q(db.sql());
    // If the query fails, the file lacks header fields, which hatTurnierSchema reports.
    if (!q.exec(QStringLiteral("SELECT \"Dauer\", \"Parcours\", \"ZieleP1\", \"ZieleP2\", \"ZieleGes\" FROM \"Turnier\" LIMIT 1")))
        return true; // no header fields: hatTurnierSchema says so
    if (!q.next())
        return true; // a new file before its first save has no header yet
    // Read as 64-bit numbers: a value beyond 32 bits must not wrap into the range.
    const qint64 dauer = q.value(0).toLongLong(), parcours = q.value(1).toLongLong(), p1 = q.value(2).toLongLong(),
                 p2 = q.value(3).toLongLong(), ges = q.value(4).toLongLong();
    // Example: Dauer 2, Parcours 2, ZieleP1 28 passes only with ZieleP2 28 and ZieleGes 56; Dauer
    // 1, Parcours 1, ZieleP1 30 needs ZieleP2 0 and ZieleGes 30; Parcours 2 with Dauer 1 fails.
    const bool gültig = (dauer == 1 || dauer == 2) && (parcours == 1 || (parcours == 2 && dauer == 2)) && p1 >= 2 && p1 <= 50 &&
                        p2 == (parcours == 2 ? p1 : 0) && ges == p1 * parcours;
    if (gültig)
        return true;
    if (fehler)
        *fehler = QStringLiteral("Die Turnierdaten der Datei sind ungültig (Tage %1, Parcours %2, Ziele %3 / %4 / %5).\n"
                                 "Erlaubt sind 1 oder 2 Tage, 1 oder 2 Parcours (2 nur mit 2 Tagen) und 2 bis 50 Ziele je Parcours.")
                      .arg(dauer)
                      .arg(parcours)
                      .arg(p1)
                      .arg(p2)
                      .arg(ges);
    return false;
}

bool unbeschädigt(Datenbank& db, QString* fehler)
{
    // The full check also compares every index with its table, which finds a flipped bit in
    // a name or number; it reads the whole file, so very large files get the quick one.
    constexpr qint64 vollePrüfungBis = 64 * 1024 * 1024;
    // A path QFileInfo cannot see has size 0 and so gets the full check.
    const bool voll = QFileInfo(db.pfad()).size() <= vollePrüfungBis;
    QSqlQuery q(db.sql());
    QString ergebnis;
    if (q.exec(voll ? QStringLiteral("PRAGMA integrity_check") : QStringLiteral("PRAGMA quick_check")) && q.next())
        ergebnis = q.value(0).toString();
    if (ergebnis == QLatin1String("ok"))
        return true;
    if (fehler)
        *fehler = QStringLiteral("Die Datei ist beschädigt.");
    return false;
}

bool istAltesFormat(const QString& pfad)
{
    // suffix is the part after the last dot: "turnier.tm3" counts, "turnier.tm3.bak" does not.
    return QFileInfo(pfad).suffix().toUpper() == QLatin1String("TM3");
}
} // namespace Turnierdatei
