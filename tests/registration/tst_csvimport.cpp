// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/listenfeld.h"
#include "registration/anmelderegeln.h"
#include "registration/csvimport.h"
#include "registration/importzusammenfassung.h"
#include "registration/vereinsimport.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

#include <sys/mount.h>

namespace {
// A tournament (classes Damen/Herren/Jugend, bows Blank/Compound/Langbogen) with the given
// archers, and a pool with the given names.
struct Umgebung
{
    // The databases are declared before the cursors, so members are destroyed in reverse order:
    // the cursors go first and the databases they were built on go last.
    std::unique_ptr<Datenbank> db, poolDb;
    std::unique_ptr<Cursor> schütze, turnier, pool;

    // The tournament lives in turnierOrdner when one is given.
    explicit Umgebung(const QStringList& schützen = {}, const QStringList& poolNamen = {}, QString turnierOrdner = {})
    {
        // Each environment gets a fresh folder. The pool always lives here, even when the
        // tournament file is placed elsewhere, so on the full RAM disk only the tournament file
        // sits on the small volume.
        const QString ordner = Testumgebung::neuerOrdner(QStringLiteral("import"));
        if (turnierOrdner.isEmpty())
            turnierOrdner = ordner;
        Testdaten::turnier(turnierOrdner + QStringLiteral("/t.tm4"));
        Testdaten::pool(ordner + QStringLiteral("/p.cfg"), 0);
        db = std::make_unique<Datenbank>(turnierOrdner + QStringLiteral("/t.tm4"));
        poolDb = std::make_unique<Datenbank>(ordner + QStringLiteral("/p.cfg"));
        // qFatal aborts the whole test binary, since no later check means anything without both
        // files open.
        if (!db->öffnen({}) || !poolDb->öffnen({}))
            qFatal("öffnen");
        for (const QString& n : schützen)
            db->ausführen(QStringLiteral("INSERT INTO \"Schütze\" (Name) VALUES (?)"), {n});
        for (const QString& n : poolNamen)
            poolDb->ausführen(QStringLiteral("INSERT INTO Pool (Name, Verein) VALUES (?, 'aus Pool')"), {n});
        schütze = std::make_unique<Cursor>(*db, QStringLiteral("Schütze"));
        turnier = std::make_unique<Cursor>(*db, QStringLiteral("Turnier"));
        pool = std::make_unique<Cursor>(*poolDb, QStringLiteral("Pool"));
        schütze->öffnen();
        turnier->öffnen();
        pool->öffnen();
    }
    // This is the single entry point the tests use; the import works on the shared cursors, so any
    // list or row it adds is visible through turnier and schütze afterwards.
    ImportErgebnis importiere(const QStringList& zeilen) { return ImportiereZeilen(zeilen, *schütze, *turnier, pool.get()); }
    // Each result row becomes one string with its columns joined by '|'. A NULL column reads back
    // as an empty string, which is why an untouched Gruppe ends a row with a bare "|".
    QStringList abfrage(Datenbank& d, const QString& sql) const
    {
        QSqlQuery q(d.sql());
        if (!q.exec(sql))
            qFatal("abfrage");
        QStringList r;
        while (q.next()) {
            QStringList z;
            for (int i = 0; i < q.record().count(); ++i)
                z << q.value(i).toString();
            r << z.join(QLatin1Char('|'));
        }
        return r;
    }
    QStringList schützen()
    {
        return abfrage(*db, QStringLiteral("SELECT Name, Verein, Klasse, Bogen, Neu, Gruppe FROM \"Schütze\" ORDER BY ID"));
    }
    // Ordering by rowid returns pool rows in insertion order, so index 3 in boeseWerte is the
    // fourth imported line.
    QStringList poolZeilen() { return abfrage(*poolDb, QStringLiteral("SELECT Name, Verein, Klasse, Bogen FROM Pool ORDER BY rowid")); }
    QStringList liste(const QString& feld)
    {
        // The Turnier table's first row (an empty string if there is none) is turned into a list
        // by textZuListe, so callers can check last() or count() of a class or bow entry.
        return textZuListe(abfrage(*db, QStringLiteral("SELECT %1 FROM Turnier").arg(feld)).value(0));
    }
};

// The fields run surname, first name, five ignored fields, class, bow, club; the import turns this
// line into "Hans Maier" with class Senioren, bow Recurve and club SV Nord.
const QString beispiel = QStringLiteral("Maier;hans;x;x;x;x;x;Senioren;Recurve;SV Nord");

QByteArray dateiInhalt(const QString& pfad)
{
    QFile f(pfad);
    // An unreadable or missing file yields an empty array, so the before/after comparison still
    // runs.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small RAM disk of its own (needs the right to mount; tests skip without it).
class KleinerDatenträger
{
public:
    KleinerDatenträger() : m_ordner(Testumgebung::neuerOrdner(QStringLiteral("tmpfs")))
    {
        // Mounting needs privileges; without them m_bereit stays false and only the test that
        // needs a full disk skips. The 512k size keeps filling quick.
        m_bereit = ::mount("tmpfs", QFile::encodeName(m_ordner).constData(), "tmpfs", 0, "size=512k") == 0;
    }
    ~KleinerDatenträger()
    {
        if (m_bereit)
            ::umount2(QFile::encodeName(m_ordner).constData(), MNT_DETACH);
    }
    // The class is not copyable, so the unmount in the destructor runs exactly once per mount.
    KleinerDatenträger(const KleinerDatenträger&) = delete;
    KleinerDatenträger& operator=(const KleinerDatenträger&) = delete;
    bool bereit() const { return m_bereit; }
    QString ordner() const { return m_ordner; }
    // Takes every free byte.
    void füllen() const
    {
        QFile f(m_ordner + QStringLiteral("/füllung"));
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'x');
        // Writing stops at the first short write or failed flush, which on the size-limited tmpfs
        // means no free block is left.
        while (f.write(block) == block.size() && f.flush()) {
        }
    }

private:
    QString m_ordner;
    bool m_bereit = false;
};
} // namespace

class TestCsvImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zeile_data()
    {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QString>("name"); // empty = line refused
        // Rows 125–127 show that the first character of each raw field is upper-cased only in some
        // cases: "hans" becomes "Hans", but a leading space blocks it and "ärger" keeps its ä.
        // Fields are trimmed afterwards, and the result is the first name, then the surname.
        QTest::newRow("Beispiel") << QStringLiteral("Maier;hans;x;x;x;x;x;Herren;Compound;SV Nord") << QStringLiteral("Hans Maier");
        // Twelve fields are accepted, so extra trailing fields are ignored; the nine fields in the
        // next row are refused, so a line needs at least ten.
        QTest::newRow("nur das allererste Zeichen") << QStringLiteral("  maier ; hans;;;;;;H;B;V;x;y") << QStringLiteral("hans maier");
        QTest::newRow("nur erster Buchstabe") << QStringLiteral("von hagen;ärger;;;;;;H;B;V") << QStringLiteral("ärger Von hagen");
        QTest::newRow("neun Felder") << QStringLiteral("a;b;;;;;;H;B") << QString();
        QTest::newRow("erstes Feld leer") << QStringLiteral(";b;;;;;;H;B;V") << QString();
        QTest::newRow("zweites Feld leer") << QStringLiteral("a;;;;;;;H;B;V") << QString();
    }
    void zeile()
    {
        QFETCH(QString, zeile);
        QFETCH(QString, name);
        const auto r = LeseImportZeile(zeile);
        // A line is refused exactly when the expected name is empty, and only an accepted line has
        // a name to compare.
        QCOMPARE(r.has_value(), !name.isEmpty());
        if (r)
            QCOMPARE(r->Name, name);
    }

    void kodierung_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<QString>("text");
        const QString t = QStringLiteral("Müller;Jürgen;€");
        QTest::newRow("UTF-8") << t.toUtf8() << t;
        QTest::newRow("UTF-8 mit BOM") << QByteArray("\xEF\xBB\xBF") + t.toUtf8() << t;
        // Each character of t is written as one 16-bit unit, low byte first in le and high byte
        // first in be, after the matching byte-order mark. This works because every character of t
        // fits in a single unit.
        QByteArray le("\xFF\xFE"), be("\xFE\xFF");
        for (QChar c : t) {
            le += char(c.unicode() & 0xFF);
            le += char(c.unicode() >> 8);
            be += char(c.unicode() >> 8);
            be += char(c.unicode() & 0xFF);
        }
        QTest::newRow("UTF-16LE") << le << t;
        QTest::newRow("UTF-16BE") << be << t;
        QTest::newRow("Windows-1252") << QByteArray("M\xFCller;J\xFCrgen;\x80") << t;
        // A surrogate without its partner is no character: it becomes U+FFFD.
        const QString ersetzt = QStringLiteral("M\uFFFDller;J\uFFFDrgen;\uFFFD");
        QByteArray leEinzeln = le, beEinzeln = be;
        // Character i sits at bytes 2 + 2i and 3 + 2i: both "ü" and the "€" get another
        // high byte, so they become high or low surrogates without a partner.
        leEinzeln[5] = '\xD8';
        // Index 19 = 3 + 2·8 is the high byte of character 8, the second ü; index 31 = 3 + 2·14 is
        // the € at the end. The BE offsets 4, 18 and 30 are 2 + 2i for the same characters.
        leEinzeln[19] = '\xDC';
        leEinzeln[31] = '\xDB';
        beEinzeln[4] = '\xDC';
        beEinzeln[18] = '\xD8';
        beEinzeln[30] = '\xDB';
        QTest::newRow("UTF-16LE einzelne Surrogate") << leEinzeln << ersetzt;
        QTest::newRow("UTF-16BE einzelne Surrogate") << beEinzeln << ersetzt;
    }
    void kodierung()
    {
        QFETCH(QByteArray, daten);
        QFETCH(QString, text);
        // Every row goes through ImportText alone, with no line splitting, so the test isolates
        // how the encoding is detected and decoded.
        QCOMPARE(ImportText(daten), text);
    }

    void zeilenumbrueche()
    {
        // CRLF, LF and a lone CR each end a line, and a final terminator does not produce a
        // trailing empty entry.
        QCOMPARE(ImportZeilen(QStringLiteral("a\r\nb\nc\rd\r\n")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
        // Empty text gives an empty list rather than one empty line.
        QCOMPARE(ImportZeilen(QString()), QStringList());
    }

    void beispielzeile()
    {
        Umgebung u;
        const ImportErgebnis e = u.importiere({beispiel});
        QCOMPARE(e.neu, 1);
        QCOMPARE(e.abbruchZeile, 0);
        // The new row is flagged Neu = 1 and has no group.
        QCOMPARE(u.schützen(), QStringList{QStringLiteral("Hans Maier|SV Nord|Senioren|Recurve|1|")});
        // New classes and bows are appended at the end of the tournament lists.
        QCOMPARE(u.liste(QStringLiteral("Klassen")).last(), QStringLiteral("Senioren"));
        QCOMPARE(u.liste(QStringLiteral("Bogen")).last(), QStringLiteral("Recurve"));
        QCOMPARE(u.poolZeilen(), QStringList{QStringLiteral("Hans Maier|SV Nord|Senioren|Recurve")});
        // Again: no second row, no second list entry.
        u.importiere({beispiel});
        QCOMPARE(u.schützen().size(), 1);
        QCOMPARE(u.liste(QStringLiteral("Klassen")).count(QStringLiteral("Senioren")), 1);
    }

    void vorhandenerSchuetzeErweitertNurDieListen()
    {
        // The existing row is stored as "Maier Hans", yet the line "Maier;hans" matches it, so
        // lookup also accepts the swapped order. Nothing is inserted, but the lists and the pool
        // still grow.
        Umgebung u({QStringLiteral("Maier Hans")});
        const ImportErgebnis e = u.importiere({beispiel});
        QCOMPARE(e.neu, 0);
        QCOMPARE(e.verarbeitet, 1);
        QCOMPARE(u.schützen().size(), 1);
        QVERIFY(u.liste(QStringLiteral("Klassen")).contains(QStringLiteral("Senioren")));
        QVERIFY(u.liste(QStringLiteral("Bogen")).contains(QStringLiteral("Recurve")));
        QCOMPARE(u.poolZeilen(), QStringList{QStringLiteral("Hans Maier|SV Nord|Senioren|Recurve")});
    }

    void nameAusDemPool()
    {
        // A single pool entry with the swapped name makes the new archer take the pool's spelling.
        Umgebung u({}, {QStringLiteral("Maier Hans")});
        u.importiere({beispiel});
        QCOMPARE(u.schützen().value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("Maier Hans"));
        // The pool holds the swapped name: UpdatePool leaves it alone.
        QCOMPARE(u.poolZeilen(), QStringList{QStringLiteral("Maier Hans|aus Pool||")});
    }

    void zweiGleichePoolnamenZaehlenNicht()
    {
        // Two equal pool matches are ambiguous, so the import falls back to its own spelling "Hans
        // Maier".
        Umgebung u({}, {QStringLiteral("Maier Hans"), QStringLiteral("Maier Hans")});
        u.importiere({beispiel});
        QCOMPARE(u.schützen().value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("Hans Maier"));
    }

    void kopfzeileUndNeunFelder()
    {
        Umgebung u;
        const ImportErgebnis e = u.importiere({QStringLiteral("Nachname;Vorname;a;b;c;d;e;Klasse;Bogen;Verein"), beispiel,
                                               QStringLiteral("Roth;eva;x;x;x;x;x;Damen;Blank"), QStringLiteral("Zahn;udo;;;;;;H;B;V")});
        // The header is not skipped: it becomes the archer "Vorname Nachname". The nine-field
        // third line stops the import, abbruchZeile counts from 1, and the valid fourth line is
        // never reached, which leaves 2 of 4 lines processed.
        QCOMPARE(e.zeilen, 4);
        QCOMPARE(e.verarbeitet, 2);
        QCOMPARE(e.abbruchZeile, 3);
        QVERIFY(!e.grund.isEmpty());
        QCOMPARE(u.schützen(), (QStringList{QStringLiteral("Vorname Nachname|Verein|Klasse|Bogen|1|"),
                                            QStringLiteral("Hans Maier|SV Nord|Senioren|Recurve|1|")}));
    }

    void leereWerteErweiternDieListe()
    {
        Umgebung u;
        // Empty class and bow fields still add an empty entry to each list once; the second import
        // finds that entry and does not repeat it.
        u.importiere({QStringLiteral("Roth;eva;;;;;;;;")});
        QCOMPARE(u.liste(QStringLiteral("Klassen")).last(), QString());
        QCOMPARE(u.liste(QStringLiteral("Bogen")).last(), QString());
        u.importiere({QStringLiteral("Zahn;udo;;;;;;;;")});
        QCOMPARE(u.liste(QStringLiteral("Klassen")).count(QString()), 1);
    }

    // Quotes, SQL, wildcards, umlauts and the mark arrive unchanged; long values are cut to
    // the widths of the tournament (100) and the pool (50), and a repeat finds them again.
    void boeseWerte()
    {
        // A seeded name containing the SQL wildcards % and _ must not match any imported name, so
        // all four lines create new archers.
        Umgebung u({QStringLiteral("%_ x")});
        // 300 copies of one character; with a space between the two halves the name is 601
        // characters, well over the tournament width of 100 and the pool width of 50.
        const QString lang(300, QChar(0x00FC));
        const QStringList zeilen = {QStringLiteral("O'Brien;\"jim\";;;;;;K'1;B%;V_"), QStringLiteral("Groß¹;jürgen;;;;;;Ü;ß;ä"),
                                    QStringLiteral("x');DROP TABLE Pool;--;;;;;;;;"),
                                    lang + QStringLiteral(";") + lang + QStringLiteral(";;;;;;k;b;v")};
        QCOMPARE(u.importiere(zeilen).abbruchZeile, 0);
        // Importing the long line again must find the truncated row: s.size() stays 5, the seed
        // row plus four.
        u.importiere({zeilen.at(3)});
        const QStringList s = u.schützen();
        QCOMPARE(s.size(), 5);
        QCOMPARE(s.value(1), QStringLiteral("\"jim\" O'Brien|V_|K'1|B%|1|"));
        QCOMPARE(s.value(2), QStringLiteral("Jürgen Groß¹|ä|Ü|ß|1|"));
        // The surname "x')" gets its first letter upper-cased and the first name comes first,
        // giving "DROP TABLE Pool X')"; the pool table still exists, since poolZeilen queries it
        // next.
        QCOMPARE(s.value(3).section(QLatin1Char('|'), 0, 0), QStringLiteral("DROP TABLE Pool X')"));
        QCOMPARE(s.value(4).section(QLatin1Char('|'), 0, 0), QString(lang + QLatin1Char(0x20) + lang).left(100));
        const QStringList p = u.poolZeilen();
        QCOMPARE(p.size(), 4);
        QCOMPARE(p.value(3).section(QLatin1Char('|'), 0, 0), lang.left(50));
    }

    void muelldateien_data()
    {
        QTest::addColumn<QByteArray>("daten");
        QTest::addColumn<int>("verarbeitet");
        QByteArray müll;
        for (int i = 0; i < 4096; ++i)
            müll += char((i * 7919 + 13) % 256);
        const QByteArray gut = "Maier;hans;x;x;x;x;x;Herren;Compound;SV Nord\r\n";
        QTest::newRow("leer") << QByteArray() << 0;
        QTest::newRow("Müll") << müll << 0;
        QTest::newRow("gut, dann Müll") << gut + müll << 1;
        QTest::newRow("gut, dann NUL") << gut + QByteArray(64, '\0') << 1;
        QByteArray utf16;
        // This is ASCII text widened to UTF-16LE without a byte-order mark; the expected count of
        // 0 means neither copy of the good line is accepted.
        for (char c : QByteArray(gut + gut)) {
            utf16 += c;
            utf16 += '\0';
        }
        QTest::newRow("UTF-16 ohne BOM") << utf16 << 0;
        // A byte-order mark followed by an odd trailing byte must not create an archer.
        QTest::newRow("ungerades UTF-16") << QByteArray("\xFF\xFE\x41", 3) << 0;
    }
    void muelldateien()
    {
        QFETCH(QByteArray, daten);
        QFETCH(int, verarbeitet);
        Umgebung u;
        // This runs the whole pipeline: raw bytes to text, text to lines, lines into the database.
        const ImportErgebnis e = u.importiere(ImportZeilen(ImportText(daten)));
        QCOMPARE(e.verarbeitet, verarbeitet);
        QCOMPARE(u.schützen().size(), verarbeitet);
        // The import reports no stopping line exactly when every line was processed.
        QCOMPARE(e.abbruchZeile == 0, e.zeilen == verarbeitet);
    }

    void einzelnesSurrogatHaeltDenImportNichtAuf()
    {
        // UTF-16LE with a lone high surrogate in the first name: every line is imported,
        // the name carries the replacement character and reads back as stored.
        QString text = QStringLiteral("Maier;hXns;;;;;;Herren;Compound;SV Nord\r\nRoth;eva;;;;;;Damen;Blank;TSV\r\n");
        QByteArray daten("\xFF\xFE");
        for (QChar c : text) {
            // Only the X becomes a lone high surrogate; every other unit is the plain character,
            // written low byte first after the byte-order mark.
            const char16_t einheit = c == QLatin1Char('X') ? char16_t(0xD83C) : c.unicode();
            daten += char(einheit & 0xFF);
            daten += char(einheit >> 8);
        }
        Umgebung u;
        const ImportErgebnis e = u.importiere(ImportZeilen(ImportText(daten)));
        QCOMPARE(e.abbruchZeile, 0);
        QCOMPARE(e.verarbeitet, 2);
        // The replacement character is stored and read back unchanged, and the first letter is
        // still upper-cased in front of it.
        QCOMPARE(u.schützen(), (QStringList{QStringLiteral("H\uFFFDns Maier|SV Nord|Herren|Compound|1|"),
                                            QStringLiteral("Eva Roth|TSV|Damen|Blank|1|")}));
    }

    void gescheiterterCommitUebernimmtNichts_data()
    {
        QTest::addColumn<bool>("vollerDatenträger");
        QTest::addColumn<QString>("grund"); // after "Es wurde nichts importiert."
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("Datei gesperrt") << false
                                        << QStringLiteral("Die Änderungen konnten nicht gespeichert werden.\n"
                                                          "Die Datei wird von einem anderen Programm benutzt.")
                                        << QStringLiteral("(SQLite: database is locked)");
        // A full disk already stops the first write (there is no room for the journal), and
        // SQLite rolls the whole import back at once.
        QTest::newRow("Datenträger voll") << true << QStringLiteral("Der Datenträger ist voll.")
                                          << QStringLiteral("(SQLite: database or disk is full)");
    }
    void gescheiterterCommitUebernimmtNichts()
    {
        // Another program holds the file, or the disk is full, while the import ends:
        // nothing is in the file, and the result says so in German, with SQLite's text as
        // detail.
        QFETCH(bool, vollerDatenträger);
        QFETCH(QString, grund);
        QFETCH(QString, sqlite);
        // The RAM disk is constructed for both rows, but only the full-disk row needs the mount
        // and skips when it fails.
        KleinerDatenträger datenträger;
        if (vollerDatenträger && !datenträger.bereit())
            QSKIP("Kein Recht, einen kleinen Datenträger einzuhängen");
        // Only in the full-disk case does the tournament file live on the small volume; the pool
        // stays on the normal disk.
        Umgebung u({}, {}, vollerDatenträger ? datenträger.ordner() : QString());
        // The lock is optional so it can be held only in the locked-file case and dropped before
        // the file is read back.
        std::optional<Lesesperre> sperre;
        if (vollerDatenträger)
            datenträger.füllen();
        else
            QVERIFY(sperre.emplace(u.db->pfad()).hält());
        // A byte-for-byte snapshot of the tournament file proves later that the failed commit left
        // no trace.
        const QByteArray vorher = dateiInhalt(u.db->pfad());
        const ImportErgebnis e = u.importiere({beispiel, QStringLiteral("Roth;eva;;;;;;Damen;Blank;TSV")});
        QVERIFY(!e.gespeichert);
        // The counters report only what was stored, so both are 0 even though the two lines were
        // valid.
        QCOMPARE(e.verarbeitet, 0);
        QCOMPARE(e.neu, 0);
        QVERIFY2(e.grund.contains(sqlite), qPrintable(e.grund));
        QVERIFY2(ImportZusammenfassung(e).startsWith(QStringLiteral("Es wurde nichts importiert.\n") + grund),
                 qPrintable(ImportZusammenfassung(e)));
        // The German summary must not claim any line was taken over.
        QVERIFY(!ImportZusammenfassung(e).contains(QStringLiteral("Übernommen")));
        // The lock is released before the file comparison and the read-back queries.
        sperre.reset();
        QCOMPARE(dateiInhalt(u.db->pfad()), vorher);
        QVERIFY(u.schützen().isEmpty());
        QVERIFY(u.poolZeilen().isEmpty());
        QVERIFY(!u.liste(QStringLiteral("Klassen")).contains(QStringLiteral("Senioren")));
    }

    void gescheiterterCommitDerSammelaktionen()
    {
        // "Alle Schützen Anwesend" and the club list: a failed commit throws a German
        // reason, the file is unchanged and the cursor shows what the file holds.
        Umgebung u({QStringLiteral("Ohne Tage")});
        {
            // The block scope ends the lock before the final queries, which then read the file
            // itself.
            Lesesperre sperre(u.db->pfad());
            QVERIFY(sperre.hält());
            try {
                AlleAnwesend(*u.schütze);
                QFAIL("kein Fehler");
            } catch (const DatenbankFehler& f) {
                QCOMPARE(f.art(), DatenbankFehler::Art::Speichern);
                QVERIFY2(f.meldung().contains(QStringLiteral("Die Datei wird von einem anderen Programm benutzt.")),
                         qPrintable(f.meldung()));
            }
            // After the failed "all present" action the cursor is repositioned and still shows
            // AnwTage 0, so its in-memory view matches the unchanged file.
            u.schütze->erster();
            QCOMPARE(u.schütze->zahl(QStringLiteral("AnwTage")), 0);
            try {
                Vereinsimport::ImportQVX(
                    *u.schütze, *u.pool,
                    {{QStringLiteral("Eva Roth"), QStringLiteral("TSV"), QStringLiteral("Damen"), QStringLiteral("Blank")}});
                QFAIL("kein Fehler");
            } catch (const DatenbankFehler& f) {
                QCOMPARE(f.art(), DatenbankFehler::Art::Speichern);
            }
        }
        // The seeded row is exactly as inserted, with neither the attendance change nor the club
        // import applied.
        QCOMPARE(u.schützen(), QStringList{QStringLiteral("Ohne Tage|||||")});
        QVERIFY(u.poolZeilen().isEmpty());
    }

    void langeNamenImVereinsimport()
    {
        // Names longer than the field: looked up as stored, so a second import adds nothing;
        // cut at whole characters, so the emoji at the edge does not break the text.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x8E\xAF");
        // 120 letters plus " Hans" is 125 characters, cut to the first 100 when stored.
        const QString lang = QString(120, QLatin1Char('L')) + QStringLiteral(" Hans");
        // The emoji takes two UTF-16 units at positions 99 and 100, so a cut at 100 would split
        // it; the stored name is the 99 B's alone.
        const QString randEmoji = QString(99, QLatin1Char('B')) + emoji + QStringLiteral(" Anna");
        const QVector<Vereinsimport::Anmeldung> liste = {
            {lang, QStringLiteral("SV"), QStringLiteral("Herren"), QStringLiteral("Blank")},
            {randEmoji, QStringLiteral("SV"), QStringLiteral("Damen"), QStringLiteral("Blank")}};
        Umgebung u;
        QCOMPARE(Vereinsimport::ImportQVX(*u.schütze, *u.pool, liste), 2);
        // The second run finds both archers by their stored, truncated names and adds nothing.
        QCOMPARE(Vereinsimport::ImportQVX(*u.schütze, *u.pool, liste), 0);
        const QStringList namen = u.abfrage(*u.db, QStringLiteral("SELECT Name FROM \"Schütze\" ORDER BY ID"));
        QCOMPARE(namen, (QStringList{lang.left(100), QString(99, QLatin1Char('B'))}));
        // The CSV import looks names up the same way.
        const ImportErgebnis e =
            u.importiere({QStringLiteral("x;") + QString(99, QLatin1Char('B')) + emoji + QStringLiteral(";;;;;;H;B;V")});
        QCOMPARE(e.neu, 0);
    }

    // A database error in the middle of a line: the lines before stay, nothing of that line
    // (its registration, its list entries) is left behind.
    void datenbankfehlerMitteInDerZeile()
    {
        Umgebung u;
        // The trigger aborts only the pool insert for "Eva Roth", which the second line produces
        // after its own archer row and list entries are already written.
        u.poolDb->ausführen(QStringLiteral("CREATE TRIGGER stopp BEFORE INSERT ON Pool WHEN NEW.Name = 'Eva Roth' "
                                           "BEGIN SELECT RAISE(ABORT, 'Pool gesperrt'); END"));
        const ImportErgebnis e =
            u.importiere({beispiel, QStringLiteral("Roth;eva;;;;;;Damen2;Blank2;V"), QStringLiteral("Zahn;udo;;;;;;H;B;V")});
        // The first line stays, the second is undone completely, and the third is not attempted.
        QCOMPARE(e.abbruchZeile, 2);
        QVERIFY(e.grund.contains(QStringLiteral("Pool gesperrt")));
        QCOMPARE(u.schützen().size(), 1);
        QVERIFY(!u.liste(QStringLiteral("Klassen")).contains(QStringLiteral("Damen2")));
        QVERIFY(u.liste(QStringLiteral("Klassen")).contains(QStringLiteral("Senioren")));
        QCOMPARE(u.poolZeilen().size(), 1);
        // The turnier cursor must also drop Damen2, not only the file, so its in-memory state
        // follows the rollback.
        QVERIFY(!u.turnier->text(QStringLiteral("Klassen")).contains(QStringLiteral("Damen2")));
    }
};

VENDREL_TEST_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
