// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/inidatei.h"
#include "core/listenfeld.h"
#include "setup/eingabe.h"
#include "setup/turnierkopf.h"
#include "setup/vorgaben.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QFile>
#include <QSqlQuery>

namespace {
// Reads the whole file as UTF-8. A missing or unopenable file gives an empty string, so
// schlüsselFolge then returns an empty list instead of failing.
QString dateiText(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The keys of the settings file in file order, as "Abschnitt/Schlüssel".
QStringList schlüsselFolge(const QString& pfad)
{
    QStringList folge;
    QString abschnitt;
    for (const QString& zeile : dateiText(pfad).split(QLatin1Char('\n'))) {
        // A line starting with '[' is a section header, and its name is everything between the
        // first and the last character, so "[Verein]" gives "Verein". Any other line containing
        // '=' adds the text before its first '=' as a key under the current section, so "Name=SV"
        // there gives "Verein/Name". Lines with neither, such as blank lines, are skipped.
        if (zeile.startsWith(QLatin1Char('[')))
            abschnitt = zeile.mid(1, zeile.size() - 2);
        else if (zeile.contains(QLatin1Char('=')))
            folge << abschnitt + QLatin1Char('/') + zeile.left(zeile.indexOf(QLatin1Char('=')));
    }
    return folge;
}

// Runs one statement on the database's connection and returns the first column of the first row.
// If the statement fails or returns no row, the text "<keine Zeile>" is returned instead of a
// value.
QVariant feld(Datenbank& db, const QString& sql)
{
    QSqlQuery q(db.sql());
    if (!q.exec(sql) || !q.next())
        return QStringLiteral("<keine Zeile>");
    return q.value(0);
}
} // namespace

class TestEinrichtungsregeln : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives an input, the text expected after forbidden characters are dropped, and the
    // expected file name suggestion. "nur verbotene" shows that an empty result falls back to
    // "Turnier.tm4". "pfad eingefügt" shows that dots are kept while slashes go, so the path
    // collapses into one plain name. "steuerzeichen" shows that a tab survives
    // ohneVerboteneZeichen but is removed from the file suggestion.
    void verboteneZeichen_data()
    {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<QString>("ohne");
        QTest::addColumn<QString>("datei");
        QTest::newRow("doppelpunkt fragezeichen") << "Herbst:Cup?"
                                                  << "HerbstCup"
                                                  << "HerbstCup.tm4";
        QTest::newRow("alle neun") << "a\"b*c/d:e<f>g?h\\i|j"
                                   << "abcdefghij"
                                   << "abcdefghij.tm4";
        QTest::newRow("umlaute bleiben") << "Öhringer Füchse 2026"
                                         << "Öhringer Füchse 2026"
                                         << "Öhringer Füchse 2026.tm4";
        QTest::newRow("nur verbotene") << "???"
                                       << ""
                                       << "Turnier.tm4";
        QTest::newRow("pfad eingefügt") << "../../etc/passwd"
                                        << "....etcpasswd"
                                        << "....etcpasswd.tm4";
        QTest::newRow("steuerzeichen") << "Cup\t1"
                                       << "Cup\t1"
                                       << "Cup1.tm4";
    }
    void verboteneZeichen()
    {
        QFETCH(QString, eingabe);
        QFETCH(QString, ohne);
        QFETCH(QString, datei);
        QCOMPARE(Eingabe::ohneVerboteneZeichen(eingabe), ohne);
        QCOMPARE(Eingabe::dateiVorschlag(eingabe), datei);
        // Each of the nine characters in this literal must count as forbidden. The dot must not,
        // because the suggested file name needs it for the ".tm4" extension.
        for (const QChar c : QStringLiteral("\"*/:<>?\\|"))
            QVERIFY(Eingabe::istVerboten(c));
        QVERIFY(!Eingabe::istVerboten(QLatin1Char('.')));
    }

    // The hint is compared character for character. This includes the line break after the first
    // words, the backslash and the double space between '*' and '?'.
    void namenHinweisWoertlich() { QCOMPARE(Eingabe::namenHinweis(), QString::fromUtf8("Nicht erlaubte Zeichen \n\\ / : *  ? \" < > |")); }

    // A switch is found only when name and organiser both hold it in the same form and vorgabe is
    // true. Case and outer blanks, including a trailing tab, do not matter. The result is Keiner
    // when vorgabe is false, when only one field holds the switch, when the two disagree ("WAHR"
    // against "NICHT"), when the spacing around '=' differs, or when both fields are empty.
    void klubschalter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("veranstalter");
        QTest::addColumn<bool>("vorgabe");
        QTest::addColumn<int>("ergebnis");
        // The enum values go through int because the data table column is declared as int, and
        // klubschalter() compares its result the same way.
        const int keiner = int(Eingabe::Klubschalter::Keiner), an = int(Eingabe::Klubschalter::An), aus = int(Eingabe::Klubschalter::Aus);
        QTest::newRow("an klein") << "klm = wahr"
                                  << "Klm = Wahr" << true << an;
        QTest::newRow("an mit blanks") << "  KLM = WAHR "
                                       << "KLM = WAHR\t" << true << an;
        QTest::newRow("aus") << "klm = nicht"
                             << "KLM = NICHT" << true << aus;
        QTest::newRow("ohne vorgabe") << "KLM = WAHR"
                                      << "KLM = WAHR" << false << keiner;
        QTest::newRow("nur ein feld") << "KLM = WAHR"
                                      << "SV Test" << true << keiner;
        QTest::newRow("gemischt an aus") << "KLM = WAHR"
                                         << "KLM = NICHT" << true << keiner;
        QTest::newRow("andere abstände") << "KLM=WAHR"
                                         << "KLM=WAHR" << true << keiner;
        QTest::newRow("leer") << ""
                              << "" << true << keiner;
    }
    void klubschalter()
    {
        QFETCH(QString, name);
        QFETCH(QString, veranstalter);
        QFETCH(bool, vorgabe);
        QFETCH(int, ergebnis);
        QCOMPARE(int(Eingabe::klubschalter(name, veranstalter, vorgabe)), ergebnis);
    }

    // Only the letters A to Z are upper-cased. "ä" stays lower case while "bc" and "wahr" become
    // "BC" and "WAHR", and the blanks at both ends are removed.
    void schalterFormNurAbisZ() { QCOMPARE(Eingabe::schalterForm(QString::fromUtf8(" äbc = wahr ")), QString::fromUtf8("äBC = WAHR")); }

    // The expected order shows three rules. Case is ignored ("adam" comes before "Baum"). "Ä"
    // sorts with A ("Ärger" comes before "Baum"). Digit runs compare by value ("Klasse 9" comes
    // before "Klasse 10").
    void sortiertDeutschUndStabil()
    {
        const QStringList liste = Eingabe::sortiert({QStringLiteral("Zander"), QStringLiteral("Ärger"), QStringLiteral("adam"),
                                                     QStringLiteral("Baum"), QStringLiteral("Klasse 10"), QStringLiteral("Klasse 9")});
        QCOMPARE(liste, QStringList({QStringLiteral("adam"), QStringLiteral("Ärger"), QStringLiteral("Baum"), QStringLiteral("Klasse 9"),
                                     QStringLiteral("Klasse 10"), QStringLiteral("Zander")}));
        // An equal entry (duplicates are allowed) goes behind the one already there.
        QCOMPARE(Eingabe::sortierterPlatz(liste, QStringLiteral("Baum")), 3);
        // "Aal" sorts before every entry, so its place is 0. "Zz" sorts after all six entries, so
        // its place is 6, the list size, which means it is appended.
        QCOMPARE(Eingabe::sortierterPlatz(liste, QStringLiteral("Aal")), 0);
        QCOMPARE(Eingabe::sortierterPlatz(liste, QStringLiteral("Zz")), 6);
        // gekürzt keeps the first n entries. A count of 0 gives an empty list, and a count beyond
        // the size returns the whole list unchanged.
        QCOMPARE(Eingabe::gekürzt(liste, 2), liste.mid(0, 2));
        QCOMPARE(Eingabe::gekürzt(liste, 0), QStringList());
        QCOMPARE(Eingabe::gekürzt(liste, 99), liste);
    }

    // In a fresh folder there is no settings file, so every value read is a default: empty
    // organiser, 28 targets, courses "Gelb" and "Rot", duration 1, one course, qvx off, and no
    // classes or bows.
    void vorgabenOhneDatei()
    {
        const IniDatei ini(Testumgebung::neuerOrdner(QStringLiteral("ohne")) + QStringLiteral("/Einstellungen.ini"));
        const Turniervorgaben v = leseVorgaben(ini);
        QCOMPARE(v.veranstalter, QString());
        QCOMPARE(v.anzZiele, 28);
        QCOMPARE(v.nameP1, QStringLiteral("Gelb"));
        QCOMPARE(v.nameP2, QStringLiteral("Rot"));
        QCOMPARE(v.dauer, 1);
        QCOMPARE(v.parcours, 1);
        QVERIFY(!v.qvx);
        QVERIFY(v.klassen.isEmpty());
        QVERIFY(v.bogen.isEmpty());
    }

    // Both orders begin with the same organiser, class and bow keys. Two classes give Klasse0 and
    // Klasse1, and one bow gives Bogen0. The orders differ only in whether "Parcours/Anzahl" comes
    // before or after the two course names.
    void vorgabenSchluesselfolge_data()
    {
        QTest::addColumn<int>("folge");
        QTest::addColumn<QStringList>("schlüssel");
        const QStringList anfang = {"Verein/Name", "Klassen/Anzahl", "Klassen/Klasse0", "Klassen/Klasse1", "Bogen/Anzahl", "Bogen/Bogen0"};
        QTest::newRow("neues turnier") << int(Vorgabenfolge::NeuesTurnier)
                                       << anfang + QStringList{"Turnier/AnzZiele", "Turnier/Dauer", "Parcours/NameP1", "Parcours/NameP2",
                                                               "Parcours/Anzahl"};
        QTest::newRow("einstellungen") << int(Vorgabenfolge::Einstellungen)
                                       << anfang + QStringList{"Turnier/AnzZiele", "Turnier/Dauer", "Parcours/Anzahl", "Parcours/NameP1",
                                                               "Parcours/NameP2"};
    }
    void vorgabenSchluesselfolge()
    {
        // Sections appear in the order of their first key; within "Parcours" the two
        // dialogs differ.
        QFETCH(int, folge);
        QFETCH(QStringList, schlüssel);
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("folge")) + QStringLiteral("/Einstellungen.ini");
        IniDatei ini(pfad);
        Turniervorgaben v;
        v.veranstalter = QStringLiteral("SV Waldhaus");
        v.klassen = {QStringLiteral("Damen"), QStringLiteral("Herren")};
        v.bogen = {QStringLiteral("Compound")};
        v.anzZiele = 14;
        v.dauer = 2;
        v.parcours = 2;
        v.nameP1 = QStringLiteral("Blau");
        v.nameP2 = QString();
        v.qvx = true;
        QVERIFY(schreibeVorgaben(ini, v, Vorgabenfolge(folge)));
        // The order is read from the raw text of the file, so this checks the sequence in which
        // schreibeVorgaben writes its keys, not only their values.
        QCOMPARE(schlüsselFolge(pfad), schlüssel);

        const IniDatei neu(pfad);
        const Turniervorgaben r = leseVorgaben(neu);
        QCOMPARE(r.veranstalter, v.veranstalter);
        QCOMPARE(r.klassen, v.klassen);
        QCOMPARE(r.bogen, v.bogen);
        QCOMPARE(r.anzZiele, 14);
        QCOMPARE(r.dauer, 2);
        QCOMPARE(r.parcours, 2);
        QCOMPARE(r.nameP1, QStringLiteral("Blau"));
        QCOMPARE(r.nameP2, QString()); // written empty, so not the default "Rot"
        QVERIFY(!r.qvx);               // "Verein"/"QVX" is never written
        QVERIFY(!neu.hatSchlüssel(QStringLiteral("Verein"), QStringLiteral("QVX")));
    }

    // The file is first written with five classes and then with three. Only Klasse0 to Klasse2 and
    // the count are rewritten, so Klasse3 and Klasse4 stay in the file. leseVorgaben still returns
    // three classes, so it must go by the stored count rather than by which keys exist.
    void kuerzereListeLaesstAlteSchluessel()
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("kuerzer")) + QStringLiteral("/Einstellungen.ini");
        IniDatei ini(pfad);
        Turniervorgaben v;
        v.klassen = {"A", "B", "C", "D", "E"};
        QVERIFY(schreibeVorgaben(ini, v, Vorgabenfolge::NeuesTurnier));
        v.klassen = {"X", "Y", "Z"};
        QVERIFY(schreibeVorgaben(ini, v, Vorgabenfolge::Einstellungen));
        const IniDatei neu(pfad);
        QCOMPARE(neu.leseText(QStringLiteral("Klassen"), QStringLiteral("Klasse3")), QStringLiteral("D"));
        QCOMPARE(neu.leseText(QStringLiteral("Klassen"), QStringLiteral("Klasse4")), QStringLiteral("E"));
        QCOMPARE(leseVorgaben(neu).klassen, QStringList({"X", "Y", "Z"}));
    }

    void vorgabenNichtSchreibbar()
    {
        // Tests run as root, so an unwritable folder is simulated by a parent that is a file.
        const QString ordner = Testumgebung::neuerOrdner(QStringLiteral("gesperrt"));
        // A plain file named "keinordner" is created, so the settings path below has a file where
        // a directory should be. The write cannot succeed, and schreibeVorgaben must report false.
        QFile datei(ordner + QStringLiteral("/keinordner"));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.close();
        IniDatei ini(ordner + QStringLiteral("/keinordner/Einstellungen.ini"));
        QVERIFY(!schreibeVorgaben(ini, Turniervorgaben{}, Vorgabenfolge::NeuesTurnier));
    }

    // Each row gives: courses, targets per course, names entered per course, expected total, and
    // expected targets on course 2. Two courses of 14 give a total of 28 and 14 on course 2. With
    // one course, course 2 has 0 targets and the total equals the per-course count. The stored
    // name list has min(namen, ziele) entries: 30 names on 28 targets store 28, and 3 names on 27
    // targets store 3.
    void turnierAnlegen_data()
    {
        QTest::addColumn<int>("parcours");
        QTest::addColumn<int>("ziele");
        QTest::addColumn<int>("namen"); // target names entered per course
        QTest::addColumn<int>("zieleGes");
        QTest::addColumn<int>("zieleP2");
        QTest::newRow("zwei parcours je 14") << 2 << 14 << 14 << 28 << 14;
        QTest::newRow("ein parcours, 30 namen bei 28 zielen") << 1 << 28 << 30 << 28 << 0;
        QTest::newRow("ein parcours, ungerade") << 1 << 27 << 3 << 27 << 0;
    }
    void turnierAnlegen()
    {
        QFETCH(int, parcours);
        QFETCH(int, ziele);
        QFETCH(int, namen);
        QFETCH(int, zieleGes);
        QFETCH(int, zieleP2);
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("anlegen")) + QStringLiteral("/neu.tm4");
        Turnierkopf k;
        k.name = QStringLiteral("Herbstcup");
        k.veranstalter = QStringLiteral("SV Waldhaus");
        k.dauer = 2;
        k.parcours = parcours;
        k.zieleProParcours = ziele;
        k.klassen = {QStringLiteral("Damen"), QStringLiteral("Herren")};
        k.bogen = {QStringLiteral("Blank")};
        // Both name lists get the same number of entries, numbered from 1. The last stored name
        // therefore shows where the list was cut, for example "Hirsch 28" when 30 names were
        // entered for 28 targets.
        for (int i = 1; i <= namen; ++i) {
            k.ziele1 << QStringLiteral("Hirsch %1").arg(i);
            k.ziele2 << QStringLiteral("Bär %1").arg(i);
        }
        // With a single course the course names are left null, and the checks below expect NULL in
        // NameP1 and NameP2.
        k.nameP1 = parcours == 2 ? QStringLiteral("Gelb") : QString();
        k.nameP2 = parcours == 2 ? QStringLiteral("Rot") : QString();
        k.qvx = true;
        QString fehler;
        // If creation fails, QVERIFY2 prints the message that legeTurnierAn wrote into fehler.
        QVERIFY2(legeTurnierAn(pfad, k, &fehler), qPrintable(fehler));

        Datenbank db(pfad);
        // A new tournament has exactly one Turnier row and no archers or scores yet.
        QVERIFY(db.öffnen({QStringLiteral("Turnier"), QStringLiteral("Schütze"), QStringLiteral("Punkte")}));
        QCOMPARE(feld(db, QStringLiteral("SELECT COUNT(*) FROM \"Turnier\"")).toInt(), 1);
        QCOMPARE(feld(db, QStringLiteral("SELECT COUNT(*) FROM \"Schütze\"")).toInt(), 0);
        QCOMPARE(feld(db, QStringLiteral("SELECT COUNT(*) FROM \"Punkte\"")).toInt(), 0);
        Cursor t(db, QStringLiteral("Turnier"));
        t.öffnen();
        QCOMPARE(t.text(QStringLiteral("Name")), k.name);
        QCOMPARE(t.text(QStringLiteral("Veranstalter")), k.veranstalter);
        QCOMPARE(t.zahl(QStringLiteral("Dauer")), 2);
        QCOMPARE(t.zahl(QStringLiteral("Parcours")), parcours);
        QCOMPARE(t.zahl(QStringLiteral("ZieleP1")), ziele);
        QCOMPARE(t.zahl(QStringLiteral("ZieleP2")), zieleP2);
        QCOMPARE(t.zahl(QStringLiteral("ZieleGes")), zieleGes);
        // Classes are stored as a single text in which every entry, including the last, ends with
        // CRLF.
        QCOMPARE(t.text(QStringLiteral("Klassen")), QStringLiteral("Damen\r\nHerren\r\n"));
        const QStringList z1 = textZuListe(t.text(QStringLiteral("Ziele1")));
        QCOMPARE(z1.size(), std::min(namen, ziele));
        QCOMPARE(z1.last(), QStringLiteral("Hirsch %1").arg(std::min(namen, ziele)));
        QCOMPARE(textZuListe(t.text(QStringLiteral("Ziele2"))).size(), std::min(namen, ziele));
        QCOMPARE(t.istNull(QStringLiteral("NameP1")), parcours == 1);
        QCOMPARE(t.istNull(QStringLiteral("NameP2")), parcours == 1);
        // The flag set in the header is stored. The Import column is left NULL in a new
        // tournament.
        QVERIFY(t.wahr(QStringLiteral("QVX")));
        QVERIFY(t.istNull(QStringLiteral("Import")));
    }

    // Testdaten::turnier builds a file with 5 archers. Creating a tournament at the same path with
    // a default header must leave one Turnier row and no archers. The inner block closes that
    // Datenbank before the second case runs.
    void anlegenErsetztUndScheitertSauber()
    {
        const QString ordner = Testumgebung::neuerOrdner(QStringLiteral("ersetzen"));
        // An existing tournament with archers is replaced by the new, empty one.
        const QString pfad = Testdaten::turnier(ordner + QStringLiteral("/alt.tm4"), {}, 5);
        QVERIFY(legeTurnierAn(pfad, Turnierkopf{}));
        {
            Datenbank db(pfad);
            QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
            QCOMPARE(feld(db, QStringLiteral("SELECT COUNT(*) FROM \"Schütze\"")).toInt(), 0);
            QCOMPARE(feld(db, QStringLiteral("SELECT COUNT(*) FROM \"Turnier\"")).toInt(), 1);
        }
        // Unwritable target (simulated: the parent is a file, the tests run as root).
        QFile datei(ordner + QStringLiteral("/datei"));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.close();
        QString fehler;
        // As in vorgabenNichtSchreibbar, the parent "datei" is a file, so the new tournament
        // cannot be created. The error text must say that the target cannot be written.
        QVERIFY(!legeTurnierAn(ordner + QStringLiteral("/datei/neu.tm4"), Turnierkopf{}, &fehler));
        QVERIFY2(fehler.contains(QStringLiteral("kann nicht geschrieben werden")), qPrintable(fehler));
    }

    // Builds 30 archers with 14 targets on course 1, then removes the group of every archer whose
    // group is above 12.
    void gruppenUeberZielzahlEntfernen()
    {
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 14;
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("gruppen")) + QStringLiteral("/g.tm4"), kopf, 30);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.setzeIndex(QStringLiteral("ByName"));
        // A filter that hides most archers must not hide them from the clean-up.
        s.setzeFilter(QStringLiteral("\"Gruppe\" = ?"), {1});
        s.setzeGefiltert(true);
        s.öffnen();
        const int vorher = s.anzahl();
        int gemeldet = 0;
        // The save reaction counts reports. The check below expects zero, so the clean-up must
        // change rows without running this cursor's nachSpeichern.
        s.reaktionen.nachSpeichern = [&](Cursor&) { ++gemeldet; };

        // Groups 13 and 14 of 30 archers in 14 round-robin groups: archers 13, 14, 27, 28.
        QCOMPARE(entferneGruppenÜber(s, 12), 4);
        QCOMPARE(gemeldet, 0);
        // After the clean-up the cursor keeps its filter and its row count, because the archers in
        // group 1 are untouched.
        QVERIFY(s.gefiltert());
        QCOMPARE(s.anzahl(), vorher);

        // A second cursor without a filter checks every archer. Anyone whose day-1 group is above
        // 12 has lost both Gruppe and Parcours. Everyone else still has Gruppe equal to GruppeTag1
        // and Parcours 1.
        Cursor alle(db, QStringLiteral("Schütze"));
        alle.setzeIndex(QStringLiteral("ByName"));
        alle.öffnen();
        for (alle.erster(); !alle.eof(); alle.nächster()) {
            const int tag1 = int(alle.zahl(QStringLiteral("GruppeTag1")));
            if (tag1 > 12) {
                QVERIFY(alle.istNull(QStringLiteral("Gruppe")));
                QVERIFY(alle.istNull(QStringLiteral("Parcours")));
            } else {
                QCOMPARE(alle.zahl(QStringLiteral("Gruppe")), tag1);
                QCOMPARE(alle.zahl(QStringLiteral("Parcours")), 1);
            }
        }
        // A second call finds no group above 12 left and reports 0.
        QCOMPARE(entferneGruppenÜber(s, 12), 0);
    }
};

VENDREL_TEST_MAIN(TestEinrichtungsregeln)
#include "tst_einrichtungsregeln.moc"
