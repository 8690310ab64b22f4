// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/stationslink.h"
#include "core/turniertage.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "evaluation/auswahl.h"
#include "evaluation/auswertungfrm.h"
#include "evaluation/ergebnisbuch.h"
#include "evaluation/ergebnisbuchdruck.h"
#include "evaluation/ergebnisbuchfrm.h"
#include "evaluation/ergebnisexport.h"
#include "evaluation/installation.h"
#include "evaluation/platzierung.h"
#include "evaluation/rangliste.h"
#include "tests/evaluation/schuetzenfixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>

namespace {
using S = Testschütze;
// Module index handed to oeffneModulKnopf and modul to open and fetch the evaluation window.
constexpr int kAuswertung = 6;
// The order of this list, together with kBogen, sets the order of the rankings, the contents
// entries, the book's list pages and the export rows.
const QStringList kKlassen = {QStringLiteral("Damen"), QStringLiteral("Herren"), QStringLiteral("Jugend")};
const QStringList kBogen = {QStringLiteral("Blank"), QStringLiteral("Compound")};

// Builds one test archer from a name, day-1 and day-2 points, and kill and body counts. An empty
// QVariant for both days gives an archer without points, like the two archers built with {} {} in
// feld().
S schütze(const QString& name, const char* klasse, const char* bogen, QVariant p1, QVariant p2 = {}, qint64 kill = 0, qint64 körper = 0)
{
    // Class and bow are set afterwards from UTF-8 C strings, because the brace initialiser only
    // fills name, the two days, kill and body.
    S s{name, p1, p2, kill, körper};
    s.klasse = QString::fromUtf8(klasse);
    s.bogen = QString::fromUtf8(bogen);
    return s;
}

// Three classes by two bow classes. "Jugend Blank" holds only an archer without points, so
// the book and the exports skip it. Names carry what breaks careless CSV and HTML.
QVector<S> feld()
{
    // Worked totals: both Damen Blank archers have 150 + 160 = 310 with 4 kill and 2 body, an
    // exact tie. In Herren Compound, 300 + 12 = 312 beats 200 + 110 = 310. The field has 9 archers
    // and 7 with points (3/3 Damen, 4/3 Herren, 2/1 Jugend), which the title-page counts below
    // rely on.
    return {schütze(QStringLiteral("Müller; Hans"), "Damen", "Blank", 150, 160, 4, 2),
            schütze(QStringLiteral("Anna \"Nanni\" Groß"), "Damen", "Blank", 150, 160, 4, 2),
            schütze(QStringLiteral("Dora"), "Damen", "Compound", 100, 100),
            schütze(QStringLiteral("Carl¹"), "Herren", "Blank", 150, 162, 1),
            schütze(QStringLiteral("Emil"), "Herren", "Blank", {}, {}),
            schütze(QStringLiteral("<script>alert(1)</script>"), "Herren", "Compound", 200, 110, 4),
            schütze(QStringLiteral("Gerd"), "Herren", "Compound", 300, 12),
            schütze(QStringLiteral("Ida"), "Jugend", "Blank", {}, {}),
            schütze(QStringLiteral("Jörg"), "Jugend", "Compound", 80, 90, 0, 5)};
}

// Runs an external program, feeds it the given stdin and returns its stdout. On a timeout of 60 s
// or a non-zero exit it returns a "<… gescheitert: stderr>" text instead, so a missing tool shows
// up in the failing assertion's message rather than aborting the run.
QString lauf(const QString& programm, const QStringList& argumente, const QByteArray& eingabe = {})
{
    QProcess p;
    p.start(programm, argumente);
    p.write(eingabe);
    // Closing stdin lets a program that reads its input to the end finish, instead of waiting for
    // more until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 gescheitert: %2>").arg(programm, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Extracts one page as text: -f and -l both set to the same page, output to stdout. -layout keeps
// a table row on one line, which the \s+ patterns between cells depend on.
QString seitentext(const QString& pdf, int seite)
{
    const QString n = QString::number(seite);
    return lauf(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
}

// Reads the page count from pdfinfo's "Pages:" line. If pdfinfo failed, the pattern does not
// match, the capture is empty and toInt gives 0, so page-count comparisons fail instead of
// crashing.
int pdfSeiten(const QString& pdf)
{
    const QString info = lauf(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression seiten(QStringLiteral("Pages:\\s+(\\d+)"));
    return seiten.match(info).captured(1).toInt();
}

// Reads a CSV file back with Python's csv module, as a spreadsheet import would.
QJsonArray csvGelesen(const QString& pfad)
{
    // utf-8-sig drops a leading byte-order mark before parsing. newline='' lets the csv module
    // handle line breaks inside quoted fields, and ';' is the delimiter the export uses. The rows
    // are printed as a JSON list of lists.
    const QString skript = QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n");
    // If Python fails, lauf returns its error text, fromJson does not parse it and array() is
    // empty, so the row-count checks fail.
    return QJsonDocument::fromJson(lauf(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), skript, pfad}).toUtf8()).array();
}

// Writes the bytes to a file named after name in a fresh folder of the same name. A failed open or
// a short write stops the whole run with qFatal.
QString schreibe(const QString& name, const QByteArray& inhalt)
{
    const QString pfad = Testumgebung::neuerOrdner(name) + QLatin1Char('/') + name;
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        qFatal("nicht geschrieben");
    return pfad;
}

// Screenshots and copies of exports go to the folder named by VENDREL_SCREENSHOT_DIR, or to the
// test folder when that variable is not set.
QString bilder()
{
    return qEnvironmentVariable("VENDREL_SCREENSHOT_DIR", Testumgebung::ordner());
}
} // namespace

// Qt Test class: each private slot is a test function, a slot ending in _data supplies its rows,
// and cleanup runs after each test function.
class TestErgebnisbuch : public QObject
{
    Q_OBJECT
private:
    // Only the window test creates this; cleanup destroys it again so every test starts without a
    // main window.
    std::unique_ptr<TMainFRM> m_main;

    // Reads the places stored in the open tournament file. The window test compares them before
    // and after printing and exporting to show neither writes places. The :: prefix reaches the
    // free function of the same name, not this member.
    QVariantList platzInDatei() { return ::platzInDatei(*m_main->DBTurnier()); }

private Q_SLOTS:
    void cleanup()
    {
        // Drops dialog answers that were queued but never consumed, so they cannot answer a dialog
        // in the next test.
        Dialoge::verwerfeAntworten();
        // Module windows are closed before the main window is destroyed.
        if (m_main)
            m_main->SchließeAlleModulfenster();
        m_main.reset();
    }

    // Standard competition ranking, NaN never equal.
    void platzierung_data()
    {
        QTest::addColumn<QVector<double>>("wertungen");
        QTest::addColumn<QVector<int>>("plätze");
        // Competition ranking: two equal 312.0507 share place 1, the next value gets 3 (place 2 is
        // skipped), and the two zeros share 4.
        QTest::newRow("gleichstand") << QVector<double>{312.0507, 312.0507, 310.1, 0, 0} << QVector<int>{1, 1, 3, 4, 4};
        QTest::newRow("einer") << QVector<double>{300.04} << QVector<int>{1};
        // An empty input must give an empty result, not a failure.
        QTest::newRow("leer") << QVector<double>{} << QVector<int>{};
        // The two NaNs count as unequal, so they get places 2 and 3 instead of sharing one.
        QTest::newRow("nan") << QVector<double>{5, qQNaN(), qQNaN(), 1} << QVector<int>{1, 2, 3, 4};
    }
    void platzierung()
    {
        QFETCH(QVector<double>, wertungen);
        QFETCH(QVector<int>, plätze);
        // The :: prefix calls the free ranking function, since the unqualified name would mean
        // this slot.
        QCOMPARE(::platzierung(wertungen), plätze);
    }

    // The in-memory ranking gives the places UpdateRecords writes for the same choice,
    // for every choice the window offers, and writes nothing itself.
    void ranglisteWieUpdateRecords_data()
    {
        // "Alle" in either column stands for every class or every bow class, as the window's combo
        // boxes offer it.
        QTest::addColumn<QString>("klasse");
        QTest::addColumn<QString>("bogen");
        QTest::newRow("einzeln") << "Herren"
                                 << "Compound";
        QTest::newRow("alle bogen") << "Damen"
                                    << "Alle";
        QTest::newRow("alle klassen") << "Alle"
                                      << "Blank";
        QTest::newRow("alle") << "Alle"
                              << "Alle";
    }
    void ranglisteWieUpdateRecords()
    {
        QFETCH(QString, klasse);
        QFETCH(QString, bogen);
        // The data tag goes into the file name, so every row ranks in a tournament file of its
        // own.
        const QString pfad = turnierMit(QStringLiteral("rang-") + QTest::currentDataTag(), feld(), 2, kKlassen, kBogen);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        // The ranking is computed before the cursor reads the file, so the check below shows that
        // computing it wrote nothing back.
        const Rangliste r = rangliste(db, klasse, bogen);

        Cursor c(db, QStringLiteral("Schütze"));
        c.öffnen();
        // Every row still holds Platz 99 after the in-memory ranking, so rangliste stored no
        // place.
        for (int i = 0; i < c.anzahl(); ++i)
            QCOMPARE(c.wertIn(i, QStringLiteral("Platz")).toInt(), 99); // untouched

        // Same filter, ByWertung sort order and UpdateRecords call as the window uses.
        // NichtVerbunden is the station passed when nothing is connected. The rows are then
        // compared one by one for name and place, so the order must match too, not just the
        // places.
        const Auswahlfilter f = klassenFilter(klasse, bogen);
        c.setzeFilter(f.ausdruck, f.werte);
        c.setzeGefiltert(true);
        c.setzeIndex(QStringLiteral("ByWertung"));
        c.aktualisieren();
        NichtVerbunden station;
        UpdateRecords(c, station);
        QCOMPARE(r.zeilen.size(), c.anzahl());
        for (int i = 0; i < c.anzahl(); ++i) {
            QCOMPARE(r.zeilen[i].name, c.wertIn(i, QStringLiteral("Name")).toString());
            QCOMPARE(r.zeilen[i].platz, c.wertIn(i, QStringLiteral("Platz")).toInt());
        }
    }

    // Lists in the order of the tournament's class and bow lists, without the
    // combination whose archers have no points; the combined choices as well.
    void ranglistenJeZusammenstellung()
    {
        const QString pfad = turnierMit(QStringLiteral("zusammen"), feld(), 2, kKlassen, kBogen);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        // Turns each ranking into a "class/bow" label so the list order can be compared as one
        // string list.
        const auto namen = [](const QVector<Rangliste>& l) {
            QStringList n;
            for (const Rangliste& r : l)
                n << r.klasse + QLatin1Char('/') + r.bogen;
            return n;
        };
        const QVector<Rangliste> einzeln = ranglisten(db, kKlassen, kBogen, Zusammenstellung::Einzeln);
        // Jugend/Blank is missing because its only archer has no points. The other five follow the
        // order of kKlassen, then kBogen.
        QCOMPARE(namen(einzeln), QStringList({"Damen/Blank", "Damen/Compound", "Herren/Blank", "Herren/Compound", "Jugend/Compound"}));
        // Tie on points, kill and body: same place, names in order.
        QCOMPARE(einzeln[0].zeilen[0].name, QStringLiteral("Anna \"Nanni\" Groß"));
        QCOMPARE(einzeln[0].zeilen[0].platz, 1);
        QCOMPARE(einzeln[0].zeilen[1].platz, 1);
        // Without points: last place of the list.
        QCOMPARE(einzeln[2].zeilen[1].name, QStringLiteral("Emil"));
        QCOMPARE(einzeln[2].zeilen[1].platz, 2);
        for (const Rangliste& r : einzeln) {
            // The loop variable shadows the outer list on purpose. Each list from ranglisten must
            // give the same ids and places as a single rangliste call for that class and bow.
            const Rangliste einzeln = rangliste(db, r.klasse, r.bogen);
            QCOMPARE(einzeln.zeilen.size(), r.zeilen.size());
            for (int i = 0; i < r.zeilen.size(); ++i)
                QCOMPARE(std::pair(einzeln.zeilen[i].id, einzeln.zeilen[i].platz), std::pair(r.zeilen[i].id, r.zeilen[i].platz));
        }

        // One list per class with bow "Alle". Jugend/Alle stays because it holds an archer with
        // points.
        QCOMPARE(namen(ranglisten(db, kKlassen, kBogen, Zusammenstellung::AlleBogenklassen)),
                 QStringList({"Damen/Alle", "Herren/Alle", "Jugend/Alle"}));
        const QVector<Rangliste> jeBogen = ranglisten(db, kKlassen, kBogen, Zusammenstellung::AlleSchützenklassen);
        QCOMPARE(namen(jeBogen), QStringList({"Alle/Blank", "Alle/Compound"}));
        // Across every class, Compound holds 4 archers with points, and the one with 312 comes
        // first ahead of 310, 200 and 170.
        QCOMPARE(jeBogen[1].zeilen.first().name, QStringLiteral("Gerd"));
        QCOMPARE(jeBogen[1].zeilen.size(), 4);
    }

    // Page plan: a list longer than a page pushes the following lists' first pages.
    void seitenplan()
    {
        // 60 rows are more than one page holds, so this list must split across pages.
        Rangliste lang{QStringLiteral("Herren"), QStringLiteral("Compound"), {}};
        for (int i = 0; i < 60; ++i) {
            Ranglistenzeile z;
            z.name = QStringLiteral("S%1").arg(i);
            z.punkteGes = 100 - i;
            z.wertung = 100 - i;
            z.platz = i + 1;
            lang.zeilen.append(z);
        }
        Rangliste kurz{QStringLiteral("Damen"), QStringLiteral("Blank"), {lang.zeilen.first()}};
        // An empty header and empty per-class counts are enough to plan pages.
        const Ergebnisbuch b = planeErgebnisbuch({lang, kurz}, {}, {});
        QVERIFY(b.listen[0].seiten.size() >= 2);
        // Page 1 is the title and page 2 the contents, so the first list starts on page 3.
        QCOMPARE(b.listen[0].ersteSeite, 3);
        QCOMPARE(b.listen[1].ersteSeite, 3 + int(b.listen[0].seiten.size()));
        // The one-row list fits on one page, so its first page is also the last page of the book.
        QCOMPARE(b.seitenzahl(), b.listen[1].ersteSeite);
        int zeilen = 0;
        for (const auto& s : b.listen[0].seiten)
            zeilen += int(s.size());
        // No row may be lost or repeated when the long list is split across pages.
        QCOMPARE(zeilen, 60);

        // Many lists need more than one contents page.
        QVector<Rangliste> viele(Buchmaß::inhaltJeSeite() + 1, kurz);
        const Ergebnisbuch v = planeErgebnisbuch(viele, {}, {});
        QCOMPARE(v.seiten[2].art, Ergebnisbuch::Seite::Art::Inhalt);
        QCOMPARE(v.listen.first().ersteSeite, 4);
    }

    // The book on the 3 x 2 field: title, contents with the right page numbers, one list
    // per page in list order, the empty combination left out, every page numbered.
    void buchAlsPdf()
    {
        const QString pfad = turnierMit(QStringLiteral("buch"), feld(), 2, kKlassen, kBogen);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        // The header carries the tournament title, club, status text and the number of days. With
        // 2 days the list pages show a "2. Tag" column.
        Exportkopf kopf{QStringLiteral("Testturnier"), QStringLiteral("SV Test"), QStringLiteral("Stand: 17.12.2026"), 2};
        const Ergebnisbuch buch =
            planeErgebnisbuch(ranglisten(db, kKlassen, kBogen, Zusammenstellung::Einzeln), kopf, schützenJeKlasse(db, kKlassen));
        const QString pdf = Testumgebung::neuerOrdner(QStringLiteral("buch-pdf")) + QStringLiteral("/buch.pdf");
        QPrinter drucker(QPrinter::HighResolution);
        drucker.setOutputFormat(QPrinter::PdfFormat);
        drucker.setOutputFileName(pdf);
        QStringList gemeldet;
        // The callback receives the current page and the total; returning true lets printing go
        // on.
        QCOMPARE(druckeErgebnisbuch(drucker, buch,
                                    [&](int s, int von) {
                                        gemeldet << QStringLiteral("%1/%2").arg(s).arg(von);
                                        return true;
                                    }),
                 Buchdruck::Fertig);
        // 7 pages: title, contents and one page for each of the five lists.
        QCOMPARE(gemeldet, QStringList({"1/7", "2/7", "3/7", "4/7", "5/7", "6/7", "7/7"}));
        QCOMPARE(pdfSeiten(pdf), 7);

        const QString titel = seitentext(pdf, 1);
        QVERIFY2(titel.contains(QStringLiteral("Ergebnisse")) && titel.contains(QStringLiteral("Testturnier")) &&
                     titel.contains(QStringLiteral("SV Test")) && titel.contains(QStringLiteral("Stand: 17.12.2026")),
                 qPrintable(titel));
        // Archers per class: registered, with points.
        QVERIFY2(titel.contains(QRegularExpression(QStringLiteral("Damen\\s+3\\s+3\\n"))), qPrintable(titel));
        QVERIFY(titel.contains(QRegularExpression(QStringLiteral("Herren\\s+4\\s+3\\n"))));
        QVERIFY(titel.contains(QRegularExpression(QStringLiteral("Jugend\\s+2\\s+1\\n"))));
        QVERIFY(titel.contains(QRegularExpression(QStringLiteral("Gesamt\\s+9\\s+7\\n"))));

        const QString inhalt = seitentext(pdf, 2);
        QVERIFY2(inhalt.contains(QStringLiteral("Inhalt")), qPrintable(inhalt));
        // Each contents entry reads class, bow, number of archers in the list and first page. The
        // loop checks that the entries appear in this order by requiring each match to come after
        // the previous one.
        const QStringList einträge = {"Damen\\s+Blank\\s+2\\s+3", "Damen\\s+Compound\\s+1\\s+4", "Herren\\s+Blank\\s+2\\s+5",
                                      "Herren\\s+Compound\\s+2\\s+6", "Jugend\\s+Compound\\s+1\\s+7"};
        int zuletzt = -1;
        for (const QString& e : einträge) {
            const int bei = inhalt.indexOf(QRegularExpression(e));
            QVERIFY2(bei > zuletzt, qPrintable(e + QStringLiteral("\n") + inhalt));
            zuletzt = bei;
        }
        QVERIFY(!inhalt.contains(QRegularExpression(QStringLiteral("Jugend\\s+Blank"))));

        const QStringList klassenzeilen = {"Damen\\s+Blank", "Damen\\s+Compound", "Herren\\s+Blank", "Herren\\s+Compound",
                                           "Jugend\\s+Compound"};
        // Every page carries "Seite n von 7". Pages 3 to 7 also carry the running title, their
        // class/bow line in list order and the column headings.
        for (int s = 1; s <= 7; ++s) {
            const QString text = seitentext(pdf, s);
            QVERIFY2(text.contains(QStringLiteral("Seite %1 von 7").arg(s)), qPrintable(text));
            if (s < 3)
                continue;
            QVERIFY2(text.contains(QStringLiteral("Ergebnis Testturnier")), qPrintable(text));
            QVERIFY2(text.contains(QRegularExpression(klassenzeilen[s - 3])), qPrintable(text));
            QVERIFY(text.contains(QRegularExpression(QStringLiteral("Platz\\s+Name\\s+Verein\\s+1\\. Tag\\s+2\\. Tag\\s+Punkte\\s+Kill"))));
        }
        // Places per list, as the window numbers them; "-" without points.
        QVERIFY(seitentext(pdf, 3).contains(
            QRegularExpression(QStringLiteral("\\n\\s*1\\s+Anna \"Nanni\" Groß\\s+SV Test\\s+150\\s+160\\s+310\\s+4"))));
        QVERIFY(seitentext(pdf, 3).contains(QRegularExpression(QStringLiteral("\\n\\s*1\\s+Müller; Hans"))));
        // An archer without points shows "-" as place and nothing after the club.
        QVERIFY(seitentext(pdf, 5).contains(QRegularExpression(QStringLiteral("\\n\\s*-\\s+Emil\\s+SV Test\\s*\\n"))));
        // The name made of markup is printed verbatim as text, in second place behind 312 points.
        QVERIFY(seitentext(pdf, 6).contains(QRegularExpression(QStringLiteral("\\n\\s*2\\s+<script>alert\\(1\\)</script>"))));
        // Whole document without a page range: the archer of the left-out Jugend/Blank list
        // appears nowhere.
        QVERIFY(!lauf(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("Ida")));

        // Renders pages 1 to 3 as PNG at 80 dpi into the screenshot folder. -singlefile keeps the
        // page number out of the file name. The exit code is not checked, so a missing pdftoppm
        // does not fail the test.
        for (const auto& [seite, name] :
             {std::pair{1, "ergebnisbuch-titel"}, std::pair{2, "ergebnisbuch-inhalt"}, std::pair{3, "ergebnisbuch-liste"}})
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
                               QString::number(seite), QStringLiteral("-l"), QString::number(seite), QStringLiteral("-singlefile"), pdf,
                               bilder() + QLatin1Char('/') + QString::fromLatin1(name)});

        // Stopped after the second page: the run says so and goes no further.
        QPrinter abbruch(QPrinter::HighResolution);
        abbruch.setOutputFormat(QPrinter::PdfFormat);
        abbruch.setOutputFileName(Testumgebung::neuerOrdner(QStringLiteral("buch-abbruch")) + QStringLiteral("/b.pdf"));
        int zuletztGefragt = 0;
        // The callback records the page it was asked about and refuses once that page reaches 3.
        // The result Abgebrochen and a last page of 3 show that printing asked nothing after the
        // refusal.
        QCOMPARE(druckeErgebnisbuch(abbruch, buch, [&](int s, int) { return (zuletztGefragt = s) < 3; }), Buchdruck::Abgebrochen);
        QCOMPARE(zuletztGefragt, 3);
    }

    // CSV read back by Python's csv module: heading, one row per archer, names with ";",
    // quotes, umlauts and "¹" intact, "-" as place without points.
    void csvRundreise()
    {
        const QString pfad = turnierMit(QStringLiteral("csv"), feld(), 2, kKlassen, kBogen);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        // Empty club and status in the header. The "SV Test" expected in the Verein column below
        // comes from the archers' own records.
        const QByteArray csv = ergebnisseAlsCsv(ranglisten(db, kKlassen, kBogen, Zusammenstellung::Einzeln),
                                                {QStringLiteral("Testturnier"), QString(), QString(), 2});
        // The file starts with the three bytes that the reader's utf-8-sig encoding strips, so a
        // spreadsheet import gets no stray characters in the first heading.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        // Fields containing ";" or a quote are wrapped in quotes, and inner quotes are doubled.
        QVERIFY(csv.contains("\"Müller; Hans\"") && csv.contains("\"Anna \"\"Nanni\"\" Groß\""));
        QVERIFY(csv.contains(";Dora;")); // quoted only where needed
        const QJsonArray zeilen = csvGelesen(schreibe(QStringLiteral("ergebnisse.csv"), csv));
        // One heading row plus 8 archers: all 9 except the one in the left-out Jugend/Blank list.
        QCOMPARE(zeilen.size(), 1 + 8);
        QCOMPARE(zeilen[0].toVariant().toStringList(),
                 QStringList({"Klasse", "Bogen", "Platz", "Name", "Verein", "Punkte Tag 1", "Punkte Tag 2", "Gesamt", "Kill", "Körper"}));
        QCOMPARE(zeilen[1].toVariant().toStringList(),
                 QStringList({"Damen", "Blank", "1", "Anna \"Nanni\" Groß", "SV Test", "150", "160", "310", "4", "2"}));
        QCOMPARE(zeilen[2].toVariant().toStringList()[3], QStringLiteral("Müller; Hans"));
        // Row 4 is the first row of Herren/Blank, after the two Damen/Blank rows and the single
        // Damen/Compound row.
        QCOMPARE(zeilen[4].toVariant().toStringList()[3], QStringLiteral("Carl¹"));
        // Without points the place is "-" and the point, kill and body cells stay empty instead of
        // 0.
        QCOMPARE(zeilen[5].toVariant().toStringList(), QStringList({"Herren", "Blank", "-", "Emil", "SV Test", "", "", "", "", ""}));
        QCOMPARE(zeilen[8].toVariant().toStringList(),
                 QStringList({"Jugend", "Compound", "1", "Jörg", "SV Test", "80", "90", "170", "0", "5"}));

        // One-day tournament: no day-2 values.
        const QByteArray eintägig = ergebnisseAlsCsv({rangliste(db, QStringLiteral("Jugend"), QStringLiteral("Compound"))},
                                                     {QStringLiteral("T"), QString(), QString(), 1});
        // Column 6 is "Punkte Tag 2". With a header of 1 day it stays empty, although this archer
        // has 90 points for day 2.
        QCOMPARE(csvGelesen(schreibe(QStringLiteral("eintaegig.csv"), eintägig))[1].toVariant().toStringList()[6], QString());
    }

    // The web page parsed by Python's HTML parser: one table per list, names escaped (no
    // script element from a name), nothing loaded from outside, a phone viewport.
    void htmlGeparst()
    {
        // The title holds "&" and "<" to check the escaping in the page's <title>.
        const QString pfad = turnierMit(QStringLiteral("html"), feld(), 2, kKlassen, kBogen);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        const QByteArray html =
            ergebnisseAlsHtml(ranglisten(db, kKlassen, kBogen, Zusammenstellung::Einzeln),
                              {QStringLiteral("Test & <Turnier>"), QStringLiteral("SV Test"), QStringLiteral("Stand: 1.1.2027"), 2});
        const QString datei = schreibe(QStringLiteral("ergebnisse.html"), html);
        // The parser counts every start tag, gathers every attribute pair, collects the text of
        // each td cell and the text inside h2. The result is printed as JSON.
        const QString skript = QStringLiteral("import json, sys\n"
                                              "from html.parser import HTMLParser\n"
                                              "class P(HTMLParser):\n"
                                              "    def __init__(self):\n"
                                              "        super().__init__(); self.tags = {}; self.attrs = []; self.zellen = []; self.in_td = "
                                              "False; self.titel = []; self.h2 = False\n"
                                              "    def handle_starttag(self, tag, attrs):\n"
                                              "        self.tags[tag] = self.tags.get(tag, 0) + 1; self.attrs += [a for a in attrs]\n"
                                              "        if tag == 'td': self.in_td = True; self.zellen.append('')\n"
                                              "        self.h2 = tag == 'h2'\n"
                                              "    def handle_endtag(self, tag):\n"
                                              "        if tag == 'td': self.in_td = False\n"
                                              "        if tag == 'h2': self.h2 = False\n"
                                              "    def handle_data(self, d):\n"
                                              "        if self.in_td: self.zellen[-1] += d\n"
                                              "        if self.h2: self.titel.append(d)\n"
                                              "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read())\n"
                                              "print(json.dumps({'tags': p.tags, 'attrs': p.attrs, 'zellen': p.zellen, 'h2': p.titel}))\n");
        const QJsonObject o =
            QJsonDocument::fromJson(lauf(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), skript, datei}).toUtf8()).object();
        const QJsonObject tags = o.value(QStringLiteral("tags")).toObject();
        // One table for each of the five non-empty lists.
        QCOMPARE(tags.value(QStringLiteral("table")).toInt(), 5);
        QVERIFY(!tags.contains(QStringLiteral("script")));
        QVERIFY(!tags.contains(QStringLiteral("link")) && !tags.contains(QStringLiteral("img")));
        const QStringList zellen = o.value(QStringLiteral("zellen")).toVariant().toStringList();
        // The markup name reaches the parser as cell text. Together with the missing script tag
        // above, this shows it was escaped and not emitted as an element.
        QVERIFY2(zellen.contains(QStringLiteral("<script>alert(1)</script>")), qPrintable(zellen.join(QLatin1Char('|'))));
        QVERIFY(zellen.contains(QStringLiteral("Anna \"Nanni\" Groß")));
        QVERIFY(zellen.contains(QStringLiteral("Carl¹")));
        // Each heading yields one text piece with class and bow separated by four spaces, in list
        // order.
        QCOMPARE(o.value(QStringLiteral("h2")).toVariant().toStringList(),
                 QStringList({"Damen    Blank", "Damen    Compound", "Herren    Blank", "Herren    Compound", "Jugend    Compound"}));
        bool viewport = false;
        // Across every attribute: no src anywhere, every href points to an anchor on the same
        // page, and at least one value starts with width=device-width.
        for (const QJsonValue& a : o.value(QStringLiteral("attrs")).toArray()) {
            const QString name = a.toArray()[0].toString(), wert = a.toArray()[1].toString();
            QVERIFY2(name != QLatin1String("src"), qPrintable(wert));
            if (name == QLatin1String("href"))
                QVERIFY2(wert.startsWith(QLatin1Char('#')), qPrintable(wert));
            viewport |= wert.startsWith(QStringLiteral("width=device-width"));
        }
        QVERIFY(viewport);
        // Checked on the raw bytes, since the parser would already have unescaped the entities.
        QVERIFY(html.contains("<title>Ergebnis Test &amp; &lt;Turnier&gt;</title>"));
        // Kept beside the screenshots, to look at in a browser at phone width.
        QFile::remove(bilder() + QStringLiteral("/ergebnisse.html"));
        QFile::copy(datei, bilder() + QStringLiteral("/ergebnisse.html"));
    }

    // The window: the book goes to one PDF without touching the window's choice or the
    // places in the file; the export decides the format by the file's extension.
    void fensterBuchUndExport()
    {
        m_main = std::make_unique<TMainFRM>();
        installiereAuswertung(*m_main);
        // A fixed size keeps the screenshots and the status-bar elision check comparable between
        // runs.
        m_main->resize(1366, 768);
        m_main->show();
        QVERIFY(m_main->öffneTurnierDatei(turnierMit(QStringLiteral("fenster"), feld(), 2, kKlassen, kBogen)));
        m_main->oeffneModulKnopf(kAuswertung);
        auto* f = qobject_cast<TAuswertungFRM*>(m_main->modul(kAuswertung));
        QVERIFY(f);
        auto* titel = m_main->findChild<QLabel*>(QStringLiteral("TopPanel"));
        // QTRY_COMPARE spins the event loop until the module has set the window title.
        QTRY_COMPARE(titel->text(), QStringLiteral("Auswertung (Punkteübersicht)"));
        auto* klasse = f->findChild<QComboBox*>(QStringLiteral("Klasse"));
        auto* bogen = f->findChild<QComboBox*>(QStringLiteral("Bogen"));
        // A narrowed choice, Herren/Blank, that printing and exporting must leave in place.
        klasse->setCurrentIndex(klasse->findText(QStringLiteral("Herren")));
        bogen->setCurrentIndex(bogen->findText(QStringLiteral("Blank")));
        // Places and filter are recorded here and compared again after printing and exporting.
        const QVariantList plätze = platzInDatei();
        const QString filter = f->Schütze().filter();
        Testumgebung::bildschirmfoto(m_main.get(), QStringLiteral("auswertung-buchknoepfe"));

        {
            // The choice the dialog hands back.
            TErgebnisbuchFRM dlg({QStringLiteral("Drucker A"), QStringLiteral("PDF-Datei")}, QStringLiteral("PDF-Datei"), f);
            dlg.show();
            QCOMPARE(dlg.wahl().value(QStringLiteral("art")).toInt(), int(Zusammenstellung::Einzeln));
            QCOMPARE(dlg.wahl().value(QStringLiteral("drucker")).toString(), QStringLiteral("PDF-Datei"));
            // Clicking the radio button changes the "art" that wahl hands back.
            dlg.findChild<QRadioButton*>(QStringLiteral("RB_AlleKlassen"))->click();
            QCOMPARE(dlg.wahl().value(QStringLiteral("art")).toInt(), int(Zusammenstellung::AlleSchützenklassen));
            Testumgebung::bildschirmfoto(&dlg, QStringLiteral("ergebnisbuch-dialog"));
        }
        auto* alle = f->findChild<QPushButton*>(QStringLiteral("BT_AlleListen"));
        QVERIFY(alle);
        QCOMPARE(alle->text(), QStringLiteral("Alle Listen drucken..."));
        // Cancelled choice: nothing happens.
        Dialoge::leereProtokoll();
        // An empty map answers the choice dialog as cancelled. Exactly one dialog shown means no
        // save dialog followed.
        Dialoge::setzeNächsteAntwort(QVariantMap());
        alle->click();
        QCOMPARE(Dialoge::gezeigt().size(), 1);

        const QString pdf = Testumgebung::neuerOrdner(QStringLiteral("fenster-pdf")) + QStringLiteral("/buch.pdf");
        // No tournament days are stored before the first book.
        QVERIFY(Turniertage::lies(*m_main->DBTurnier()).isEmpty());
        const QVector<QDate> tage{QDate(2026, 6, 14), QDate(2026, 6, 15)};
        // Two answers are queued in the order the dialogs appear: first the choice (one list per
        // class, PDF, two dates), then the path for the save dialog.
        Dialoge::setzeNächsteAntwort(QVariantMap{{QStringLiteral("art"), int(Zusammenstellung::AlleBogenklassen)},
                                                 {QStringLiteral("drucker"), QStringLiteral("PDF-Datei")},
                                                 {QStringLiteral("tage"), QVariantList{tage[0], tage[1]}}});
        Dialoge::setzeNächsteAntwort(pdf);
        alle->click();
        // Title, contents and the three lists Damen/Alle, Herren/Alle and Jugend/Alle.
        QCOMPARE(pdfSeiten(pdf), 2 + 3);
        // The dates go onto the title page and are kept with the tournament, for the next
        // book (the dialog offers them) and for whatever else reads them.
        const QString titelText = seitentext(pdf, 1);
        // Two days in the same month print as "14.–15.06.2026", the form the turniertageText rows
        // define.
        QVERIFY2(titelText.contains(QStringLiteral("14.") + QChar(0x2013) + QStringLiteral("15.06.2026")), qPrintable(titelText));
        QCOMPARE(Turniertage::lies(*m_main->DBTurnier()), tage);
        {
            // Given the stored dates and 2 days, the dialog preloads the second date field and
            // hands both dates back unchanged.
            TErgebnisbuchFRM dlg({QStringLiteral("PDF-Datei")}, QStringLiteral("PDF-Datei"), f, Turniertage::lies(*m_main->DBTurnier()), 2);
            QCOMPARE(dlg.findChild<QDateEdit*>(QStringLiteral("Datum2"))->date(), tage[1]);
            QCOMPARE(dlg.wahl().value(QStringLiteral("tage")).toList(), (QVariantList{tage[0], tage[1]}));
        }
        QVERIFY(seitentext(pdf, 3).contains(QRegularExpression(QStringLiteral("Damen\\s+Alle"))));
        // The window keeps its places, filter and title after the book, so printing worked on its
        // own copy of the rankings.
        QCOMPARE(platzInDatei(), plätze);
        QCOMPARE(f->Schütze().filter(), filter);
        QCOMPARE(titel->text(), QStringLiteral("Auswertung (Herren Blank)"));

        // Cancel from the progress window: no half file is left behind.
        const QString halb = Testumgebung::neuerOrdner(QStringLiteral("fenster-halb")) + QStringLiteral("/buch.pdf");
        Dialoge::setzeNächsteAntwort(QVariantMap{{QStringLiteral("art"), 0}, {QStringLiteral("drucker"), QStringLiteral("PDF-Datei")}});
        Dialoge::setzeNächsteAntwort(halb);
        // With a delay of 0 the callback runs when the event loop next turns during printing, and
        // it cancels the progress dialog found by its object name.
        QTimer::singleShot(0, f, [f] {
            if (auto* p = f->findChild<QProgressDialog*>(QStringLiteral("Druckfortschritt")))
                p->cancel();
        });
        alle->click();
        // The cancelled run leaves no PDF behind and reports the cancellation in the status bar.
        QVERIFY(!QFile::exists(halb));
        QCOMPARE(m_main->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->text(), QStringLiteral("Druck abgebrochen"));

        auto* export_ = f->findChild<QPushButton*>(QStringLiteral("BT_Exportieren"));
        QVERIFY(export_);
        QString ordner = Testumgebung::neuerOrdner(QStringLiteral("fenster-export"));
        // Six nested long folder names make a path too long for the status label.
        for (int i = 0; i < 6; ++i)
            ordner += QStringLiteral("/Vereinsmeisterschaft-Ergebnisse-Ordner");
        QVERIFY(QDir().mkpath(ordner));
        Dialoge::setzeNächsteAntwort(QString(ordner + QStringLiteral("/ergebnisse.html")));
        export_->click();
        // However deep the folder, the status bar shows the file name; the middle of the path
        // gives way, the whole path is in the tooltip.
        auto* status = m_main->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
        QVERIFY(status->text().startsWith(QStringLiteral("Exportiert: ")));
        QVERIFY2(status->text().endsWith(QStringLiteral("ergebnisse.html")), qPrintable(status->text()));
        // The visible text fits the label's width; the ellipsis checked below shows the middle was
        // cut.
        QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <= status->contentsRect().width());
        // The full native path is kept in status() and repeated as the tooltip.
        QCOMPARE(m_main->status(), QStringLiteral("Exportiert: ") + QDir::toNativeSeparators(ordner + QStringLiteral("/ergebnisse.html")));
        QCOMPARE(status->toolTip(), m_main->status());
        QVERIFY(status->text().contains(QChar(0x2026)));
        QFile html(ordner + QStringLiteral("/ergebnisse.html"));
        QVERIFY(html.open(QIODevice::ReadOnly));
        // A typed .html extension gives the web page, whatever the default filter is.
        QVERIFY(html.readAll().startsWith("<!DOCTYPE html>"));
        // The filter chosen in the dialog decides when no extension was typed.
        Dialoge::setzeNächsteAntwort(QStringList{ordner + QStringLiteral("/liste"), kCsvFilter});
        export_->click();
        QCOMPARE(csvGelesen(ordner + QStringLiteral("/liste.csv")).size(), 9);
        QCOMPARE(platzInDatei(), plätze);
    }

    void turniertageText_data()
    {
        QTest::addColumn<QVector<QDate>>("tage");
        QTest::addColumn<QString>("text");
        // An en dash joins the first and last day of a range.
        const QString bis(QChar(0x2013));
        // No dates give an empty text. Dates in the same month share month and year, a month
        // change keeps only the year in common, and a year change writes both dates in full.
        QTest::newRow("none") << QVector<QDate>{} << QString();
        QTest::newRow("one day") << QVector<QDate>{{2026, 6, 14}} << QStringLiteral("14.06.2026");
        QTest::newRow("same month") << QVector<QDate>{{2026, 6, 14}, {2026, 6, 15}}
                                    << QStringLiteral("14.") + bis + QStringLiteral("15.06.2026");
        QTest::newRow("month turns") << QVector<QDate>{{2026, 5, 31}, {2026, 6, 1}}
                                     << QStringLiteral("31.05.") + bis + QStringLiteral("01.06.2026");
        QTest::newRow("year turns") << QVector<QDate>{{2026, 12, 31}, {2027, 1, 1}}
                                    << QStringLiteral("31.12.2026") + bis + QStringLiteral("01.01.2027");
        // Days that are not consecutive are joined with "und", each written in full.
        QTest::newRow("apart") << QVector<QDate>{{2026, 6, 13}, {2026, 6, 20}} << QStringLiteral("13.06.2026 und 20.06.2026");
    }

    void turniertageText()
    {
        QFETCH(QVector<QDate>, tage);
        QFETCH(QString, text);
        QCOMPARE(Turniertage::text(tage), text);
    }

    // Formats of the save dialog: a typed extension wins, else the chosen filter, whose
    // extension is added.
    void speicherziel_data()
    {
        // The answer is the typed path, optionally followed by the chosen filter. Format 0 is CSV
        // and 1 is HTML, as the rows show.
        QTest::addColumn<QStringList>("antwort");
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<int>("format");
        QTest::newRow("csv getippt") << QStringList{"/a/b.csv", kHtmlFilter} << "/a/b.csv" << 0;
        // The typed extension is matched regardless of case and wins over the chosen CSV filter.
        QTest::newRow("html getippt") << QStringList{"/a/b.HTML", kCsvFilter} << "/a/b.HTML" << 1;
        QTest::newRow("filter html") << QStringList{"/a/b", kHtmlFilter} << "/a/b.html" << 1;
        // An unknown extension is kept and the filter's extension is appended to it.
        QTest::newRow("fremde endung") << QStringList{"/a/b.x", kCsvFilter} << "/a/b.x.csv" << 0;
        // Without a filter in the answer the first filter, CSV, applies.
        QTest::newRow("nur pfad") << QStringList{"/a/b"} << "/a/b.csv" << 0;
        // An empty path means the dialog was cancelled: empty target, format 0.
        QTest::newRow("abgebrochen") << QStringList{""} << "" << 0;
    }
    void speicherziel()
    {
        QFETCH(QStringList, antwort);
        QFETCH(QString, ziel);
        QFETCH(int, format);
        Dialoge::setzeNächsteAntwort(antwort);
        // The filters are passed CSV first, then HTML, which sets both the fallback format and the
        // numbering of format.
        const Dialoge::Speicherziel z =
            Dialoge::dateiSpeichernAls(nullptr, QStringLiteral("Test"), QStringLiteral("/a/b"), {kCsvFilter, kHtmlFilter});
        QCOMPARE(z.pfad, ziel);
        QCOMPARE(z.format, format);
    }
};

VENDREL_TEST_MAIN(TestErgebnisbuch)
#include "tst_ergebnisbuch.moc"
