// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/druckenfrm.h"
#include "cards/installation.h"
#include "cards/kartentexte.h"
#include "cards/schiesskartenfrm.h"
#include "cards/tageswechsel.h"
#include "cards/uebersichtfrm.h"
#include "core/cursor.h"
#include "core/datenbank.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"
#include "web/zugang.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <memory>

namespace {
// Runs an external tool and returns its standard output as UTF-8; error output is not read. If the
// tool has not ended after 60 s, or cannot start, waitForFinished fails and qFatal stops the whole
// test run.
QString lauf(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(60000))
        qFatal("%s hängt", qPrintable(programm));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// -layout keeps the columns of the page, so the two card halves stay on one text line. Page 0
// means the whole file, and "-" sends the text to standard output.
QString pdfText(const QString& pdf, int seite = 0)
{
    QStringList a{QStringLiteral("-layout")};
    if (seite > 0)
        a << QStringLiteral("-f") << QString::number(seite) << QStringLiteral("-l") << QString::number(seite);
    return lauf(QStringLiteral("pdftotext"), a << pdf << QStringLiteral("-"));
}

// MultilineOption makes ^ and $ match each line of the pdfinfo output, so "Pages:      3" gives
// "3". A field that is absent gives an empty string, and pdfSeiten then returns 0.
QString pdfInfo(const QString& pdf, const QString& feld)
{
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(feld), QRegularExpression::MultilineOption);
    return re.match(lauf(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

int pdfSeiten(const QString& pdf)
{
    return pdfInfo(pdf, QStringLiteral("Pages")).toInt();
}

// Page of a PDF as PNG.
QString pdfBild(const QString& pdf, int seite, const QString& ziel, int dpi = 300)
{
    // -singlefile writes the page to ziel.png without a page-number suffix, which is why the
    // function returns that name.
    lauf(QStringLiteral("pdftoppm"),
         {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
          QString::number(seite), QStringLiteral("-l"), QString::number(seite), pdf, ziel});
    return ziel + QStringLiteral(".png");
}

QStringList barcodes(const QString& png)
{
    // -q and --raw make zbarimg print only the decoded data, one code per line; an image without a
    // code gives an empty list.
    return lauf(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The barcodes of the left and the right half of a card page, read at 600 dpi.
QStringList kartenBarcodes(const QString& pdf, int seite, const QString& ziel)
{
    // At 600 dpi an A5 landscape page of 595×420 pt is about 4958×3500 px. Each half is cut 2480
    // px wide from x 0 or 2480, taking the 496 px strip below y 3000 that holds the barcode.
    // Several codes in one strip are joined with "|", and a strip with none gives an empty string.
    QStringList gelesen;
    for (int hälfte = 0; hälfte < 2; ++hälfte) {
        const QString datei = ziel + QString::number(hälfte);
        lauf(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
              QString::number(seite), QStringLiteral("-l"), QString::number(seite), QStringLiteral("-x"), QString::number(hälfte * 2480),
              QStringLiteral("-y"), QStringLiteral("3000"), QStringLiteral("-W"), QStringLiteral("2480"), QStringLiteral("-H"),
              QStringLiteral("496"), pdf, datei});
        gelesen << barcodes(datei + QStringLiteral(".png")).join(QLatin1Char('|'));
    }
    return gelesen;
}

// A word of the PDF with its box in mm.
struct Wort
{
    QString text;
    QRectF mm;
};
QList<Wort> pdfWörter(const QString& pdf, int seite)
{
    // -bbox writes each word with its box in points; 25.4/72 turns points into mm, so a 72-pt box
    // is 25.4 mm. The pattern expects the four coordinates in this order, and the word text keeps
    // any entity escaping that pdftotext wrote.
    const QString html = lauf(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(seite),
                                                            QStringLiteral("-l"), QString::number(seite), pdf, QStringLiteral("-")});
    static const QRegularExpression re(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Wort> wörter;
    const double mm = 25.4 / 72;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const double x0 = m.captured(1).toDouble() * mm, y0 = m.captured(2).toDouble() * mm;
        wörter << Wort{m.captured(5), QRectF(x0, y0, m.captured(3).toDouble() * mm - x0, m.captured(4).toDouble() * mm - y0)};
    }
    return wörter;
}

QString bildOrdner()
{
    // The environment variable chooses the image folder; without it the images go under the test
    // folder, and mkpath creates the folder if needed.
    QString ordner = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (ordner.isEmpty())
        ordner = Testumgebung::ordner() + QStringLiteral("/screenshots");
    QDir().mkpath(ordner);
    return ordner;
}

void sql(const QString& pfad, const QString& anweisung, const QVariantList& werte = {})
{
    // The file is opened through the program's own database class with the table "Schütze" before
    // the statement runs, so tests can change rows before the window reads them.
    Datenbank db(pfad);
    QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
    db.ausführen(anweisung, werte);
}
} // namespace

class TestSchiesskarten : public QObject
{
    Q_OBJECT
private:
    // m_main owns the main window, and m_f points to a child of it, so the two are always cleared
    // together.
    std::unique_ptr<TMainFRM> m_main;
    TSchießkartenFRM* m_f = nullptr;
    QString m_ordner;
    // m_nr numbers the folders t1, t2, … so each new file within a run lands in a folder of its
    // own.
    int m_nr = 0;

    QString neueDatei(const Testdaten::Turnier& kopf, int schützen)
    {
        m_ordner = Testumgebung::neuerOrdner(QStringLiteral("t%1").arg(++m_nr));
        return Testdaten::turnier(m_ordner + QStringLiteral("/turnier.tm4"), kopf, schützen);
    }

    // Opens the file in a fresh main window and the score-card window through its button.
    TSchießkartenFRM& öffne(const QString& pfad)
    {
        // m_f is cleared before the main window is destroyed, because the score-card window it
        // points to goes down with that window.
        m_f = nullptr;
        m_main.reset();
        m_main = std::make_unique<TMainFRM>();
        installiereSchiesskarten(*m_main);
        m_main->resize(1280, 900);
        m_main->show(); // the program starts before a tournament is opened
        QString fehler;
        // Without an opened file none of the later steps means anything, so a failure ends the run
        // here with the reason.
        if (!m_main->öffneTurnierDatei(pfad, &fehler))
            qFatal("nicht geöffnet: %s", qPrintable(fehler));
        m_main->EnableButtons();
        m_main->knopf(QStringLiteral("BT_SchiessKarten"))->click();
        m_f = dynamic_cast<TSchießkartenFRM*>(m_main->findChild<QWidget*>(QStringLiteral("SchiessKartenFRM")));
        if (!m_f)
            qFatal("kein Schießkartenfenster");
        // qWait(0) lets queued events run before the wait for the window begins.
        QTest::qWait(0);
        if (!QTest::qWaitFor([this] { return m_f->fensterAktiv(); }, Testumgebung::WarteMs))
            qFatal("Fenster nicht aktiv");
        // Zeroing the after-print wait keeps each print call short; druckAbbrechen sets it again
        // to test the wait.
        m_f->nachlaufMs = 0;
        return *m_f;
    }

    QString druckePdf(const QString& name)
    {
        const QString pfad = m_ordner + QLatin1Char('/') + name + QStringLiteral(".pdf");
        // DruckerChange is called directly after the printer is chosen by index, and wähleGruppe
        // and the day switches do the same with their handlers.
        m_f->Drucker->setCurrentIndex(m_f->Drucker->findText(QStringLiteral("PDF-Datei")));
        m_f->DruckerChange();
        // The queued answer is the file name the print run asks for, so the PDF lands at the
        // returned path.
        Dialoge::setzeNächsteAntwort(pfad);
        m_f->Drucken->click();
        return pfad;
    }

    void wähleGruppe(int gruppe)
    {
        // findText looks the group up by its number; a group that is not listed gives index -1,
        // which leaves no entry selected.
        m_f->Gruppen->setCurrentIndex(m_f->Gruppen->findText(QString::number(gruppe)));
        m_f->GruppenChange();
    }

    // Target numbers of the left and right half in row order, with the rows' tops in mm.
    struct Hälfte
    {
        // oben holds the centre height of each number box, not its top, and höhe is the height of
        // the last number found.
        QList<int> ziele;
        QList<double> oben;
        double höhe = 0;
    };
    // A word counts as a target number when it parses as an integer and lies in a 10.1 mm wide
    // column just right of nrLinks, between 26 and 132.5 mm from the top. The left numbers start
    // after 4.5 mm and the right ones after 107 mm. Sorting by top gives row order.
    static Hälfte hälfte(const QList<Wort>& wörter, double nrLinks)
    {
        Hälfte h;
        QList<Wort> nummern;
        for (const Wort& w : wörter) {
            bool zahl = false;
            w.text.toInt(&zahl);
            if (zahl && w.mm.left() > nrLinks && w.mm.right() < nrLinks + 10.1 && w.mm.top() > 26 && w.mm.bottom() < 132.5)
                nummern << w;
        }
        std::sort(nummern.begin(), nummern.end(), [](const Wort& a, const Wort& b) { return a.mm.top() < b.mm.top(); });
        for (const Wort& w : nummern) {
            h.ziele << w.text.toInt();
            h.oben << w.mm.center().y();
            h.höhe = w.mm.height();
        }
        return h;
    }

private Q_SLOTS:
    // Runs after each test: answers left in the queue are thrown away so they cannot reach the
    // next test's dialogs, and the window is freed.
    void cleanup()
    {
        Dialoge::verwerfeAntworten();
        m_f = nullptr;
        m_main.reset();
    }

    void zeilenAusPdf_data()
    {
        QTest::addColumn<int>("ziele");
        QTest::addColumn<int>("gruppe");
        QTest::addColumn<QList<int>>("links");
        QTest::addColumn<QList<int>>("rechts");
        QTest::addColumn<double>("zeile");
        // zeile is the expected row height in mm: 35.2 for five targets and 7.543 for 28.
        QTest::newRow("5 Ziele, Gruppe 3") << 5 << 3 << QList<int>{3, 4, 5} << QList<int>{1, 2} << 35.2;
        QList<int> l, r;
        for (int i = 0; i < 14; ++i) {
            // For group 3 of 28, the left half runs 3…16 and the right half (i+16)%28+1 runs 17…28
            // and then 1, 2; for example, i = 12 gives 28%28+1 = 1.
            l << (i + 2) % 28 + 1;
            r << (i + 16) % 28 + 1;
        }
        QTest::newRow("28 Ziele, Gruppe 3") << 28 << 3 << l << r << 7.543;
    }
    void zeilenAusPdf()
    {
        QFETCH(int, ziele);
        QFETCH(int, gruppe);
        QFETCH(QList<int>, links);
        QFETCH(QList<int>, rechts);
        QFETCH(double, zeile);
        Testdaten::Turnier kopf;
        kopf.zieleP1 = ziele;
        // As many archers as targets are created, so group 3 holds exactly one archer, as the
        // radio button's "(1)" shows.
        auto& f = öffne(neueDatei(kopf, ziele));
        wähleGruppe(gruppe);
        QCOMPARE(f.RB3->text(), QStringLiteral("Gruppe:               (1)"));
        const QString pdf = druckePdf(QStringLiteral("karte"));
        QCOMPARE(pdfSeiten(pdf), 1);
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Gruppe %1").arg(gruppe));
        // 595×420 pt is A5 in landscape, one card per page.
        QVERIFY(pdfInfo(pdf, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 420 pts"))); // A5 landscape

        const QList<Wort> wörter = pdfWörter(pdf, 1);
        const Hälfte l = hälfte(wörter, 4.5);
        const Hälfte r = hälfte(wörter, 107.0);
        QCOMPARE(l.ziele, links);
        QCOMPARE(r.ziele, rechts);
        // Rows start 5 mm below the band (21.4 + 5) and are exactly one row height apart.
        QVERIFY2(qAbs(l.oben.first() - (26.4 + zeile / 2)) < 0.6, qPrintable(QString::number(l.oben.first())));
        for (int i = 1; i < l.oben.size(); ++i)
            QVERIFY2(qAbs(l.oben[i] - l.oben[i - 1] - zeile) < 0.05, qPrintable(QString::number(l.oben[i] - l.oben[i - 1])));
        // The font follows the row height: 25 pt for tall rows, 15 pt for 7.543 mm.
        const double punkte = zeile > 10.1 ? 25 : 15;
        QVERIFY2(qAbs(l.höhe / (punkte * 25.4 / 72) - 1.0) < 0.25, qPrintable(QString::number(l.höhe)));

        // The same rows in the layout text: "3  Ziel 3 ... 1  Ziel 1" on one line.
        const QString text = pdfText(pdf);
        // For 28 targets and group 3, this looks for "3  Ziel 3" and "17  Ziel 17" on one text
        // line.
        const QRegularExpression erste(QStringLiteral("\\b%1\\s+Ziel %1\\s+.*\\b%2\\s+Ziel %2\\b").arg(links.first()).arg(rechts.first()));
        QVERIFY2(erste.match(text).hasMatch(), qPrintable(text));
        // Archer n of the fixture has group n, so the card of group 3 carries "Schütze 0003".
        QVERIFY(text.contains(QStringLiteral("Schütze 000%1").arg(gruppe)));
        QVERIFY(text.contains(QStringLiteral("Übertrag:")));
        QVERIFY(text.contains(QStringLiteral("Gesamtpunkte:")));
        QVERIFY(text.contains(Kartentexte::wochentag(QDate::currentDate())));
        QVERIFY(text.contains(QStringLiteral("Testturnier")));
        // Only the 28-target run writes the window screenshot and the page image.
        if (ziele == 28) {
            Testumgebung::bildschirmfoto(m_main.get(), QStringLiteral("schiesskarten_fenster"));
            pdfBild(pdf, 1, bildOrdner() + QStringLiteral("/schiesskarte_gedruckt"));
        }
    }

    void gruppentexte_data()
    {
        QTest::addColumn<int>("parcours");
        QTest::addColumn<int>("schütze"); // archer n of the fixture has group n
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Kurs 2") << 2 << 31 << "Rot (Scheibe: 31)";
        QTest::newRow("Kurs 1") << 2 << 5 << "Gelb (Scheibe: 5)";
        QTest::newRow("ein Kurs") << 1 << 5 << "Gruppe: 5";
    }
    void gruppentexte()
    {
        QFETCH(int, parcours);
        QFETCH(int, schütze);
        QFETCH(QString, erwartet);
        Testdaten::Turnier kopf;
        // The day count is set equal to the course count; one course with one day must give the
        // plain "Gruppe:" text.
        kopf.dauer = parcours;
        kopf.parcours = parcours;
        auto& f = öffne(neueDatei(kopf, 31));
        wähleGruppe(schütze);
        const QString text = pdfText(druckePdf(QStringLiteral("gruppe")));
        QVERIFY2(text.contains(erwartet), qPrintable(text));
        // The archer number is padded to two digits after "00", so 5 gives "Schütze 0005" and 31
        // gives "Schütze 0031".
        QVERIFY(text.contains(QStringLiteral("Schütze 00%1").arg(schütze, 2, 10, QLatin1Char('0'))));
        // After a print run the copies field shows 1.
        QCOMPARE(f.Exemplare->value(), 1);
    }

    void ohneGruppeUndOhneNamen()
    {
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 5;
        const QString pfad = neueDatei(kopf, 3);
        // Archer 3 loses both its group and its day-1 group, so it belongs to no group at all.
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = NULL, \"GruppeTag1\" = NULL WHERE \"ID\" = 3"));
        auto& f = öffne(pfad);
        // "Alle": the archer without a group gets a card without group text.
        f.RB5->click();
        QCOMPARE(f.RB5->text(), QStringLiteral("Alle (3)"));
        QString pdf = druckePdf(QStringLiteral("alle"));
        // One page per archer, whether grouped or not.
        QCOMPARE(pdfSeiten(pdf), 3);
        bool ohneGruppe = false;
        for (int s = 1; s <= 3; ++s) {
            const QString t = pdfText(pdf, s);
            if (t.contains(QStringLiteral("Schütze 0003"))) {
                ohneGruppe = true;
                QVERIFY2(!t.contains(QStringLiteral("Gruppe:")), qPrintable(t));
            } else {
                QVERIFY(t.contains(QStringLiteral("Gruppe:")));
            }
        }
        QVERIFY(ohneGruppe);

        // "Ohne Namen:": no names, no group text, no barcode.
        f.RB1->click();
        // "Alle Gruppen" counts only the two grouped archers, so the run prints two pages.
        QCOMPARE(f.RB1->text(), QStringLiteral("Alle Gruppen (2)"));
        // Ticked by state, as an assistive tool does it without a click: the reaction still runs.
        const QImage mitNamen = f.Preview->grab().toImage();
        f.NoName->setChecked(true);
        QVERIFY(m_main->zustand.OhneNamen);
        const QImage ohneNamen = f.Preview->grab().toImage();
        // The preview must look different once the box is ticked, which shows that the change by
        // state alone reached the card.
        QVERIFY(ohneNamen != mitNamen);
        pdf = druckePdf(QStringLiteral("ohneNamen"));
        QCOMPARE(pdfSeiten(pdf), 2);
        const QString t = pdfText(pdf);
        QVERIFY2(!t.contains(QStringLiteral("Schütze 000")) && !t.contains(QStringLiteral("Gruppe:")), qPrintable(t));
        QVERIFY(t.contains(QStringLiteral("Ziel 1")));
        // Neither half holds a barcode when names are left out.
        QCOMPARE(kartenBarcodes(pdf, 1, m_ordner + QStringLiteral("/ohne")), QStringList({QString(), QString()}));
        f.NoName->setChecked(false);
        QVERIFY(!m_main->zustand.OhneNamen);
        // Unticking brings the named card back, so the preview no longer equals the one without
        // names.
        QVERIFY(f.Preview->grab().toImage() != ohneNamen);
    }

    void barcodeLesbar()
    {
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 5;
        const QString pfad = neueDatei(kopf, 12);
        // Two archers of the same name in the same group: each card carries its own ID.
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Name\" = 'Gleich', \"Gruppe\" = 2, \"GruppeTag1\" = 2 WHERE \"ID\" IN (2, 12)"));
        // Raising the table's sequence to 4700 gives the next inserted row the ID 4701, so the
        // barcode must hold a four-digit ID.
        sql(pfad, QStringLiteral("UPDATE sqlite_sequence SET seq = 4700 WHERE name = 'Schütze'"));
        sql(pfad, QStringLiteral("INSERT INTO \"Schütze\" (\"Name\",\"Gruppe\",\"GruppeTag1\",\"AnwTage\") VALUES ('Hoch', 4, 4, 1)"));
        auto& f = öffne(pfad);

        // The card drawn straight into an image.
        f.RB5->click();
        QVERIFY(f.Schütze().finde(QStringLiteral("Name"), QStringLiteral("Hoch")));
        QCOMPARE(f.report().NameLinks, QStringLiteral("Hoch"));
        // 600 dpi, the resolution of the printers at the desk.
        QImage bild(4961, 3496, QImage::Format_RGB32);
        // 23622 dots per metre is 600 dpi (600 / 0.0254), matching the 4961×3496 px page.
        bild.setDotsPerMeterX(23622);
        bild.setDotsPerMeterY(23622);
        bild.fill(Qt::white);
        {
            QPainter p(&bild);
            f.report().zeichne(p);
        }
        QVERIFY(bild.save(bildOrdner() + QStringLiteral("/karte_als_bild.png")));
        // Each half's barcode on its own.
        for (int hälfte = 0; hälfte < 2; ++hälfte) {
            const QString png = bildOrdner() + QStringLiteral("/barcode%1.png").arg(hälfte);
            // The same strips that kartenBarcodes cuts from a PDF are cut from the drawn image, so
            // both ways of making the card are read the same way.
            QVERIFY(bild.copy(hälfte * 2480, 3000, 2480, 496).save(png));
            QVERIFY2(barcodes(png) == QStringList({QStringLiteral("$4701")}), qPrintable(png));
        }

        // Printed: group 2 holds both "Gleich", one card each with its own barcode.
        wähleGruppe(2);
        const QString pdf = druckePdf(QStringLiteral("gleich"));
        // Group 2 holds three archers here, and the expected set shows archer 7 among them.
        QCOMPARE(pdfSeiten(pdf), 3);
        QSet<QString> gelesen;
        for (int s = 1; s <= 3; ++s) {
            const QStringList b = kartenBarcodes(pdf, s, m_ordner + QStringLiteral("/s%1_").arg(s));
            // Both halves of a card carry the same code; collecting them into a set and getting
            // three distinct values shows that each card has its own ID.
            QCOMPARE(b[0], b[1]);
            gelesen << b[0];
        }
        QCOMPARE(gelesen, QSet<QString>({QStringLiteral("$2"), QStringLiteral("$7"), QStringLiteral("$12")}));
    }

    void clubZweiRunden()
    {
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 5;
        // qvx switches the file into a mode the main window reports as QVXEinTag, in which the day
        // cannot be chosen.
        kopf.qvx = true;
        const QString pfad = neueDatei(kopf, 5);
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Name\" = '', \"Bogen\" = '' WHERE \"ID\" = 4"));
        auto& f = öffne(pfad);
        QVERIFY(m_main->zustand.QVXEinTag);
        QVERIFY(!f.Tag->isEnabled());
        wähleGruppe(2);
        const QString pdf = druckePdf(QStringLiteral("club"));
        const QList<Wort> wörter = pdfWörter(pdf, 1);
        // Both halves list the course in the same rotated order; on the printed card the second
        // round is not numbered on from the first.
        QCOMPARE(hälfte(wörter, 4.5).ziele, QList<int>({2, 3, 4, 5, 1}));
        QCOMPARE(hälfte(wörter, 107.0).ziele, QList<int>({2, 3, 4, 5, 1}));
        const QString text = pdfText(pdf);
        // The bow class follows the name in brackets.
        QVERIFY2(text.contains(QStringLiteral("Schütze 0002 (Langbogen)")), qPrintable(text));
        QCOMPARE(kartenBarcodes(pdf, 1, m_ordner + QStringLiteral("/club")), QStringList({QStringLiteral("$2"), QStringLiteral("$2")}));
        pdfBild(pdf, 1, bildOrdner() + QStringLiteral("/zwei_runden"));
        QVERIFY(text.contains(QStringLiteral("Ziel 2")));
        // Neither name nor bow class: no name, no barcode.
        wähleGruppe(4);
        const QString leer = druckePdf(QStringLiteral("clubLeer"));
        // An archer with neither name nor bow leaves no empty "()" on the card.
        QVERIFY(!pdfText(leer).contains(QStringLiteral("()")));
        QCOMPARE(kartenBarcodes(leer, 1, m_ordner + QStringLiteral("/leer")), QStringList({QString(), QString()}));
    }

    void keinSchuetzeMitGruppe()
    {
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 5;
        kopf.dauer = 2;
        const QString pfad = neueDatei(kopf, 4);
        // Every archer gets group 0, which counts as no group on either day.
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = 0, \"GruppeTag1\" = 0"));
        auto& f = öffne(pfad);
        for (QWidget* w : std::initializer_list<QWidget*>{f.RB1, f.RB2, f.RB3, f.RB4, f.RB5, f.Gruppen, f.Tag, f.PrintÜbersicht, f.NoName})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // With no grouped archer, the window falls back to the current card without names; the
        // print button stays usable for a blank card.
        QVERIFY(f.RB2->isChecked());
        QVERIFY(f.NoName->isChecked());
        QVERIFY(f.Drucken->isEnabled());
        const QString pdf = druckePdf(QStringLiteral("blanko"));
        QCOMPARE(pdfSeiten(pdf), 1);
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Ohne Name"));
        pdfBild(pdf, 1, bildOrdner() + QStringLiteral("/blanko"));
        const QList<Wort> wörter = pdfWörter(pdf, 1);
        // The blank card is not rotated: targets 1–3 go on the left and 4–5 on the right.
        QCOMPARE(hälfte(wörter, 4.5).ziele, QList<int>({1, 2, 3}));
        QCOMPARE(hälfte(wörter, 107.0).ziele, QList<int>({4, 5}));
        QVERIFY(!pdfText(pdf).contains(QStringLiteral("Schütze")));
        QCOMPARE(f.report().titel, QStringLiteral("Schießkarten"));
    }

    void aktuelleSeiteDreiMal()
    {
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 5;
        auto& f = öffne(neueDatei(kopf, 5));
        // Ticking "no names" lets the preview page through every card, one per archer, so the page
        // spinner goes up to 5.
        f.NoName->click();
        QVERIFY(f.VorschauSeite->isEnabled());
        QCOMPARE(f.VorschauSeite->maximum(), 5);
        f.VorschauSeiteClick();
        f.VorschauSeite->setValue(4);
        // Page 4 shows archer 4's card, and the name appears on it even though no-names is ticked.
        QCOMPARE(f.report().NameLinks, QStringLiteral("Schütze 0004"));
        f.RB2->click();
        f.Exemplare->setValue(3);
        const QString pdf = druckePdf(QStringLiteral("kopien"));
        // Three copies of the current card give three pages, each with the same archer.
        QCOMPARE(pdfSeiten(pdf), 3);
        for (int s = 1; s <= 3; ++s)
            QVERIFY(pdfText(pdf, s).contains(QStringLiteral("Schütze 0004")));
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Schütze 0004"));
        QCOMPARE(f.Exemplare->value(), 1);
        QVERIFY(m_main->zustand.OhneNamen); // the box is still ticked
    }

    // After printing the shown card (always with the name), the preview goes back to the
    // card without name while "Ohne Namen:" stays ticked.
    void aktuelleSeiteVorschauOhneNamen()
    {
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 5;
        kopf.dauer = 2;
        auto& f = öffne(neueDatei(kopf, 4));
        f.NoName->click();
        f.RB2->click();
        // Day 2 is the second entry, and the handler is called directly after the index is set.
        f.Tag->setCurrentIndex(1);
        f.TagChange();
        const QImage ohneNamen = f.Preview->grab().toImage();
        const QString pdf = druckePdf(QStringLiteral("vorschau"));
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Schütze 000")));
        QVERIFY(m_main->zustand.OhneNamen);
        // The preview after printing must equal the one without names taken before the print.
        QVERIFY(f.Preview->grab().toImage() == ohneNamen);
    }

    void tageswechsel()
    {
        Testdaten::Turnier kopf;
        kopf.dauer = 2;
        kopf.parcours = 2;
        const QString pfad = neueDatei(kopf, 31);
        // An archer without group and one whose group was set apart from GruppeTag1 stay put.
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = NULL, \"GruppeTag1\" = NULL WHERE \"ID\" = 7"));
        // Archer 8 has a group but no day-1 group; its group must survive the day switch.
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = 9, \"GruppeTag1\" = NULL WHERE \"ID\" = 8"));
        auto& f = öffne(pfad);
        auto gruppen = [&] {
            // The lambda reads every archer in ID order and maps its ID to the pair of group and
            // course as stored right now.
            Cursor c(*m_main->DBTurnier(), QStringLiteral("Schütze"));
            c.setzeIndex(QStringLiteral("ByID"));
            c.öffnen();
            QMap<int, QPair<int, int>> g;
            for (c.erster(); !c.eof(); c.nächster())
                g[int(c.zahl(QStringLiteral("ID")))] = {int(c.zahl(QStringLiteral("Gruppe"))), int(c.zahl(QStringLiteral("Parcours")))};
            return g;
        };
        const auto tag1 = gruppen();
        // On day 1, archer 3 shoots group 3 on course 1, and archer 31 shoots group 31 on course
        // 2.
        QCOMPARE(tag1[3], qMakePair(3, 1));
        QCOMPARE(tag1[31], qMakePair(31, 2));

        f.Tag->setCurrentIndex(1);
        f.TagChange();
        QCOMPARE(m_main->zustand.TurnierTag, 2);
        const auto tag2 = gruppen();
        // Day 2 swaps the courses by 28 targets: 3 becomes 31 on course 2, and 31 becomes 3 on
        // course 1. The expected 0 for archer 7 is its empty group as read, and archer 8 keeps 9.
        QCOMPARE(tag2[3], qMakePair(31, 2));
        QCOMPARE(tag2[31], qMakePair(3, 1));
        QCOMPARE(tag2[7].first, 0);
        QCOMPARE(tag2[8].first, 9);
        QVERIFY(f.Tag->isEnabled());

        f.TagChange(); // day 2 again: nothing moves
        QCOMPARE(gruppen(), tag2);
        // Asking wechsleTag for day 2 again, when the groups are already on day 2, returns 0.
        QCOMPARE(wechsleTag(f.Schütze(), 2, 28), 0);

        f.Tag->setCurrentIndex(0);
        f.TagChange();
        // Going back to day 1 must give exactly the day-1 groups and courses again.
        QCOMPARE(gruppen(), tag1);

        // The working day switched in the status bar: the open window shows it, the groups
        // move with it.
        auto* arbeitstag = m_main->findChild<QComboBox*>(QStringLiteral("CB_Arbeitstag"));
        QVERIFY(arbeitstag && arbeitstag->isVisible());
        QCOMPARE(arbeitstag->currentIndex(), 0);
        arbeitstag->setCurrentIndex(1);
        // Setting the index from code does not emit activated, so the signal is sent by hand, as a
        // user's choice would send it.
        Q_EMIT arbeitstag->activated(1);
        QCOMPARE(f.Tag->currentIndex(), 1);
        QCOMPARE(gruppen(), tag2);
        // setzeArbeitstag takes the day number, so day 1 puts both combo boxes back on index 0 and
        // the groups back on day 1.
        m_main->setzeArbeitstag(1);
        QCOMPARE(arbeitstag->currentIndex(), 0);
        QCOMPARE(f.Tag->currentIndex(), 0);
        QCOMPARE(gruppen(), tag1);

        // The card of day 2 names the other course.
        f.Tag->setCurrentIndex(1);
        f.TagChange();
        // On day 2, group 31 holds archer 3, so that card must name the second course.
        wähleGruppe(31);
        const QString text = pdfText(druckePdf(QStringLiteral("tag2")));
        QVERIFY2(text.contains(QStringLiteral("Schütze 0003")) && text.contains(QStringLiteral("Rot (Scheibe: 31)")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Ziel 31")));

        // Closing the tournament on day 2 closes the window and puts the day-1 groups back.
        m_main->knopf(QStringLiteral("BT_TurnierClose"))->setEnabled(true);
        m_main->knopf(QStringLiteral("BT_TurnierClose"))->click();
        QVERIFY(!m_main->findChild<QWidget*>(QStringLiteral("SchiessKartenFRM")));
        // The window is gone, so m_f must not be used any more.
        m_f = nullptr;
        QVERIFY(m_main->öffneTurnierDatei(pfad));
        auto geschlossen = tag1;
        geschlossen[8].first = 0; // closing copies the (empty) GruppeTag1 of archer 8 as well
        QCOMPARE(gruppen(), geschlossen);
    }

    // Without the score-card window the working day's switch moves the groups all the same.
    void arbeitstagOhneKartenfenster()
    {
        Testdaten::Turnier kopf;
        kopf.dauer = 2;
        kopf.parcours = 2;
        const QString pfad = neueDatei(kopf, 31);
        // The main window is built directly, neither shown nor given the score-card window, so
        // only the main window's own day switch can move the groups.
        m_main = std::make_unique<TMainFRM>();
        installiereSchiesskarten(*m_main);
        QVERIFY(m_main->öffneTurnierDatei(pfad));
        const auto gruppe = [&](int id) {
            Cursor c(*m_main->DBTurnier(), QStringLiteral("Schütze"));
            c.öffnen();
            // -1 marks an ID that was not found, so a missing archer cannot pass for group 0.
            return c.finde(QStringLiteral("ID"), id) ? int(c.zahl(QStringLiteral("Gruppe"))) : -1;
        };
        QCOMPARE(gruppe(3), 3);
        m_main->setzeArbeitstag(2);
        QCOMPARE(gruppe(3), 31);
        QCOMPARE(gruppe(31), 3);
        m_main->setzeArbeitstag(1);
        QCOMPARE(gruppe(3), 3);
    }
    void neuHinzugefuegte()
    {
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 5;
        const QString pfad = neueDatei(kopf, 5);
        // With no archer marked new, the "new" choice is disabled; clicking it leaves "all groups"
        // selected, and all five archers stay listed.
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Neu\" = 0"));
        auto& f = öffne(pfad);
        f.RB4->click();
        QVERIFY(!f.RB4->isEnabled());
        QVERIFY(f.RB1->isChecked());
        QCOMPARE(f.Schütze().anzahl(), 5);

        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Neu\" = 1 WHERE \"ID\" IN (2, 4)"));
        // öffne replaces the main window, so the first window reference is no longer valid and
        // only g is used from here.
        auto& g = öffne(pfad);
        g.RB4->click();
        QVERIFY(g.RB4->isChecked());
        QCOMPARE(g.RB4->text(), QStringLiteral("Neu hinzugefügte (2)"));
        // With the new archers selected, paging through the preview is disabled.
        QVERIFY(!g.VorschauSeite->isEnabled());
        const QString pdf = druckePdf(QStringLiteral("neu"));
        QCOMPARE(pdfSeiten(pdf), 2);
    }

    void druckAbbrechen()
    {
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 20;
        auto& f = öffne(neueDatei(kopf, 20));
        // A one-second after-print wait is set, so the run is measured as lasting at least that
        // long even after it is cancelled.
        f.nachlaufMs = 1000;
        m_main->station().setzeTimer(true);
        TDruckenFRM& d = f.druckDialog();
        bool timerWährendDruck = true;
        bool panelWährendDruck = true;
        // When progress reaches 5, the state of the station timer and the two panels is recorded,
        // and a click on Cancel is queued. singleShot(0) delivers the click once control returns
        // to the event loop during the print run, not inside this slot.
        auto v = connect(d.Fortschritt, &QProgressBar::valueChanged, &d, [&](int wert) {
            if (wert == 5) {
                timerWährendDruck = m_main->station().timerLäuft();
                panelWährendDruck = f.sPanel1->isEnabled() || m_main->findChild<QFrame*>(QStringLiteral("Panel1"))->isEnabled();
                QTimer::singleShot(0, d.Abbrechen, [&d] { QTest::mouseClick(d.Abbrechen, Qt::LeftButton); });
            }
        });
        QElapsedTimer uhr;
        uhr.start();
        const QString pdf = druckePdf(QStringLiteral("abbruch"));
        // The connection captures locals by reference, so it is cut before they go out of scope
        // and before the second run.
        disconnect(v);
        QVERIFY(uhr.elapsed() >= 1000);
        // Five pages were printed before the cancel took effect, and they stay in the file.
        QCOMPARE(pdfSeiten(pdf), 5);
        QCOMPARE(d.DruckText->text(), QStringLiteral("Druck abgebrochen."));
        QCOMPARE(d.Abbrechen->text(), QStringLiteral("Schließen"));
        QVERIFY(!d.isVisible());
        // While printing, the station timer is stopped and both panels are disabled; afterwards
        // the timer runs again and the panels are enabled.
        QVERIFY(!timerWährendDruck);
        QVERIFY(!panelWährendDruck);
        QVERIFY(m_main->station().timerLäuft());
        QVERIFY(f.sPanel1->isEnabled() && m_main->findChild<QFrame*>(QStringLiteral("Panel1"))->isEnabled());

        // A whole run ends with "Fertig".
        f.nachlaufMs = 0;
        const QString ganz = druckePdf(QStringLiteral("ganz"));
        QCOMPARE(pdfSeiten(ganz), 20);
        QCOMPARE(d.Abbrechen->text(), QStringLiteral("Fertig"));
        // A full run leaves the bar at 20, one step per card.
        QCOMPARE(d.Fortschritt->value(), 20);

        // The dialog's own contract: showing clears the stop mark, closing sets it.
        d.show();
        QCOMPARE(d.windowTitle(), QStringLiteral("Drucke..."));
        QVERIFY(!m_main->zustand.DruckAbbruch);
        QCOMPARE(d.Abbrechen->text(), QStringLiteral("Druck abbrechen"));
        d.close();
        QVERIFY(m_main->zustand.DruckAbbruch);
    }

    void druckerliste()
    {
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 5;
        auto& f = öffne(neueDatei(kopf, 3));
        QStringList einträge;
        for (int i = 0; i < f.Drucker->count(); ++i)
            einträge << f.Drucker->itemText(i);
        // The list is the system's printer names in their order, with "PDF-Datei" last.
        QCOMPARE(einträge, QPrinterInfo::availablePrinterNames() << QStringLiteral("PDF-Datei"));
        // Cancelling the file name prints nothing.
        f.Drucker->setCurrentIndex(f.Drucker->findText(QStringLiteral("PDF-Datei")));
        f.DruckerChange();
        // An empty file name means the dialog was cancelled: no PDF appears, and the print dialog
        // is not left open.
        Dialoge::setzeNächsteAntwort(QString());
        f.Drucken->click();
        QCOMPARE(QDir(m_ordner).entryList({QStringLiteral("*.pdf")}), QStringList());
        QVERIFY(!f.druckDialog().isVisible());
        // A file that cannot be written stops the run with a message instead of passing for done.
        Dialoge::leereProtokoll();
        // The subfolder "fehlt" does not exist, so the file cannot be written there.
        Dialoge::setzeNächsteAntwort(QString(m_ordner + QStringLiteral("/fehlt/karten.pdf")));
        f.Drucken->click();
        QCOMPARE(f.druckDialog().DruckText->text(), QStringLiteral("Druck abgebrochen."));
        QCOMPARE(Dialoge::gezeigt().size(), 2); // the file name, then the message
        QCOMPARE(Dialoge::gezeigt().last().text, QStringLiteral("Drucken auf \"PDF-Datei\" ist fehlgeschlagen."));
    }

    void uebersichtTag2()
    {
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 5;
        kopf.dauer = 2;
        const QString pfad = neueDatei(kopf, 10);
        // Day 1 only: archers 1 and 6; no group: archer 2.
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"AnwTage\" = 1 WHERE \"ID\" IN (1, 6)"));
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"AnwTage\" = 2 WHERE \"ID\" IN (3, 8)"));
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = 0 WHERE \"ID\" = 2"));
        auto& f = öffne(pfad);
        f.Tag->setCurrentIndex(1);
        f.TagChange();
        m_f->Drucker->setCurrentIndex(m_f->Drucker->findText(QStringLiteral("PDF-Datei")));
        const QString pdf = m_ordner + QStringLiteral("/uebersicht.pdf");
        Dialoge::setzeNächsteAntwort(pdf);
        f.PrintÜbersicht->click();
        // After printing the overview, the window is back on "all groups" and its preview no
        // longer shows the overview.
        QVERIFY(f.RB1->isChecked());
        QVERIFY(!f.vorschauZeigtÜbersicht());
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Grupenübersicht"));
        QVERIFY(pdfInfo(pdf, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842 pts"))); // A4 portrait
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Gruppenübersicht")) && text.contains(QStringLiteral("Testturnier")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Tag: 2")));
        QVERIFY(text.contains(QStringLiteral("7 Schützen")));
        QVERIFY(text.contains(QStringLiteral("Stand: ") + Kartentexte::wochentag(QDate::currentDate())));
        // Rows in course/group/name order; each group named once (the text tool folds the
        // mask's two blanks into one).
        const QStringList erwartet = {"Gruppe 2",     "Schütze 0007", "Gruppe 3", "Schütze 0003", "Schütze 0008", "Gruppe 4",
                                      "Schütze 0004", "Schütze 0009", "Gruppe 5", "Schütze 0005", "Schütze 0010"};
        QStringList gefunden;
        // Group headers and archer names are collected in page order; simplified folds the blanks,
        // so they compare equal to "Gruppe 2".
        static const QRegularExpression re(QStringLiteral("(Gruppe\\s+\\d+|Schütze \\d{4})"));
        for (auto it = re.globalMatch(text); it.hasNext();)
            gefunden << it.next().captured(1).simplified();
        QCOMPARE(gefunden, erwartet);
        QVERIFY(!text.contains(QStringLiteral("Schütze 0001")) && !text.contains(QStringLiteral("Schütze 0006")));

        // Bold group text above a line, the last row closed by a line.
        const TÜbersichtFRM& ü = f.übersicht();
        // One row per archer. The first row of a group carries the group text in bold, and a later
        // group's first row also gets a line above it. Only the very last row gets a line below.
        QCOMPARE(ü.zeilen().size(), 7);
        QCOMPARE(ü.zeilen()[0].gruppe, QStringLiteral("Gruppe  2"));
        QVERIFY(ü.zeilen()[0].fett && !ü.zeilen()[0].linieOben);
        QVERIFY(ü.zeilen()[1].fett && ü.zeilen()[1].linieOben);
        QVERIFY(ü.zeilen()[2].gruppe.isEmpty() && !ü.zeilen()[2].linieOben);
        QVERIFY(ü.zeilen().last().linieUnten);
        QCOMPARE(std::count_if(ü.zeilen().begin(), ü.zeilen().end(), [](const auto& z) { return z.linieUnten; }), 1);
        pdfBild(pdf, 1, bildOrdner() + QStringLiteral("/gruppenuebersicht"));
    }

    void uebersichtSeiten()
    {
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 5;
        // With 60 archers, the overview needs more than one page.
        auto& f = öffne(neueDatei(kopf, 60));
        f.Drucker->setCurrentIndex(f.Drucker->findText(QStringLiteral("PDF-Datei")));
        const QString pdf = m_ordner + QStringLiteral("/seiten.pdf");
        Dialoge::setzeNächsteAntwort(pdf);
        f.PrintÜbersicht->click();
        // 46 rows fit under the title band, the rest goes on page 2 without it.
        QCOMPARE(pdfSeiten(pdf), 2);
        const QString seite1 = pdfText(pdf, 1);
        const QString seite2 = pdfText(pdf, 2);
        QCOMPARE(seite1.count(QStringLiteral("Schütze 00")), 46);
        QCOMPARE(seite2.count(QStringLiteral("Schütze 00")), 14);
        QVERIFY(seite1.contains(QStringLiteral("60 Schützen")));
        // The title band with the day appears only on page 1.
        QVERIFY(!seite2.contains(QStringLiteral("Tag:")));
    }

    // With phone links made, the overview carries each group's link as a QR code and the
    // access cards give one card per group of the day; new links replace every old one.
    void telefonLinksGedruckt()
    {
        // The address comes from the environment; with the port variable unset, the expected links
        // use port 8080.
        qputenv("VENDREL_WEB_ADDRESS", "127.0.0.1");
        qunsetenv("VENDREL_WEB_PORT");
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 6;
        // Six targets and nine archers give six groups of the single day.
        const QString pfad = neueDatei(kopf, 9); // groups 1-3 with two archers, 4-6 with one
        auto& f = öffne(pfad);
        Datenbank& db = *m_main->DBTurnier();
        QVERIFY(!Zugang::vorhanden(db));
        f.Drucker->setCurrentIndex(f.Drucker->findText(QStringLiteral("PDF-Datei")));

        // The access cards make the links of every group and day on first use.
        const QString karten = m_ordner + QStringLiteral("/zugangskarten.pdf");
        Dialoge::setzeNächsteAntwort(karten);
        f.PrintZugangskarten->click();
        // One link is made for each group of the one day, six in all.
        QCOMPARE(Zugang::alle(db).size(), 6);
        QCOMPARE(pdfInfo(karten, QStringLiteral("Title")), QStringLiteral("Zugangskarten"));
        QCOMPARE(pdfSeiten(karten), 1);
        const QString text = pdfText(karten);
        for (int g = 1; g <= 6; ++g) {
            QVERIFY2(text.contains(QStringLiteral("Gruppe %1").arg(g)), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Start: Scheibe %1").arg(g)));
        }
        QSet<QString> erwartet;
        for (int g = 1; g <= 6; ++g)
            erwartet.insert(QStringLiteral("http://127.0.0.1:8080/erfassen/") + Zugang::tokenVon(db, g, 1));
        const QStringList gelesen = barcodes(pdfBild(karten, 1, bildOrdner() + QStringLiteral("/zugangskarten")));
        // The codes are compared as sets, so the order in which zbarimg finds them on the page
        // does not matter.
        QCOMPARE(QSet<QString>(gelesen.begin(), gelesen.end()), erwartet);

        // The overview: one code per group, each group at least as tall as its code.
        const QString übersicht = m_ordner + QStringLiteral("/uebersicht-links.pdf");
        Dialoge::setzeNächsteAntwort(übersicht);
        f.PrintÜbersicht->click();
        const QStringList codes = barcodes(pdfBild(übersicht, 1, bildOrdner() + QStringLiteral("/gruppenuebersicht-links")));
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()), erwartet);
        // Each group takes QrZeilen rows so its code fits, even for groups with one archer.
        QCOMPARE(f.übersicht().zeilen().size(), 6 * TÜbersichtFRM::QrZeilen);
        // The codes add rows, but each of the nine archers is still printed once.
        QCOMPARE(pdfText(übersicht).count(QStringLiteral("Schütze 000")), 9);

        // New links: asked first; "Nein" keeps them, "Ja" replaces every one.
        const auto vorher = Zugang::alle(db);
        Dialoge::setzeNächsteAntwort(QMessageBox::No);
        f.NeueZugaenge->click();
        QCOMPARE(Zugang::alle(db), vorher);
        Dialoge::setzeNächsteAntwort(QMessageBox::Yes);
        // Two answers are queued: Yes for the question, and Ok for the dialog that follows it.
        Dialoge::setzeNächsteAntwort(QMessageBox::Ok);
        f.NeueZugaenge->click();
        const auto nachher = Zugang::alle(db);
        QCOMPARE(nachher.size(), 6);
        // Links are compared by position, so every one of the six must have a new token.
        for (int i = 0; i < 6; ++i)
            QVERIFY(nachher[i].token != vorher[i].token);
    }
};

VENDREL_TEST_MAIN(TestSchiesskarten)
#include "tst_schiesskarten.moc"
