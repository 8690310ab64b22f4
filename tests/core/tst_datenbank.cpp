// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/datenbankmeldung.h"
#include "core/inidatei.h"
#include "core/listenfeld.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSemaphore>
#include <QThread>

#include <sqlite3.h>

#include <future>
#include <thread>

// Each slot builds its own file in a fresh folder from Testumgebung, so no test depends on what
// another left behind or on the order the slots run in.
class TestDatenbank : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A new file written from the "DATABASE" template must equal vorlagenInhalt byte for byte and
    // open with its three tables. The shooter table must be empty and carry exactly the twelve
    // indexes listed.
    void vorlageWirdByteGenauGeschrieben()
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("vorlage")) + QStringLiteral("/neu.tm4");
        QVERIFY(schreibeVorlage(QStringLiteral("DATABASE"), pfad));
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), vorlagenInhalt(QStringLiteral("DATABASE")));
        // The written copy must be writable by its owner; a copy that kept read-only permissions
        // would fail here before any save tried to write it.
        QVERIFY(f.permissions() & QFileDevice::WriteOwner);

        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Turnier"), QStringLiteral("Schütze"), QStringLiteral("Punkte")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.öffnen();
        QCOMPARE(s.anzahl(), 0);
        const QStringList erwartet = {
            QStringLiteral("ByName"),    QStringLiteral("ByWertung"), QStringLiteral("ByBogen"),          QStringLiteral("ByKlasse"),
            QStringLiteral("ByVerein"),  QStringLiteral("ByGruppe"),  QStringLiteral("ByAnwTage"),        QStringLiteral("ByID"),
            QStringLiteral("BySchoner"), QStringLiteral("ByNeue"),    QStringLiteral("ByParcoursGruppe"), QStringLiteral("ByÜbersicht")};
        // Both lists are sorted before the compare, so only the set of index names counts, not the
        // order indexNamen returns them in.
        QStringList namen = s.indexNamen();
        namen.sort();
        QStringList sortiert = erwartet;
        sortiert.sort();
        QCOMPARE(namen, sortiert);
    }

    // Four files that must be refused: plain text, an empty file, the template cut to its first
    // 1500 bytes, and the "HISTORY" template in place of a tournament.
    void fremdeOderKaputteDateiWirdAbgelehnt_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::newRow("text") << QByteArray("kein Turnier\n");
        QTest::newRow("leer") << QByteArray();
        QTest::newRow("abgeschnitten") << vorlagenInhalt(QStringLiteral("DATABASE")).left(1500);
        QTest::newRow("pool statt turnier") << vorlagenInhalt(QStringLiteral("HISTORY"));
    }
    // A refusal must come with a message, leave the database closed and leave the file's bytes as
    // they were, so opening is checked not to repair or rewrite a file it rejects.
    void fremdeOderKaputteDateiWirdAbgelehnt()
    {
        QFETCH(QByteArray, inhalt);
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("kaputt")) + QStringLiteral("/x.tm4");
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is closed before Datenbank opens it, so the whole content is on disk.
        f.write(inhalt);
        f.close();
        Datenbank db(pfad);
        QString fehler;
        QVERIFY(!db.öffnen({QStringLiteral("Turnier"), QStringLiteral("Schütze")}, &fehler));
        QVERIFY(!fehler.isEmpty());
        QVERIFY(!db.istOffen());
        QFile nachher(pfad);
        QVERIFY(nachher.open(QIODevice::ReadOnly));
        QCOMPARE(nachher.readAll(), inhalt);
    }

    // Rows appended in scrambled order must come back in German order without regard to case:
    // "adam" before "Ärger" before "Baum", and "Otto" before "Özil", so Ä sorts with A and Ö with
    // O rather than after Z.
    void indexSortiertDeutschOhneGrossKlein()
    {
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("sort")) + QStringLiteral("/s.tm4"));
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        QVERIFY(s.setzeIndex(QStringLiteral("byName"))); // case-insensitive before opening
        s.öffnen();
        for (const char* n : {"Zander", "Ärger", "adam", "Baum", "Otto", "Özil"}) {
            s.anhängen();
            s.setze(QStringLiteral("Name"), QString::fromUtf8(n));
            s.speichern();
        }
        // The names are read after a refresh, so the six appended rows are expected in index
        // order.
        s.aktualisieren();
        QStringList namen;
        for (s.erster(); !s.eof(); s.nächster())
            namen << s.text(QStringLiteral("Name"));
        QCOMPARE(namen, QStringList({"adam", "Ärger", "Baum", "Otto", "Özil", "Zander"}));
        // An unknown name returns false and keeps the current index, which reports its stored
        // spelling "ByName" although it was set as "byName".
        QVERIFY(!s.setzeIndex(QStringLiteral("ByNichts")));
        QCOMPARE(s.index(), QStringLiteral("ByName"));
        // The lowercase "o" must find "Otto": the search ignores case and lands on the first match
        // in the current order, which comes before "Özil".
        QVERIFY(s.findeNächsten(QStringLiteral("o")));
        QCOMPARE(s.text(QStringLiteral("Name")), QStringLiteral("Otto"));
    }

    // A text with quotes, a statement separator, comment dashes, LIKE wildcards and a superscript
    // digit, padded with 300 x, is stored through the cursor and then used as a bound filter
    // value.
    void filterBindetWerteUndKuerztTexte()
    {
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("filter")) + QStringLiteral("/f.tm4"), {}, 3);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.öffnen();
        const QString böse = QStringLiteral("O'Brien\"; DROP TABLE \"Schütze\"; -- 100% _x ¹") + QString(300, QLatin1Char('x'));
        s.anhängen();
        s.setze(QStringLiteral("Name"), böse);
        s.setze(QStringLiteral("Klasse"), böse);
        s.speichern();
        // Name is cut to 100 characters and Klasse to 50, and the stored row reads back as the cut
        // text, not as what was set.
        QCOMPARE(s.text(QStringLiteral("Name")), böse.left(100));
        QCOMPARE(s.text(QStringLiteral("Klasse")), böse.left(50));
        // Bound as a parameter, the quotes and the DROP text are compared literally: exactly one
        // of the four rows matches and the table is still there for the next count.
        s.setzeFilter(QStringLiteral("\"Name\" = ?"), {böse.left(100)});
        s.setzeGefiltert(true);
        QCOMPARE(s.anzahl(), 1);
        // With filtering off, all four rows show again (three generated plus the appended one),
        // whatever the filter now set.
        s.setzeFilter(QStringLiteral("\"Name\" LIKE ?"), {QStringLiteral("%")});
        s.setzeGefiltert(false);
        QCOMPARE(s.anzahl(), 4);
    }

    // A Gruppe set to an empty QVariant is stored as null and read as null, and a flag never set
    // reads false.
    void leereUndNullGruppeLesenSichGleich()
    {
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("null")) + QStringLiteral("/n.tm4"), {}, 1);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.öffnen();
        s.bearbeiten();
        s.setze(QStringLiteral("Gruppe"), QVariant());
        s.speichern();
        QVERIFY(s.istNull(QStringLiteral("Gruppe")));
        // zahl gives 0 for a null field, so a caller that must tell an empty group from group 0
        // has to ask istNull first.
        QCOMPARE(s.zahl(QStringLiteral("Gruppe")), 0);
        QCOMPARE(s.wahr(QStringLiteral("Gedruckt1")), false);

        Cursor zu(db, QStringLiteral("Schütze"));
        QCOMPARE(zu.anzahl(), 0); // a closed cursor counts nothing and reads empty
        QVERIFY(zu.text(QStringLiteral("Name")).isEmpty());
    }

    // The same statement with bound values of many Qt types: text with umlaut, int, double, empty
    // and null text, a 64-bit integer, bool, bytes, unsigned numbers and a date object.
    void zeilenLesenWieQtSql_data()
    {
        QTest::addColumn<QString>("anweisung");
        QTest::addColumn<QVariantList>("werte");
        const QString alle = QStringLiteral("SELECT rowid, * FROM \"Werte\"");
        QTest::newRow("alles") << alle << QVariantList();
        const QString wo = alle + QStringLiteral(" WHERE \"t\" IS ? OR \"i\" IS ? OR \"r\" IS ?");
        QTest::newRow("text, ganz, komma") << wo << QVariantList{QStringLiteral("Ärger ¹"), 7, 2.5};
        // qlonglong(1) << 40 is 1099511627776, the "i" of the second inserted row, so this value
        // selects that row only if it binds without being cut to 32 bits.
        QTest::newRow("leerer text, lang, wahr") << wo << QVariantList{QString(QLatin1String("")), qlonglong(1) << 40, true};
        // QString() is a null text, unlike the empty one in the row above; both readers must bind
        // it the same way for the rows chosen to agree.
        QTest::newRow("null, null-text, bytes") << wo << QVariantList{QVariant(), QString(), QByteArray("\x01\x02", 2)};
        // Values with no SQLite type of their own: whatever each reader turns them into when
        // binding, both must select the same rows.
        QTest::newRow("vorzeichenlos, datum als text") << wo << QVariantList{uint(7), QDate(2026, 12, 17), qulonglong(7)};
    }
    void zeilenLesenWieQtSql()
    {
        // Every kind of value SQLite stores, read straight and through Qt SQL: same types,
        // same null-ness, same values; bound values select the same rows.
        QFETCH(QString, anweisung);
        QFETCH(QVariantList, werte);
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("zeilen")) + QStringLiteral("/z.tm4");
        QVERIFY(schreibeVorlage(QStringLiteral("DATABASE"), pfad));
        Datenbank db(pfad);
        QVERIFY(db.öffnen({}));
        // Declared column types alone do not fix what is stored; the rows below put text, blobs
        // and numbers written as text into columns of other types.
        db.ausführen(QStringLiteral("CREATE TABLE \"Werte\" (\"t\" VARCHAR(20), \"i\" INTEGER, \"r\" DOUBLE, \"b\" BLOB)"));
        // Besides plain values the rows hold -0.0, 1e300, an empty blob, an all-null row and
        // numbers stored as text, the cases where a reader is most likely to pick a different type
        // or null-ness.
        db.ausführen(QStringLiteral("INSERT INTO \"Werte\" VALUES ('Ärger ¹', 7, 2.5, x'0102'), ('', 1099511627776, -0.0, x''), "
                                    "(NULL, NULL, NULL, NULL), ('7', '7', '2026-12-17', 1), (x'4142', 1, 1e300, 'text'), "
                                    "('1', 0, 1, 1), ('2026-12-17', 2, 3, 4)"));
        QList<QVariantList> qt;
        // Qt SQL on the same connection, db.sql(), reads the reference rows.
        QSqlQuery q(db.sql());
        QVERIFY(q.prepare(anweisung));
        for (const QVariant& w : werte)
            q.addBindValue(w);
        QVERIFY(q.exec());
        while (q.next()) {
            QVariantList zeile;
            for (int i = 0; i < q.record().count(); ++i)
                zeile << q.value(i);
            qt << zeile;
        }
        // finish releases the Qt statement before liesZeilen reads through the same connection.
        q.finish();
        QVERIFY(!qt.isEmpty());
        QList<QVariantList> direkt;
        for (int mal = 0; mal < 2; ++mal) { // the second time through the kept statement
            direkt.clear();
            // liesZeilen calls the callback once per row; each Zeile is turned into QVariants
            // inside the callback, so nothing keeps a reference to it afterwards.
            db.liesZeilen(anweisung, werte, [&](const Zeilenleser::Zeile& zeile) {
                QVariantList spalten;
                for (int i = 0; i < zeile.anzahl(); ++i)
                    spalten << zeile.wert(i);
                direkt << spalten;
            });
        }
        QCOMPARE(direkt.size(), qt.size());
        for (int z = 0; z < qt.size(); ++z)
            for (int i = 0; i < qt[z].size(); ++i) {
                const QVariant &a = direkt[z][i], &b = qt[z][i];
                const QString wo = QStringLiteral("Zeile %1 Spalte %2").arg(z).arg(i);
                // Four checks per value: type, null-ness, equality, and whether toString is null,
                // which catches an empty text read as a null one or the other way round.
                QVERIFY2(a.typeId() == b.typeId(), qPrintable(wo));
                QVERIFY2(a.isNull() == b.isNull(), qPrintable(wo));
                QVERIFY2(a == b, qPrintable(wo));
                QVERIFY2(a.toString().isNull() == b.toString().isNull(), qPrintable(wo));
            }
    }

    // A failing statement in liesZeilen must throw a DatenbankFehler whose message equals the one
    // Datenbankmeldung builds from Qt's error for the same statement, and closing must release
    // every handle on the file.
    void zeilenLesenMeldetFehlerWieQtSqlUndGibtDieDateiFrei()
    {
        const QString pfad =
            Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("zeilenfehler")) + QStringLiteral("/f.tm4"), {}, 3);
        // Counts this process's descriptors whose link resolves to the file's canonical path; it
        // reads /proc/self/fd, so it needs a system that provides it.
        auto offeneDateien = [&pfad] {
            int n = 0;
            const QString ziel = QFileInfo(pfad).canonicalFilePath();
            const QDir fds(QStringLiteral("/proc/self/fd"));
            for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                n += QFile::symLinkTarget(fds.filePath(fd)) == ziel ? 1 : 0;
            return n;
        };
        {
            Datenbank db(pfad);
            QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
            int zeilen = 0;
            // A successful read first, so a prepared statement is kept on the connection before
            // the failures and the close are checked.
            db.liesZeilen(QStringLiteral("SELECT * FROM \"Schütze\""), {}, [&](const Zeilenleser::Zeile&) { ++zeilen; });
            QCOMPARE(zeilen, 3);
            struct
            {
                QString anweisung;
                QVariantList werte;
            } fälle[] = {{QStringLiteral("SELECT * FROM \"Keine\""), {}},
                         {QStringLiteral("SELECT * FROM \"Schütze\" WHERE \"Name\" = ?"), {}}};
            for (const auto& f : fälle) {
                QSqlQuery q(db.sql());
                const bool bereit = q.prepare(f.anweisung);
                if (bereit)
                    QVERIFY(!q.exec());
                QString meldung;
                // If liesZeilen does not throw, meldung stays empty and the compare with Qt's
                // message fails.
                try {
                    db.liesZeilen(f.anweisung, f.werte, [](const Zeilenleser::Zeile&) {});
                } catch (const DatenbankFehler& e) {
                    meldung = e.meldung();
                }
                QCOMPARE(meldung, Datenbankmeldung::text(q.lastError()));
            }
            // The file must be open before closing, so the count of zero after schließen shows a
            // release and not a file never opened.
            QVERIFY(offeneDateien() > 0);
            db.schließen();
            // Statements kept prepared must not keep the file open.
            QCOMPARE(offeneDateien(), 0);
        }
    }

    // The Turnier table starts empty in the template: bearbeiten there creates the row, and the
    // second round edits that row instead of adding another, leaving one row named "Runde 1".
    void bearbeitenAufLeererTabelleLegtZeileAn()
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("kopf")) + QStringLiteral("/k.tm4");
        QVERIFY(schreibeVorlage(QStringLiteral("DATABASE"), pfad));
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Turnier")}));
        Cursor t(db, QStringLiteral("Turnier"));
        t.öffnen();
        for (int i = 0; i < 2; ++i) {
            t.bearbeiten();
            t.setze(QStringLiteral("Name"), QStringLiteral("Runde %1").arg(i));
            t.speichern();
        }
        t.aktualisieren();
        QCOMPARE(t.anzahl(), 1);
        QCOMPARE(t.text(QStringLiteral("Name")), QStringLiteral("Runde 1"));
    }

    // ReaktionenAussetzen keeps nachSpeichern from running while it lives; the save inside its
    // scope must not count, and after the guard is gone the next save counts once.
    void reaktionenUndAussetzen()
    {
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("reakt")) + QStringLiteral("/r.tm4"), {}, 2);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        int gespeichert = 0;
        s.reaktionen.nachSpeichern = [&](Cursor&) { ++gespeichert; };
        s.öffnen();
        try {
            ReaktionenAussetzen still(s);
            s.bearbeiten();
            s.setze(QStringLiteral("Punkte1"), 5);
            s.speichern();
            // Thrown after the save, so the guard is destroyed during unwinding and must give the
            // reactions back on that path too.
            throw DatenbankFehler(QStringLiteral("Abbruch"));
        } catch (const DatenbankFehler&) {
        }
        QCOMPARE(gespeichert, 0);
        s.bearbeiten();
        s.speichern();
        QCOMPARE(gespeichert, 1);
    }

    // A Transaktion destroyed by an exception before bestätigen rolls back: every Punkte1 set to
    // 99 must read null again after the refresh, as the generated rows start with it null.
    void transaktionRolltBeiAusnahmeZurueck()
    {
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("tx")) + QStringLiteral("/t.tm4"), {}, 3);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.öffnen();
        try {
            Transaktion tx(db);
            for (s.erster(); !s.eof(); s.nächster()) {
                s.bearbeiten();
                s.setze(QStringLiteral("Punkte1"), 99);
                s.speichern();
            }
            throw DatenbankFehler(QStringLiteral("mittendrin"));
        } catch (const DatenbankFehler&) {
        }
        s.aktualisieren();
        for (s.erster(); !s.eof(); s.nächster())
            QVERIFY(s.istNull(QStringLiteral("Punkte1")));
    }

    // The error handler ends the transactions of its own thread only: a store running on
    // another thread's connection goes on and commits.
    void alleZurueckrollenBleibtImEigenenFaden()
    {
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("faeden")) + QStringLiteral("/t.tm4"), {}, 3);
        Datenbank hier(pfad, Datenbank::Modus::NurLesen); // its transaction takes no lock before it reads
        QVERIFY(hier.öffnen({QStringLiteral("Schütze")}));
        hier.beginne();
        // offen tells the main thread that the other thread's transaction has begun; weiter holds
        // that thread until alleZurückrollen has run here.
        QSemaphore offen, weiter;
        int tiefe = -1;
        std::thread faden([&] {
            // All in one go on that thread: no event reaches it while its transaction is open.
            Datenbank dort(pfad);
            dort.öffnen({QStringLiteral("Schütze")});
            dort.beginne();
            offen.release();
            weiter.acquire();
            tiefe = dort.transaktionsTiefe();
            dort.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 7"));
            dort.bestätige();
        });
        offen.acquire();
        // Called with transactions open on both threads: only this thread's must end (depth 0),
        // while the other thread's stays at depth 1 and its update of all three rows commits.
        Datenbank::alleZurückrollen();
        QCOMPARE(hier.transaktionsTiefe(), 0);
        weiter.release();
        faden.join();
        QCOMPARE(tiefe, 1);
        // Read through hier after its rollback, outside any transaction, so the other thread's
        // commit is visible.
        QSqlQuery q(hier.sql());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"Punkte1\" = 7")) && q.next());
        QCOMPARE(q.value(0).toInt(), 3);
    }

    // An extended code must give the text of its primary code, NOTADB shares the text of CORRUPT,
    // and a number SQLite does not define falls back to a general text.
    void meldungJeSqliteCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("grund");
        const QString benutzt = QStringLiteral("Die Datei wird von einem anderen Programm benutzt.");
        QTest::newRow("voll") << SQLITE_FULL << QStringLiteral("Der Datenträger ist voll.");
        QTest::newRow("belegt") << SQLITE_BUSY << benutzt;
        QTest::newRow("gesperrt") << SQLITE_LOCKED << benutzt;
        QTest::newRow("erweiterter Code") << SQLITE_BUSY_SNAPSHOT << benutzt;
        QTest::newRow("schreibgeschützt") << SQLITE_READONLY << QStringLiteral("Die Datei ist schreibgeschützt.");
        QTest::newRow("beschädigt") << SQLITE_CORRUPT << QStringLiteral("Die Datei ist beschädigt.");
        QTest::newRow("keine Datenbank") << SQLITE_NOTADB << QStringLiteral("Die Datei ist beschädigt.");
        QTest::newRow("unbekannt") << 9999 << QStringLiteral("Die Datenbank meldet einen Fehler.");
    }
    void meldungJeSqliteCode()
    {
        QFETCH(int, code);
        QFETCH(QString, grund);
        // The same reason must come from grund alone, from text with SQLite's own text appended on
        // a new line in parentheses, and from a QSqlError.
        QCOMPARE(Datenbankmeldung::grund(code), grund);
        // SQLite's own text follows as detail.
        QCOMPARE(Datenbankmeldung::text(code, QStringLiteral("english text")), grund + QStringLiteral("\n(SQLite: english text)"));
        // The fourth argument is the native error code as text, here the decimal value of the
        // code; Datenbankmeldung must read it back from there.
        const QSqlError fehler(QStringLiteral("Treiber"), QStringLiteral("english text"), QSqlError::TransactionError,
                               QString::number(code));
        QCOMPARE(Datenbankmeldung::text(fehler), grund + QStringLiteral("\n(SQLite: english text)"));
    }

    // Lesesperre holds a read lock on the file from outside, so the commit cannot write:
    // bestätigen must throw a Speichern error carrying both the busy text and SQLite's "database
    // is locked".
    void gescheiterterCommitIstKeinErfolg()
    {
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("sperre")) + QStringLiteral("/t.tm4"), {}, 3);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Lesesperre sperre(pfad);
        QVERIFY(sperre.hält());
        Transaktion tx(db);
        db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 7"));
        try {
            tx.bestätigen();
            // Reaching this line means the commit reported success although it could not write.
            QFAIL("Der Commit hätte scheitern müssen");
        } catch (const DatenbankFehler& e) {
            QCOMPARE(e.art(), DatenbankFehler::Art::Speichern);
            QVERIFY2(e.meldung().contains(QStringLiteral("Die Datei wird von einem anderen Programm benutzt.")), qPrintable(e.meldung()));
            QVERIFY2(e.meldung().contains(QStringLiteral("(SQLite: database is locked)")), qPrintable(e.meldung()));
        }
        // After the failed commit no transaction stays open, and the update is gone: no row has
        // Punkte1 = 7.
        QCOMPARE(db.transaktionsTiefe(), 0);
        QSqlQuery q(db.sql());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"Punkte1\" = 7")) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    // A transaction of this program on another thread (the pages' reader, the phones'
    // writer) holds the file longer than the desk waits for other programs: the desk waits
    // until it ends instead of failing as if another program held the file. The desk reads
    // before it writes, as a save does.
    void sperreDesProgrammsWirdAbgewartet_data()
    {
        QTest::addColumn<bool>("schreibt");
        QTest::addColumn<bool>("lang"); // the other connection's transactions may be long: not waited for
        QTest::newRow("liest") << false << false;
        QTest::newRow("schreibt") << true << false;
        QTest::newRow("schreibt lange") << true << true;
    }

    void sperreDesProgrammsWirdAbgewartet()
    {
        QFETCH(bool, schreibt);
        QFETCH(bool, lang);
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("haus")) + QStringLiteral("/t.tm4"), {}, 3);
        // The third argument is the desk's wait for other programs; the sleep below calls 400 ms
        // four times it, so it is 100 ms.
        Datenbank tisch(pfad, Datenbank::Modus::LesenSchreiben, 100);
        QVERIFY(tisch.öffnen({QStringLiteral("Schütze")}));

        // hält reports whether the other thread got its transaction and its read, or write, going;
        // the desk starts only after that, while the other connection holds the file.
        std::promise<bool> hält;
        std::thread anderer([&] {
            // This connection's own wait is 0, so it never waits on the desk.
            Datenbank db(pfad, schreibt ? Datenbank::Modus::LesenSchreiben : Datenbank::Modus::NurLesen, 0);
            if (lang)
                db.erlaubeLangeTransaktionen();
            // set_value returns void, so this returns from the thread and still fulfils the
            // promise; the main thread is never left waiting on get.
            if (!db.öffnen({QStringLiteral("Schütze")}))
                return hält.set_value(false);
            db.beginne();
            QSqlQuery q(db.sql());
            bool ok = q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Schütze\"")) && q.next();
            if (schreibt)
                ok = ok && q.exec(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte2\" = 5"));
            q.finish();
            hält.set_value(ok);
            QThread::msleep(400); // four times the desk's wait for other programs
            db.bestätige();
        });
        // Blocks until the other connection holds its transaction, so the desk's transaction
        // always meets it.
        const bool gehalten = hält.get_future().get();
        QString fehler;
        try {
            Transaktion tx(tisch);
            QSqlQuery q(tisch.sql());
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Schütze\"")) && q.next())
                q.finish();
            tisch.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 7"));
            tx.bestätigen();
        } catch (const DatenbankFehler& e) {
            fehler = e.meldung();
        }
        anderer.join();
        QVERIFY(gehalten);
        // With erlaubeLangeTransaktionen on the other connection the desk waits only its own 100
        // ms and then fails; without it the desk outlasts the 400 ms and commits.
        if (lang) {
            // Given up after the desk's own wait, with the message of a busy file.
            QVERIFY2(fehler.contains(QStringLiteral("Die Datei wird von einem anderen Programm benutzt.")), qPrintable(fehler));
            return;
        }
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        QSqlQuery q(tisch.sql());
        // All three rows must carry the desk's 7 and the other thread's 5 where it wrote, else 0
        // through IFNULL, so neither write was lost.
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"Punkte1\" = 7 AND IFNULL(\"Punkte2\", 0) = %1")
                           .arg(schreibt ? 5 : 0)) &&
                q.next());
        QCOMPARE(q.value(0).toInt(), 3);
    }

    // An index named ByName that indexes an expression, not a plain field: setzeIndex and öffnen
    // must both throw and leave the cursor closed.
    void indexOhneFeldWirdNichtGenutzt()
    {
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("ausdruck")) + QStringLiteral("/t.tm4"), {}, 3);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        db.ausführen(QStringLiteral("DROP INDEX \"ByName\""));
        db.ausführen(QStringLiteral("CREATE INDEX \"ByName\" ON \"Schütze\"(lower(\"Name\"))"));
        Cursor s(db, QStringLiteral("Schütze"));
        QVERIFY_THROWS_EXCEPTION(DatenbankFehler, s.setzeIndex(QStringLiteral("ByName")));
        QVERIFY_THROWS_EXCEPTION(DatenbankFehler, s.öffnen());
        QVERIFY(!s.istOffen());
    }

    // aufBreite cuts to a width in UTF-16 units without splitting a surrogate pair; a width of 0
    // leaves the text whole.
    void textWirdAnGanzenZeichenGeschnitten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("breite");
        QTest::addColumn<QString>("erwartet");
        const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xAF"); // two UTF-16 units
        // 99 units plus a two-unit character is 101: keeping it would pass 100 and splitting it
        // would leave half, so the whole character goes and 99 units remain.
        QTest::newRow("Paar an der Grenze") << QString(99, QLatin1Char('B')) + emoji << 100 << QString(99, QLatin1Char('B'));
        // 98 units plus the pair is exactly 100, so the pair stays and only the trailing "x" is
        // cut.
        QTest::newRow("Paar passt") << QString(98, QLatin1Char('B')) + emoji + QStringLiteral("x") << 100
                                    << QString(98, QLatin1Char('B')) + emoji;
        QTest::newRow("kurz") << emoji << 100 << emoji;
        QTest::newRow("ohne Grenze") << QString(200, QLatin1Char('B')) << 0 << QString(200, QLatin1Char('B'));
        // The width counts UTF-16 units, not UTF-8 bytes: "Jürgen M" is eight units although ü
        // takes two bytes.
        QTest::newRow("Umlaute") << QStringLiteral("Jürgen Müller") << 8 << QStringLiteral("Jürgen M");
    }
    void textWirdAnGanzenZeichenGeschnitten()
    {
        QFETCH(QString, text);
        QFETCH(int, breite);
        QFETCH(QString, erwartet);
        QCOMPARE(aufBreite(text, breite), erwartet);
        // Stored and read back through the cursor: still whole characters, no U+FFFD.
        if (breite != 100)
            return;
        // Only rows with width 100 reach here, the width the Name field is cut to.
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("breite")) + QStringLiteral("/t.tm4"));
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.öffnen();
        s.anhängen();
        s.setze(QStringLiteral("Name"), text);
        s.speichern();
        QSqlQuery q(db.sql());
        // The CAST reads the stored bytes, which must equal the UTF-8 of the expected text, so no
        // half character was written to the file.
        QVERIFY(q.exec(QStringLiteral("SELECT \"Name\", CAST(\"Name\" AS BLOB) FROM \"Schütze\"")) && q.next());
        QCOMPARE(q.value(0).toString(), erwartet);
        QCOMPARE(q.value(1).toByteArray(), erwartet.toUtf8());
    }

    // Entries are split at CRLF, LF or a lone CR; an empty text gives no entries, an empty line
    // between entries stays an empty entry, and a final line break adds none.
    void listenfeld_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("liste");
        QTest::newRow("crlf") << QStringLiteral("A\r\nB\r\n") << QStringList{"A", "B"};
        QTest::newRow("lf und cr") << QStringLiteral("A\nB\rC") << QStringList{"A", "B", "C"};
        QTest::newRow("leer") << QString() << QStringList{};
        QTest::newRow("leerer eintrag") << QStringLiteral("A\r\n\r\nB\r\n") << QStringList{"A", "", "B"};
    }
    void listenfeld()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, liste);
        QCOMPARE(textZuListe(text), liste);
        // Turning the list back into text and splitting again must give the same list.
        QCOMPARE(textZuListe(listeZuText(liste)), liste);
    }

    // Keys keep the order they were written in, sections and keys are found regardless of case, a
    // missing key returns the given default, and true is written as 1.
    void iniBehaeltReihenfolgeUndVorgaben()
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("ini")) + QStringLiteral("/Einstellungen.ini");
        {
            IniDatei ini(pfad);
            QCOMPARE(ini.leseZahl(QStringLiteral("Programm"), QStringLiteral("Width"), 1000), 1000);
            ini.schreibeText(QStringLiteral("Klassen"), QStringLiteral("Klasse2"), QStringLiteral("B"));
            ini.schreibeText(QStringLiteral("Klassen"), QStringLiteral("Klasse1"), QStringLiteral("Ä"));
            ini.schreibeWahr(QStringLiteral("Programm"), QStringLiteral("QVX"), true);
        }
        // The second IniDatei reads what the first left when its scope ended.
        IniDatei ini(pfad);
        QCOMPARE(ini.schlüssel(QStringLiteral("klassen")), QStringList({"Klasse2", "Klasse1"}));
        QCOMPARE(ini.leseText(QStringLiteral("Klassen"), QStringLiteral("KLASSE1")), QStringLiteral("Ä"));
        QCOMPARE(ini.leseWahr(QStringLiteral("Programm"), QStringLiteral("QVX")), true);
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("QVX=1"));
    }

    // With all 200 rows deleted, compaction must make the file smaller and report progress from 0
    // to 100.
    void kompaktierenMeldetFortschritt()
    {
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("kompakt")) + QStringLiteral("/k.tm4"), {}, 200);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        db.ausführen(QStringLiteral("DELETE FROM \"Schütze\""));
        const qint64 vorher = QFileInfo(pfad).size();
        QList<int> schritte;
        db.kompaktieren([&](int p) { schritte << p; });
        QCOMPARE(schritte.first(), 0);
        QCOMPARE(schritte.last(), 100);
        QVERIFY(QFileInfo(pfad).size() < vorher);
    }

    // With 3000 rows and every second one deleted there is enough work for at least ten reports,
    // each higher than the one before: sorted, and no two neighbours equal.
    void kompaktierenMeldetZwischenstaende()
    {
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("kompakt2")) + QStringLiteral("/k.tm4"), {}, 3000);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        db.ausführen(QStringLiteral("DELETE FROM \"Schütze\" WHERE \"ID\" % 2 = 0"));
        QList<int> schritte;
        db.kompaktieren([&](int p) { schritte << p; });
        QCOMPARE(schritte.first(), 0);
        QCOMPARE(schritte.last(), 100);
        QVERIFY2(schritte.size() >= 10, qPrintable(QString::number(schritte.size()))); // real steps in between
        QVERIFY(std::is_sorted(schritte.begin(), schritte.end()));
        QVERIFY(std::adjacent_find(schritte.begin(), schritte.end()) == schritte.end()); // each value once
        // The connection works on afterwards, without a progress handler left behind.
        db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 1"));
    }
};

// The class is declared in this .cpp with Q_OBJECT, so its moc output is included right after the
// test main.
VENDREL_TEST_MAIN(TestDatenbank)
#include "tst_datenbank.moc"
