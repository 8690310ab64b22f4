// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/installation.h"
#include "cards/schiesskartenfrm.h"
#include "cards/startliste.h"
#include "core/datenbank.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QPushButton>

namespace {
// Runs a program and waits up to 60 seconds for it. If it fails to start, times out or exits
// non-zero, it returns a bracketed marker carrying stderr instead of the output. A comparison
// against that text then fails and shows why.
QString lauf(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 gescheitert: %2>").arg(programm, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QJsonArray csvGelesen(const QString& pfad)
{
    // Python's csv module reads the file independently of the exporter, with ';' as the delimiter.
    // The utf-8-sig encoding drops a leading byte-order mark, and the quoted name of archer 3 must
    // come back as one field.
    const QString skript = QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n");
    // If the script fails, the marker text is not JSON, so array() is empty and the size check in
    // the caller fails.
    return QJsonDocument::fromJson(lauf(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), skript, pfad}).toUtf8()).array();
}

// Ten archers on a course of 5 targets, two days: archers 1 and 6 come on day 1 only,
// archer 2 has no group, archer 3 has a name that needs quoting.
QString turnier(const QString& name, int parcours)
{
    Testdaten::Turnier kopf;
    kopf.zieleP1 = 5;
    kopf.dauer = 2;
    kopf.parcours = parcours;
    const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(name) + QStringLiteral("/turnier.tm4"), kopf, 10);
    Datenbank db(pfad);
    if (!db.öffnen({QStringLiteral("Schütze")}))
        qFatal("kein Turnier");
    // Drops archers 1 and 6 from day 2, so day 2 has 10 - 2 = 8 archers before the group filter.
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"AnwTage\" = 1 WHERE \"ID\" IN (1, 6)"));
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = 0 WHERE \"ID\" = 2"));
    // Bound as a parameter so the quotes and the semicolon reach the database unchanged.
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Name\" = ? WHERE \"ID\" = 3"), {QStringLiteral("Öz; \"Ali\"")});
    // Only the two-course variant moves archer 4, so the one-course test keeps the default groups.
    if (parcours == 2)
        db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = 7, \"Parcours\" = 2 WHERE \"ID\" = 4"));
    return pfad;
}
} // namespace

class TestStartliste : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Clears queued dialog answers after every test, so an answer left unused by a failed test
    // cannot be consumed by the next one.
    void cleanup() { Dialoge::verwerfeAntworten(); }

    // The day's archers with a group in course, group and name order; with two courses the
    // course name comes with the group.
    void zeilen()
    {
        Kartentexte::Parcoursnamen p{2, 5, QStringLiteral("Gelb"), QStringLiteral("Rot")};
        Datenbank db(turnier(QStringLiteral("zeilen"), 2));
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        // Day 2 starts with 8 archers; archer 2 has no group and is dropped, leaving the 7 names
        // below.
        const QVector<Startlistenzeile> tag2 = startliste(db, 2, p);
        QStringList namen, gruppen;
        for (const Startlistenzeile& z : tag2) {
            namen << z.name;
            gruppen << z.gruppenText + QLatin1Char('|') + z.parcours;
        }
        // Groups 1..10 over both courses; archer 4 moved to group 7 on course 2.
        QCOMPARE(namen, QStringList({"Öz; \"Ali\"", "Schütze 0005", "Schütze 0004", "Schütze 0007", "Schütze 0008", "Schütze 0009",
                                     "Schütze 0010"}));
        QCOMPARE(gruppen.first(), QStringLiteral("Gelb / Scheibe 3|Gelb"));
        // Archer 4 is third and shows the group and course set in turnier(), named through the
        // course names given above.
        QCOMPARE(gruppen[2], QStringLiteral("Rot / Scheibe 7|Rot"));
        QCOMPARE(gruppen.last(), QStringLiteral("Rot / Scheibe 10|Rot"));
        // Day 1 keeps archers 1 and 6 but still drops archer 2, so 10 - 1 = 9.
        QCOMPARE(startliste(db, 1, p).size(), 9);
        QVERIFY(tag2.first().klasse.size() > 0 && tag2.first().bogen.size() > 0 && tag2.first().verein.size() > 0);
    }

    // From the score-card window: the chosen day as CSV (read back by Python) and as PDF.
    void ausDemFenster()
    {
        TMainFRM main;
        installiereSchiesskarten(main);
        main.resize(1366, 768);
        main.show();
        QVERIFY(main.öffneTurnierDatei(turnier(QStringLiteral("fenster"), 1)));
        // Buttons are enabled explicitly so the score-card button can be clicked right after the
        // file is opened.
        main.EnableButtons();
        main.knopf(QStringLiteral("BT_SchiessKarten"))->click();
        auto* f = dynamic_cast<TSchießkartenFRM*>(main.findChild<QWidget*>(QStringLiteral("SchiessKartenFRM")));
        QVERIFY(f);
        // The window opens asynchronously; QTRY polls until it reports itself active.
        QTRY_VERIFY(f->fensterAktiv());
        f->Tag->setCurrentIndex(1);
        // Index 1 is day 2, and TagChange is called directly so the window uses that day before
        // exporting.
        f->TagChange();
        QCOMPARE(f->Startliste->text(), QStringLiteral("Startliste exportieren..."));
        Testumgebung::bildschirmfoto(&main, QStringLiteral("schiesskarten-startliste"));

        const QString ordner = Testumgebung::neuerOrdner(QStringLiteral("ausgabe"));
        // The queued path is returned by the next file dialog instead of asking the user.
        Dialoge::setzeNächsteAntwort(QString(ordner + QStringLiteral("/start.csv")));
        f->Startliste->click();
        const QJsonArray csv = csvGelesen(ordner + QStringLiteral("/start.csv"));
        // Header plus the 7 archers of day 2.
        QCOMPARE(csv.size(), 1 + 7);
        QCOMPARE(csv[0].toVariant().toStringList(), QStringList({"Gruppe", "Parcours", "Name", "Verein", "Klasse", "Bogen"}));
        const QStringList zwei = csv[2].toVariant().toStringList();
        // Row 1 is archer 7 in group 2, so row 2 is archer 3 in group 3. With one course the
        // course column is empty.
        QCOMPARE(zwei.mid(0, 3), QStringList({"3", "", "Öz; \"Ali\""}));

        // No extension typed: the chosen filter decides.
        Dialoge::setzeNächsteAntwort(QStringList{ordner + QStringLiteral("/start"), QStringLiteral("PDF-Datei (*.pdf)")});
        f->Startliste->click();
        const QString pdf = ordner + QStringLiteral("/start.pdf");
        // -layout keeps the columns on one line, which the group-and-name regex below relies on;
        // '-' sends the text to stdout.
        const QString text = lauf(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Startliste Testturnier")) && text.contains(QStringLiteral("Tag: 2")) &&
                     text.contains(QStringLiteral("7 Schützen")) && text.contains(QStringLiteral("Seite 1 von 1")),
                 qPrintable(text));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Gruppe\\s+3\\s+Öz; \"Ali\"\\s+\\S"))));
        QStringList gefunden;
        static const QRegularExpression re(QStringLiteral("(Gruppe\\s+\\d+|Schütze \\d{4}|Öz)"));
        // Matching starts at the header word "Bogen", so only the table body is scanned; each
        // group heading appears once, before its archers.
        for (auto it = re.globalMatch(text.mid(text.indexOf(QStringLiteral("Bogen")))); it.hasNext();)
            gefunden << it.next().captured(1).simplified();
        QCOMPARE(gefunden, QStringList({"Gruppe 2", "Schütze 0007", "Gruppe 3", "Öz", "Schütze 0008", "Gruppe 4", "Schütze 0004",
                                        "Schütze 0009", "Gruppe 5", "Schütze 0005", "Schütze 0010"}));
        // Renders the PDF as a PNG for inspection; the result is not checked.
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-singlefile"), pdf,
                           qEnvironmentVariable("VENDREL_SCREENSHOT_DIR", Testumgebung::ordner()) + QStringLiteral("/startliste")});

        // A folder that does not exist: a German message, nothing passed off as written.
        Dialoge::leereProtokoll();
        Dialoge::setzeNächsteAntwort(QString(ordner + QStringLiteral("/fehlt/start.csv")));
        f->Startliste->click();
        // After the log is cleared, two dialogs are recorded, and the last one is the error about
        // the file.
        QCOMPARE(Dialoge::gezeigt().size(), 2);
        QVERIFY(Dialoge::gezeigt().last().text.startsWith(QStringLiteral("Die Datei \"")));
        main.SchließeAlleModulfenster();
    }
};

VENDREL_TEST_MAIN(TestStartliste)
#include "tst_startliste.moc"
