// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/testdaten.h"

#include "core/datenbank.h"
#include "core/listenfeld.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace Testdaten {

// Creates the file from the "DATABASE" template, writes one header row and then the archers, all
// in one transaction. A failure to write the template or to open the file ends the process through
// qFatal.
QString turnier(const QString& pfad, const Turnier& k, int schützen)
{
    if (!schreibeVorlage(QStringLiteral("DATABASE"), pfad))
        qFatal("Vorlage nicht geschrieben");
    Datenbank db(pfad);
    if (!db.öffnen({QStringLiteral("Turnier")}))
        qFatal("Turnier nicht geöffnet");
    // With two courses the total is both courses' targets: zieleP1 28 gives ZieleGes 56, and one
    // course gives 28.
    const int zieleGes = k.parcours == 2 ? 2 * k.zieleP1 : k.zieleP1;
    QStringList ziele1, ziele2;
    // Course 2 continues the numbering of course 1: with zieleP1 28, the list for course 2 runs
    // "Ziel 29" to "Ziel 56".
    for (int i = 1; i <= k.zieleP1; ++i) {
        ziele1 << QStringLiteral("Ziel %1").arg(i);
        ziele2 << QStringLiteral("Ziel %1").arg(k.zieleP1 + i);
    }
    Transaktion tx(db);
    db.ausführen(QStringLiteral("INSERT INTO \"Turnier\" (\"Name\",\"Veranstalter\",\"Dauer\",\"Parcours\",\"Klassen\",\"Bogen\","
                                "\"ZieleGes\",\"Ziele1\",\"Ziele2\",\"ZieleP1\",\"ZieleP2\",\"QVX\",\"Import\",\"NameP1\",\"NameP2\") "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 {k.name, k.veranstalter, k.dauer, k.parcours, listeZuText(k.klassen), listeZuText(k.bogen), zieleGes, listeZuText(ziele1),
                  k.parcours == 2 ? listeZuText(ziele2) : QString(), k.zieleP1, k.parcours == 2 ? k.zieleP1 : 0, k.qvx ? 1 : 0,
                  k.import ? 1 : 0, k.nameP1, k.parcours == 2 ? k.nameP2 : QString()});
    for (int i = 1; i <= schützen; ++i) {
        // Groups go round robin over all targets: with ZieleGes 28, archer 30 gets (29 % 28) + 1 =
        // 2. A group above zieleP1 lies on course 2, so with two courses of 28, archer 40 is in
        // group 40 on course 2.
        const int gruppe = (i - 1) % zieleGes + 1;
        const int anw = k.dauer == 2 ? 12 : 1;
        // The class and bow are taken at index i % size, so with the default lists archer 1 gets
        // "Herren" and "Compound". The max with 1 keeps an empty list from dividing by zero, and
        // value() then yields an empty string. Names are padded to four digits ("Schütze 0007"),
        // and clubs repeat from "Verein 0" to "Verein 6".
        db.ausführen(QStringLiteral("INSERT INTO \"Schütze\" (\"Neu\",\"Name\",\"Verein\",\"Klasse\",\"Bogen\",\"Parcours\",\"GruppeTag1\","
                                    "\"Gruppe\",\"AnwTage\",\"SZ_Druck1\",\"SZ_Druck2\") VALUES (1,?,?,?,?,?,?,?,?,?,?)"),
                     {QStringLiteral("Schütze %1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Verein %1").arg(i % 7),
                      k.klassen.value(i % std::max<qsizetype>(1, k.klassen.size())),
                      k.bogen.value(i % std::max<qsizetype>(1, k.bogen.size())), gruppe > k.zieleP1 ? 2 : 1, gruppe, gruppe, anw, 1,
                      k.dauer == 2 ? 1 : 0});
    }
    tx.bestätigen();
    return pfad;
}

// Pool names are padded to five digits ("Pool 00042"), and clubs cycle through 50 names. The four
// values fill the table's columns in their declared order.
QString pool(const QString& pfad, int einträge)
{
    if (!schreibeVorlage(QStringLiteral("HISTORY"), pfad))
        qFatal("Vorlage nicht geschrieben");
    Datenbank db(pfad);
    if (!db.öffnen({QStringLiteral("Pool")}))
        qFatal("Pool nicht geöffnet");
    Transaktion tx(db);
    for (int i = 1; i <= einträge; ++i)
        db.ausführen(QStringLiteral("INSERT INTO \"Pool\" VALUES (?,?,?,?)"),
                     {QStringLiteral("Pool %1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Verein %1").arg(i % 50),
                      QStringLiteral("Herren"), QStringLiteral("Compound")});
    tx.bestätigen();
    return pfad;
}

QString altesTurnier(const QString& pfad, int schützen, int anzZiele, int dauer)
{
    if (!schreibeVorlage(QStringLiteral("TM3"), pfad))
        qFatal("Vorlage nicht geschrieben");
    Datenbank db(pfad);
    if (!db.öffnen({QStringLiteral("Turnier")}))
        qFatal("altes Turnier nicht geöffnet");
    QStringList ziele;
    for (int i = 1; i <= anzZiele; ++i)
        ziele << QStringLiteral("Ziel %1").arg(i);
    Transaktion tx(db);
    db.ausführen(QStringLiteral("INSERT INTO \"Turnier\" VALUES (?,?,?,?,?,?,?)"),
                 {QStringLiteral("Altes Turnier"), QStringLiteral("SV Alt"), dauer, listeZuText({QStringLiteral("Herren")}),
                  listeZuText({QStringLiteral("Compound")}), anzZiele, listeZuText(ziele)});
    // IDs and points both start at 101, so each archer already has points. Groups cycle over
    // anzZiele, so with 20 targets, archer 21 is in group 1 again.
    for (int i = 1; i <= schützen; ++i)
        db.ausführen(QStringLiteral("INSERT INTO \"Schütze\" (\"ID\",\"Name\",\"Verein\",\"Klasse\",\"Bogen\",\"AnwTage\",\"Gruppe\","
                                    "\"Punkte1\",\"SZ_Druck1\",\"SZ_Druck2\") VALUES (?,?,?,?,?,?,?,?,1,1)"),
                     {100 + i, QStringLiteral("Alt %1").arg(i), QStringLiteral("SV Alt"), QStringLiteral("Herren"),
                      QStringLiteral("Compound"), 12, (i - 1) % anzZiele + 1, 100 + i});
    tx.bestätigen();
    return pfad;
}
} // namespace Testdaten

Lesesperre::Lesesperre(const QString& pfad)
{
    // The counter gives each lock its own connection name, so several locks can exist at once
    // without one replacing another's connection.
    static int zähler = 0;
    m_verbindung = QStringLiteral("lesesperre-%1").arg(++zähler);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_verbindung);
    db.setDatabaseName(pfad);
    // If the file cannot be opened, m_hält stays false and no lock is held.
    if (!db.open())
        return;
    QSqlQuery q(db);
    // A read inside an open transaction keeps the shared lock until the transaction ends.
    m_hält = q.exec(QStringLiteral("BEGIN")) && q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) && q.next();
    // finish() frees the statement. The open transaction still holds the lock.
    q.finish();
}

Lesesperre::~Lesesperre()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_verbindung, false);
        if (db.isOpen()) {
            // The rollback ends the read transaction, which frees the lock for other connections.
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_verbindung);
}
