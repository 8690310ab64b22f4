// SPDX-License-Identifier: GPL-3.0-or-later
// The staged import against the line-by-line one: on copies of the same tournament and pool,
// the same CSV file leaves the same rows in every table and the same result.
#include "core/listenfeld.h"
#include "registration/csvimport.h"
#include "registration/stapelimport.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {
// A tournament of three archers and a pool with a unique name, a name held twice, one held
// twice with different clubs, and some fillers; each run on its own copy of both files.
struct Dateien
{
    QString turnier, pool;
};

Dateien vorlage()
{
    const QString ordner = Testumgebung::neuerOrdner(QStringLiteral("vorlage"));
    Dateien d{Testdaten::turnier(ordner + QStringLiteral("/t.tm4"), {}, 3), Testdaten::pool(ordner + QStringLiteral("/p.cfg"), 5)};
    Datenbank p(d.pool);
    if (!p.öffnen({}))
        qFatal("pool");
    const char* einträge[][2] = {
        {"Roth Eva", "TSV alt"}, {"Name Doppel", "A"}, {"Name Doppel", "B"}, {"Jürgen Weiß", "Erster"}, {"Jürgen Weiß", "Zweiter"}};
    for (const auto& e : einträge)
        p.ausführen(QStringLiteral("INSERT INTO Pool VALUES (?, ?, 'Herren', 'Blank')"),
                    {QString::fromUtf8(e[0]), QString::fromUtf8(e[1])});
    return d;
}

struct Lauf
{
    std::unique_ptr<Datenbank> db, poolDb;
    std::unique_ptr<Cursor> schütze, turnier, pool;

    Lauf(const Dateien& vorlage, const QString& name)
    {
        const QString ordner = Testumgebung::neuerOrdner(name);
        QFile::copy(vorlage.turnier, ordner + QStringLiteral("/t.tm4"));
        QFile::copy(vorlage.pool, ordner + QStringLiteral("/p.cfg"));
        db = std::make_unique<Datenbank>(ordner + QStringLiteral("/t.tm4"));
        poolDb = std::make_unique<Datenbank>(ordner + QStringLiteral("/p.cfg"));
        if (!db->öffnen({}) || !poolDb->öffnen({}))
            qFatal("öffnen");
        schütze = std::make_unique<Cursor>(*db, QStringLiteral("Schütze"));
        turnier = std::make_unique<Cursor>(*db, QStringLiteral("Turnier"));
        pool = std::make_unique<Cursor>(*poolDb, QStringLiteral("Pool"));
        schütze->setzeIndex(QStringLiteral("ByName"));
        pool->setzeIndex(QStringLiteral("ByName"));
        for (Cursor* c : {schütze.get(), turnier.get(), pool.get()})
            c->öffnen();
    }
    // Every row of every table the import touches, every column, with its rowid; NULL and
    // the empty text stay apart.
    QStringList inhalt() const
    {
        QStringList zeilen;
        const auto lies = [&zeilen](Datenbank& d, const QString& tabelle) {
            QSqlQuery q(d.sql());
            if (!q.exec(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(tabelle)))
                qFatal("lesen");
            while (q.next()) {
                QStringList z{tabelle};
                for (int i = 0; i < q.record().count(); ++i)
                    z << (q.isNull(i) ? QStringLiteral("<NULL>") : q.value(i).toString());
                zeilen << z.join(QLatin1Char('|'));
            }
        };
        lies(*db, QStringLiteral("\"Schütze\""));
        lies(*db, QStringLiteral("\"Turnier\""));
        lies(*db, QStringLiteral("sqlite_sequence"));
        lies(*poolDb, QStringLiteral("\"Pool\""));
        return zeilen;
    }
};

QStringList zeilenAus(const QString& datei)
{
    QFile f(QStringLiteral(VENDREL_TEST_DATA "/import/") + datei);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("keine Datei %s", qPrintable(datei));
    return ImportZeilen(ImportText(f.readAll()));
}
} // namespace

class TestStapelimport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gleicheDateiGleicheZeilen_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<bool>("mitPool");
        for (const char* d : {"gemischt.csv", "abbruch.csv", "cp1252.csv", "leer.csv"}) {
            QTest::addRow("%s", d) << QString::fromLatin1(d) << true;
            QTest::addRow("%s ohne Pool", d) << QString::fromLatin1(d) << false;
        }
    }
    void gleicheDateiGleicheZeilen()
    {
        QFETCH(QString, datei);
        QFETCH(bool, mitPool);
        const QStringList zeilen = zeilenAus(datei);
        const Dateien v = vorlage();
        Lauf einzeln(v, QStringLiteral("einzeln")), gestapelt(v, QStringLiteral("gestapelt")), direkt(v, QStringLiteral("direkt"));
        const QStringList vorher = einzeln.inhalt();
        if (!mitPool)
            for (Lauf* l : {&einzeln, &gestapelt, &direkt})
                l->pool->schließen();

        QList<int> schritteE, schritteG;
        const ImportErgebnis e =
            ImportiereZeilenEinzeln(zeilen, *einzeln.schütze, *einzeln.turnier, einzeln.pool.get(), [&](int n) { schritteE << n; });
        const ImportErgebnis g =
            ImportiereZeilen(zeilen, *gestapelt.schütze, *gestapelt.turnier, gestapelt.pool.get(), [&](int n) { schritteG << n; });
        QVERIFY(einzeln.inhalt() != vorher || e.verarbeitet == 0);
        QCOMPARE(gestapelt.inhalt(), einzeln.inhalt());
        QCOMPARE(g.zeilen, e.zeilen);
        QCOMPARE(g.verarbeitet, e.verarbeitet);
        QCOMPARE(g.neu, e.neu);
        QCOMPARE(g.abbruchZeile, e.abbruchZeile);
        QCOMPARE(g.grund, e.grund);
        QCOMPARE(g.gespeichert, e.gespeichert);
        QCOMPARE(schritteG, schritteE);
        // The pool cursor is left on the name looked up last, as the line-by-line update leaves it.
        QCOMPARE(gestapelt.pool->filter(), einzeln.pool->filter());
        QCOMPARE(gestapelt.pool->filterWerte(), einzeln.pool->filterWerte());
        QCOMPARE(gestapelt.pool->gefiltert(), einzeln.pool->gefiltert());
        QCOMPARE(gestapelt.schütze->anzahl(), einzeln.schütze->anzahl());

        // The staged writes alone (no way back to the line-by-line import) give the same file.
        QVector<TDatenRecord> sätze;
        for (const QString& z : zeilen) {
            const Importzeile i = PrüfeImportZeile(z);
            if (!i.satz)
                break;
            sätze << *i.satz;
        }
        ImportErgebnis d;
        {
            Transaktion tx(*direkt.db), tp(*direkt.poolDb);
            ImportiereGestapelt(sätze, *direkt.schütze, *direkt.turnier, direkt.pool.get(), {}, d);
            tx.bestätigen();
            tp.bestätigen();
        }
        QCOMPARE(direkt.inhalt(), einzeln.inhalt());
        QCOMPARE(d.neu, e.neu);
    }
};

VENDREL_TEST_MAIN(TestStapelimport)
#include "tst_stapelimport.moc"
