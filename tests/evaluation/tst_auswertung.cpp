// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/offenesturnier.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "evaluation/auswertungfrm.h"
#include "evaluation/auswertungrpt.h"
#include "evaluation/installation.h"
#include "evaluation/schuetzenmodell.h"
#include "results/rechnerfrm.h"
#include "tests/evaluation/schuetzenfixture.h"
#include "tests/support/transaktionssonde.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>

namespace {
using S = Testschütze;
// Tag of the "Auswertung" module button.
constexpr int kAuswertung = 6;

// Builds an archer from C strings and optional points. The class and bow replace the struct's
// defaults "Herren" and "Compound". The rating stays invalid, so turnierMit computes it from the
// total, kill and body hits.
S schütze(const char* name, const char* klasse, const char* bogen, QVariant p1, QVariant p2 = {}, qint64 kill = 0, qint64 körper = 0)
{
    // Aggregate order is name, punkte1, punkte2, kill, körper. An omitted p2 stays an invalid
    // QVariant, which turnierMit reads as 0 for the total.
    S s{QString::fromUtf8(name), p1, p2, kill, körper};
    s.klasse = QString::fromUtf8(klasse);
    s.bogen = QString::fromUtf8(bogen);
    return s;
}

// A two-day field: two classes, two bow classes, ties and archers without points.
QVector<S> feld()
{
    // Carl and Gerd both total 312, but only Carl has a kill hit. Anna and Bert both total 310
    // with four kills each, which gives the tie the class tests expect. Dora has 200 and Frida
    // 185. Emil has no points at all, so his PunkteGes is written as NULL.
    return {schütze("Anna", "Damen", "Blank", 150, 160, 4, 0),   schütze("Bert", "Herren", "Compound", 200, 110, 4, 0),
            schütze("Carl", "Herren", "Blank", 150, 162, 1, 0),  schütze("Dora", "Damen", "Compound", 100, 100, 0, 0),
            schütze("Emil", "Herren", "Compound", {}, {}, 0, 0), schütze("Frida", "Damen", "Blank", 90, 95, 0, 0),
            schütze("Gerd", "Herren", "Compound", 300, 12, 0, 0)};
}

// Runs an external tool and returns its standard output decoded as UTF-8. A failed start, a
// timeout or a nonzero exit yields a bracketed message with stderr instead. Callers' text checks
// then fail and can print that message rather than silently comparing empty output.
QString lauf(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    // waitForFinished also returns false when the process never started, so a missing tool takes
    // this branch too.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 gescheitert: %2>").arg(programm, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The word boxes of a PDF page: text -> height in points of its first occurrence.
QMap<QString, double> worthöhen(const QString& pdf)
{
    // Maps each word to the height of its box. Comparing heights lets the tests check relative
    // font sizes without reading font data.
    QMap<QString, double> höhen;
    // With -bbox, pdftotext writes each word as a word element carrying xMin, yMin, xMax and yMax
    // in points.
    const QString html = lauf(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression wort(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = wort.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString t = m.captured(5);
        // Only the first match in document order is kept. A word such as a name that also appears
        // later keeps the height of its first line.
        if (!höhen.contains(t))
            höhen.insert(t, m.captured(4).toDouble() - m.captured(2).toDouble());
    }
    return höhen;
}
} // namespace

// Each test builds a fresh tournament file and opens it in a new main window with the Auswertung
// module installed. It then drives the module frame through its widgets, model and dialogs.
// cleanup tears the window down after every test.
class TestAuswertung : public QObject
{
    Q_OBJECT
private:
    // Owns the main window. It is replaced on every open and destroyed in cleanup, so no window
    // outlives its test.
    std::unique_ptr<TMainFRM> m_main;

    // Returns nullptr when the file cannot be opened or the module does not reach its activated
    // title, so every caller starts with QVERIFY(f). The fixed 1280x800 size keeps column widths
    // and screenshots comparable between runs.
    TAuswertungFRM* öffne(const QString& pfad)
    {
        // The old window is destroyed before the new one is constructed, so two main windows never
        // exist at once.
        m_main.reset();
        m_main = std::make_unique<TMainFRM>();
        installiereAuswertung(*m_main);
        m_main->resize(1280, 800);
        m_main->show();
        if (!m_main->öffneTurnierDatei(pfad))
            return nullptr;
        return aktiviere();
    }
    // Presses the module button and waits for the frame to finish activating. It is also used on
    // its own after all module windows were closed, to activate again on the same open file.
    TAuswertungFRM* aktiviere()
    {
        m_main->oeffneModulKnopf(kAuswertung);
        auto* f = qobject_cast<TAuswertungFRM*>(m_main->modul(kAuswertung));
        if (!f)
            return nullptr;
        // Activation runs once the frame has shown the window.
        if (!QTest::qWaitFor([&] { return titel() == QStringLiteral("Auswertung (Punkteübersicht)"); }, Testumgebung::WarteMs))
            return nullptr;
        return f;
    }
    // Text of the top panel label. After all module windows are closed, the tests expect it to be
    // empty.
    QString titel() const { return m_main->findChild<QLabel*>(QStringLiteral("TopPanel"))->text(); }
    // Display texts of one column in the model's current row order. Places come back as "1", "2",
    // and missing values as whatever the model displays for them.
    static QStringList spalte(const TAuswertungFRM& f, int s)
    {
        QStringList werte;
        for (int r = 0; r < f.Modell()->rowCount(); ++r)
            werte << f.Modell()->index(r, s).data().toString();
        return werte;
    }
    // Sets both choosers by visible text. An unknown text makes findText return -1, which clears
    // the chooser. Setting the index a chooser already has emits no change.
    static void wähle(TAuswertungFRM& f, const QString& klasse, const QString& bogen)
    {
        auto* k = f.findChild<QComboBox*>(QStringLiteral("Klasse"));
        auto* b = f.findChild<QComboBox*>(QStringLiteral("Bogen"));
        k->setCurrentIndex(k->findText(klasse));
        b->setCurrentIndex(b->findText(bogen));
    }
    // Reads the places through the main window's own connection to the open tournament.
    QVariantList platzInDatei() { return ::platzInDatei(*m_main->DBTurnier()); }
    // A write on another connection (as a phone's store), then the announcement.
    void vonAußen(const QString& anweisung, Herkunft herkunft = Herkunft::Telefon)
    {
        // A second connection to the same file, so the write does not pass through the window's
        // connection or its model.
        Datenbank andere(m_main->DBTurnier()->pfad());
        if (!andere.öffnen({QStringLiteral("Schütze")}))
            QFAIL("zweite Verbindung");
        andere.ausführen(anweisung);
        // The window learns of the write only through this announcement. The origin given here
        // decides the wording of any later overwrite question, e.g. "vom Telefon" or "beim
        // Import".
        m_main->offenesTurnier().meldeAenderung(Aenderung::alles(herkunft));
        QCoreApplication::processEvents(); // announcements go out on the next turn of the loop
    }
    // The column name is formatted into the SQL and the archer's name is bound. When the query
    // fails or finds no row, the result is the string "fehlt", so a numeric comparison reports the
    // absence instead of matching a null.
    QVariant inDatei(const QString& name, const char* feld)
    {
        QSqlQuery q(m_main->DBTurnier()->sql());
        q.prepare(QStringLiteral("SELECT \"%1\" FROM \"Schütze\" WHERE \"Name\" = ?").arg(QString::fromUtf8(feld)));
        q.addBindValue(name);
        return q.exec() && q.next() ? q.value(0) : QVariant(QStringLiteral("fehlt"));
    }
    // Texts of every logged dialog of kind "frage", in the order shown. leereProtokoll beforehand
    // limits this to the current test.
    static QStringList fragen()
    {
        QStringList t;
        for (const auto& g : Dialoge::gezeigt())
            if (g.art == QStringLiteral("frage"))
                t << g.text;
        return t;
    }
    // Opens the day-1 correction for the archer in row zeile of the class "Herren Compound"
    // (Gerd, Bert, Emil) and types text into it; the editor's field.
    QLineEdit* korrekturGetippt(TAuswertungFRM& f, int zeile, const QString& text)
    {
        // Returns nullptr when no editor opened or it has no field named "Wert". selectAll makes
        // typed text replace the stored value. An empty text leaves the stored value in place,
        // which the calculator cases rely on.
        wähle(f, QStringLiteral("Herren"), QStringLiteral("Compound"));
        f.Grid()->selectRow(zeile);
        f.korrigiere(SchuetzenModell::Tag1);
        QWidget* editor = f.Grid()->indexWidget(f.Modell()->index(zeile, SchuetzenModell::Tag1));
        auto* feld = editor ? editor->findChild<QLineEdit*>(QStringLiteral("Wert")) : nullptr;
        if (feld) {
            feld->selectAll();
            QTest::keyClicks(feld, text);
        }
        return feld;
    }
    // The answer for the save dialog is queued before the click because the dialog is asked for
    // during the click. The returned path is not checked here; callers read the file with
    // pdftotext.
    QString druckePdf(TAuswertungFRM& f, const QString& name)
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("pdf-") + name) + QLatin1Char('/') + name + QStringLiteral(".pdf");
        auto* drucker = f.findChild<QComboBox*>(QStringLiteral("Drucker"));
        drucker->setCurrentIndex(drucker->findText(QStringLiteral("PDF-Datei")));
        Dialoge::setzeNächsteAntwort(pfad);
        f.findChild<QPushButton*>(QStringLiteral("BT_Drucken"))->click();
        return pfad;
    }

private Q_SLOTS:
    // Qt Test calls this after every test function. Discarding queued answers keeps an unused one
    // from answering a dialog in the next test. Module windows are closed before the main window
    // is destroyed.
    void cleanup()
    {
        Dialoge::verwerfeAntworten();
        if (m_main)
            m_main->SchließeAlleModulfenster();
        m_main.reset();
    }

    // Every activation: points overview, both choosers on "Alle", every place empty, all
    // archers in name order; the grid's columns as configured.
    void aktivierungZeigtPunkteuebersicht()
    {
        // The model tester checks the model's consistency for as long as it lives, through to the
        // end of this test.
        auto* f = öffne(turnierMit(QStringLiteral("aktiv"), feld()));
        QVERIFY(f);
        QAbstractItemModelTester tester(f->Modell(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(f->windowTitle(), QStringLiteral("Auswertung"));
        QCOMPARE(f->findChild<QComboBox*>(QStringLiteral("Klasse"))->currentText(), QStringLiteral("Alle"));
        QCOMPARE(f->findChild<QComboBox*>(QStringLiteral("Bogen"))->currentText(), QStringLiteral("Alle"));
        // "Alle" plus the two bow classes of the tournament header.
        QCOMPARE(f->findChild<QComboBox*>(QStringLiteral("Bogen"))->count(), 3);
        // turnierMit wrote 99 into every Platz, so a null here shows that activation emptied the
        // places.
        for (const QVariant& p : platzInDatei())
            QVERIFY(p.isNull());
        QCOMPARE(spalte(*f, SchuetzenModell::Name), (QStringList{"Anna", "Bert", "Carl", "Dora", "Emil", "Frida", "Gerd"}));
        QTableView* grid = f->Grid();
        QVERIFY(grid->isColumnHidden(SchuetzenModell::Platz));
        QVERIFY(grid->isColumnHidden(SchuetzenModell::Verein));
        QVERIFY(grid->isColumnHidden(SchuetzenModell::Wertung));
        QVERIFY(!grid->isColumnHidden(SchuetzenModell::Tag2));
        // Titles, widths and column indices line up by position. Columns 0 and 3 are left out of
        // this check.
        const QStringList titelListe{"Name", "Gruppe", "Schützenklasse", "Bogenklasse", "Tag 1", "Tag 2", "Punkte", "Kill"};
        const QList<int> breiten{450, 48, 100, 90, 60, 60, 48, 50};
        const QList<int> spalten{1, 2, 4, 5, 6, 7, 8, 9};
        for (int i = 0; i < spalten.size(); ++i) {
            QCOMPARE(f->Modell()->headerData(spalten[i], Qt::Horizontal).toString(), titelListe[i]);
            QCOMPARE(grid->columnWidth(spalten[i]), breiten[i]);
        }
        // The header of column 1, "Name", is italic.
        QVERIFY(f->Modell()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().italic());
        QCOMPARE(f->AuswertungRPT().kopf.überschrift, QStringLiteral("Punkteübersicht Testturnier"));
        QCOMPARE(f->AuswertungRPT().kopf.verein, QStringLiteral("SV Test"));
        QVERIFY(f->AuswertungRPT().kopf.klassen.isEmpty());
        QVERIFY(!f->AuswertungRPT().kopf.platzUndKill);
        // Day-1 points are not editable until a correction is started.
        QCOMPARE(f->Modell()->flags(f->Modell()->index(0, SchuetzenModell::Tag1)) & Qt::ItemIsEditable, Qt::NoItemFlags);

        // Rank a class, then close and activate again: the places are gone.
        wähle(*f, QStringLiteral("Herren"), QStringLiteral("Compound"));
        // Choosing a class numbers it, so a place 1 now exists in the file.
        QVERIFY(platzInDatei().contains(QVariant(1)));
        // The width is changed and events processed before closing. The close stores it in the ini
        // section "Auswertung", and the next activation reads it back.
        grid->horizontalHeader()->resizeSection(SchuetzenModell::Name, 300);
        QCoreApplication::processEvents();
        Testumgebung::bildschirmfoto(m_main.get(), QStringLiteral("auswertung-klasse"));
        m_main->SchließeAlleModulfenster();
        QCOMPARE(m_main->ini().leseZahl(QStringLiteral("Auswertung"), QStringLiteral("Name")), 300);
        QCOMPARE(titel(), QString());
        // Activating again on the same file restores the stored width, resets both choosers and
        // empties the places once more.
        f = aktiviere();
        QVERIFY(f);
        QCOMPARE(f->Grid()->columnWidth(SchuetzenModell::Name), 300);
        QCOMPARE(f->findChild<QComboBox*>(QStringLiteral("Klasse"))->currentText(), QStringLiteral("Alle"));
        for (const QVariant& p : platzInDatei())
            QVERIFY(p.isNull());
    }

    // Each row gives the choice, the expected name order, the places and the class line of the
    // report header. Tied archers share a place and the next place skips, e.g. 3, 3, 5. Emil,
    // without points, comes last with his own place in the whole field.
    void klassenwahl_data()
    {
        QTest::addColumn<QString>("klasse");
        QTest::addColumn<QString>("bogen");
        QTest::addColumn<QStringList>("namen");
        QTest::addColumn<QStringList>("plätze");
        QTest::addColumn<QString>("klassenzeile");
        // Carl 312.01 leads Gerd 312; Anna and Bert tie at 310.04; Emil has no points.
        QTest::newRow("alle alle") << QStringLiteral("Alle") << QStringLiteral("Alle")
                                   << QStringList{"Carl", "Gerd", "Anna", "Bert", "Dora", "Frida", "Emil"}
                                   << QStringList{"1", "2", "3", "3", "5", "6", "7"} << QStringLiteral("Alle    Alle");
        // Herren over both bows: Carl 312 with a kill, Gerd 312, Bert 310, Emil without points.
        QTest::newRow("klasse über alle bögen")
            << QStringLiteral("Herren") << QStringLiteral("Alle") << QStringList{"Carl", "Gerd", "Bert", "Emil"}
            << QStringList{"1", "2", "3", "4"} << QStringLiteral("Herren    Alle");
        // Blank over both classes: Carl 312, Anna 310, Frida 185.
        QTest::newRow("bogen über alle klassen")
            << QStringLiteral("Alle") << QStringLiteral("Blank") << QStringList{"Carl", "Anna", "Frida"} << QStringList{"1", "2", "3"}
            << QStringLiteral("Alle    Blank");
        QTest::newRow("klasse und bogen") << QStringLiteral("Damen") << QStringLiteral("Compound") << QStringList{"Dora"}
                                          << QStringList{"1"} << QStringLiteral("Damen    Compound");
    }
    void klassenwahl()
    {
        QFETCH(QString, klasse);
        QFETCH(QString, bogen);
        QFETCH(QStringList, namen);
        QFETCH(QStringList, plätze);
        QFETCH(QString, klassenzeile);
        auto* f = öffne(turnierMit(QStringLiteral("wahl"), feld()));
        QVERIFY(f);
        QAbstractItemModelTester tester(f->Modell(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto* k = f->findChild<QComboBox*>(QStringLiteral("Klasse"));
        auto* b = f->findChild<QComboBox*>(QStringLiteral("Bogen"));
        // Choosing "Alle" in a chooser that already shows it changes nothing; run the change.
        k->setCurrentIndex(k->findText(klasse));
        b->setCurrentIndex(b->findText(bogen));
        f->AuswertungChange();
        QCOMPARE(spalte(*f, SchuetzenModell::Name), namen);
        QCOMPARE(spalte(*f, SchuetzenModell::Platz), plätze);
        QCOMPARE(titel(), QStringLiteral("Auswertung (") + klasse + QLatin1Char(' ') + bogen + QLatin1Char(')'));
        // Once a class is numbered, the place column is shown at width 50.
        QVERIFY(!f->Grid()->isColumnHidden(SchuetzenModell::Platz));
        QCOMPARE(f->Grid()->columnWidth(SchuetzenModell::Platz), 50);
        // With a chosen class, the report switches from the points overview to a result list with
        // class line, place and kill columns, and day columns for a two-day tournament.
        const Listenkopf& kopf = f->AuswertungRPT().kopf;
        QCOMPARE(kopf.überschrift, QStringLiteral("Ergebnis Testturnier"));
        QCOMPARE(kopf.klassen, klassenzeile);
        QVERIFY(kopf.platzUndKill);
        QVERIFY(kopf.tage);
        // The report holds exactly the archers shown in the grid.
        QCOMPARE(f->AuswertungRPT().Schütze().anzahl(), namen.size());
        // The progress bar is back at zero after numbering.
        QCOMPARE(m_main->Fortschritt()->value(), 0);
    }

    // Numbering a large field runs without handing control to the event loop while its
    // transaction is open: a zero timer started before runs only afterwards.
    void nummerierungLaesstNichtsInDieTransaktion()
    {
        // Points i % 300 and i % 7 produce many ties. Zero-padded four-digit names keep name order
        // equal to index order.
        QVector<S> viele;
        for (int i = 0; i < 3000; ++i)
            viele << schütze(qPrintable(QStringLiteral("Schütze %1").arg(i, 4, 10, QLatin1Char('0'))), "Herren", "Blank", i % 300, i % 7);
        auto* f = öffne(turnierMit(QStringLiteral("gross"), viele));
        QVERIFY(f);
        // The probe is created before the numbering starts, so its check is already pending. QTRY
        // waits until it has run at least once. inTransaktion must stay 0, meaning it never found
        // the tournament database inside a transaction.
        Transaktionssonde sonde([this] { return QList<Datenbank*>{m_main->DBTurnier()}; });
        f->AuswertungChange();
        // A "1" in the first row shows that the numbering did run.
        QCOMPARE(spalte(*f, SchuetzenModell::Platz).value(0), QStringLiteral("1"));
        QTRY_VERIFY(sonde.läufe > 0);
        QCOMPARE(sonde.inTransaktion, 0);
    }

    // The row numbers keep the width Qt's own row header gives them while the number of
    // rows changes: narrow for the few archers of a class, wider for three-digit numbers.
    void zeilennummernBreite()
    {
        // The seven archers of feld plus 100 more bring the row numbers to three digits.
        QVector<S> viele = feld();
        for (int i = 0; i < 100; ++i)
            viele << schütze(qPrintable(QStringLiteral("Zora %1").arg(i, 3, 10, QLatin1Char('0'))), "Herren", "Blank", i, 5);
        auto* f = öffne(turnierMit(QStringLiteral("nummern"), viele));
        QVERIFY(f);
        QHeaderView* kopf = f->Grid()->verticalHeader();
        // A fresh vertical header with the same font, default section size and model. Its size
        // hint is the width Qt gives by itself for the current row count.
        auto wieQt = [f, kopf] {
            QHeaderView eigen(Qt::Vertical);
            eigen.setFont(kopf->font());
            eigen.setDefaultSectionSize(kopf->defaultSectionSize());
            eigen.setModel(f->Grid()->model());
            return eigen.sizeHint().width();
        };
        QCOMPARE(f->Modell()->rowCount(), 107);
        QCOMPARE(kopf->sizeHint().width(), wieQt());
        // Width at 107 rows, which must come back after the class is narrowed and widened again.
        const int breit = kopf->width();
        // Damen over all bows holds only Anna, Dora and Frida. The real width follows the hint
        // only after layout, hence QTRY.
        wähle(*f, QStringLiteral("Damen"), QStringLiteral("Alle"));
        f->AuswertungChange();
        QCOMPARE(f->Modell()->rowCount(), 3);
        QCOMPARE(kopf->sizeHint().width(), wieQt());
        QTRY_VERIFY(kopf->width() < breit);
        wähle(*f, QStringLiteral("Alle"), QStringLiteral("Alle"));
        f->AuswertungChange();
        QCOMPARE(kopf->sizeHint().width(), wieQt());
        QTRY_COMPARE(kopf->width(), breit);
    }

    // A class name with quotes filters like any other: bound, neither broken nor widened.
    void klasseMitAnfuehrungszeichen()
    {
        // Both a single and a double quote in one class name.
        const QString quote = QStringLiteral("O'Neil \"Jugend\"");
        QVector<S> s{schütze("Ida", "O'Neil \"Jugend\"", "Blank", 50), schütze("Jan", "Herren", "Blank", 60),
                     schütze("Kai", "O'Neil \"Jugend\"", "Blank", 70)};
        // The quoted name is passed as a tournament class so that the chooser offers it.
        auto* f = öffne(turnierMit(QStringLiteral("quote"), s, 2, {QStringLiteral("Herren"), quote}));
        QVERIFY(f);
        wähle(*f, quote, QStringLiteral("Blank"));
        // Only Kai (70) and Ida (50) appear. Jan, in Herren, stays out, so the filter neither
        // fails on the quotes nor matches more rows.
        QCOMPARE(spalte(*f, SchuetzenModell::Name), (QStringList{"Kai", "Ida"}));
        QCOMPARE(spalte(*f, SchuetzenModell::Platz), (QStringList{"1", "2"}));
    }

    // One-day tournament: turnierMit writes AnwTage 1 and no day-2 values. Dora has no points, and
    // Emil has 45 with two kill hits.
    void eintaegigesTurnierUndScheibenschoner()
    {
        QVector<S> s{schütze("Anna", "Damen", "Blank", 120), schütze("Bert", "Herren", "Blank", 1),
                     schütze("Carl", "Herren", "Compound", 2), schütze("Dora", "Damen", "Compound", {}),
                     schütze("Emil", "Herren", "Blank", 45, {}, 2, 0)};
        auto* f = öffne(turnierMit(QStringLiteral("eintag"), s, 1));
        QVERIFY(f);
        QAbstractItemModelTester tester(f->Modell(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(f->Grid()->isColumnHidden(SchuetzenModell::Tag2));
        QVERIFY(!f->AuswertungRPT().kopf.tage);
        // No day-2 points can be entered.
        Q_EMIT f->Grid()->customContextMenuRequested(QPoint(5, 5));
        QVERIFY(!f->Popup()->actions().at(2)->isEnabled());
        f->Popup()->hide();
        // Requesting a day-2 correction does nothing: no column becomes editable.
        f->korrigiere(SchuetzenModell::Tag2);
        QCOMPARE(f->Modell()->editierbar(), -1);
        f->findChild<QPushButton*>(QStringLiteral("BT_Scheibenschoner"))->click();
        // The target protector list holds Carl, Emil and Anna in this order. Bert and Dora do not
        // appear.
        QCOMPARE(spalte(*f, SchuetzenModell::Name), (QStringList{"Carl", "Emil", "Anna"}));
        // The list belongs to no class, so both choosers are cleared to index -1.
        QCOMPARE(f->findChild<QComboBox*>(QStringLiteral("Klasse"))->currentIndex(), -1);
        QCOMPARE(f->findChild<QComboBox*>(QStringLiteral("Bogen"))->currentIndex(), -1);
        QCOMPARE(titel(), QStringLiteral("Auswertung (Scheibenschonerliste)"));
        QCOMPARE(f->AuswertungRPT().kopf.überschrift, QStringLiteral("Scheibenschoner Testturnier"));
        QCOMPARE(f->AuswertungRPT().kopf.seitenBis, 1);
        QVERIFY(f->Grid()->isColumnHidden(SchuetzenModell::Platz));

        const QString pdf = druckePdf(*f, QStringLiteral("schoner"));
        const QString text = lauf(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Scheibenschoner Testturnier")), qPrintable(text));
        const QStringList zeilen = text.split(QLatin1Char('\n'));
        QStringList namen;
        for (const QString& z : zeilen) {
            // Matches a line with name and class in brackets, the club and one number, capturing
            // "Name (Klasse)" and that number. Lines with more numbers do not match.
            static const QRegularExpression r(QStringLiteral("^\\s*(\\w+ \\(\\w+\\))\\s+SV Test\\s+(\\d+)\\s*$"));
            if (const auto m = r.match(z); m.hasMatch())
                namen << m.captured(1) + QLatin1Char('=') + m.captured(2);
        }
        // Name with class, only the total in a one-day tournament, lowest rating first.
        QCOMPARE(namen, (QStringList{"Carl (Herren)=2", "Emil (Herren)=45", "Anna (Damen)=120"}));
        QVERIFY(!text.contains(QStringLiteral("Platz")));
    }

    // Day-1 points corrected through the real calculator: 4 x "+20", 6 x "+16", "-14", "-12"
    // is 150 with 4 kill and 6 body hits; Enter renumbers.
    void korrekturMitRechnerUndEnter()
    {
        // 4 x 20 + 6 x 16 - 14 - 12 = 80 + 96 - 26 = 150. Only the +20 presses count as kill hits
        // and only the +16 presses as body hits.
        auto* f = öffne(turnierMit(QStringLiteral("rechner"), feld()));
        QVERIFY(f);
        QAbstractItemModelTester tester(f->Modell(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        wähle(*f, QStringLiteral("Herren"), QStringLiteral("Compound"));
        // Herren Compound: Gerd 312, Bert 310, Emil without points.
        QCOMPARE(spalte(*f, SchuetzenModell::Name), (QStringList{"Gerd", "Bert", "Emil"}));
        QCOMPARE(spalte(*f, SchuetzenModell::Platz), (QStringList{"1", "2", "3"}));

        // Emil, without points so far.
        f->Grid()->selectRow(2);
        QCOMPARE(f->Schütze().text(QStringLiteral("Name")), QStringLiteral("Emil"));
        // Requested over Emil's row, so the menu texts name him.
        Q_EMIT f->Grid()->customContextMenuRequested(f->Grid()->visualRect(f->Modell()->index(2, 1)).center());
        QMenu* menü = f->Popup();
        QTRY_VERIFY(menü->isVisible());
        const auto aktionen = menü->actions();
        QCOMPARE(aktionen[0]->text(), QStringLiteral("Killtreffer von Emil bearbeiten"));
        QCOMPARE(aktionen[1]->text(), QStringLiteral("Punkte Tag 1 von Emil bearbeiten"));
        QCOMPARE(aktionen[2]->text(), QStringLiteral("Punkte Tag 2 von Emil bearbeiten"));
        menü->hide();
        aktionen[1]->trigger();
        const QModelIndex tag1 = f->Modell()->index(2, SchuetzenModell::Tag1);
        QVERIFY(f->Modell()->flags(tag1) & Qt::ItemIsEditable);
        // While a cell is edited, the grid selects single cells instead of rows.
        QCOMPARE(f->Grid()->selectionBehavior(), QAbstractItemView::SelectItems);
        QWidget* editor = f->Grid()->indexWidget(tag1);
        QVERIFY(editor);
        Testumgebung::bildschirmfoto(m_main.get(), QStringLiteral("auswertung-korrektur"));

        // The queued answer operates the calculator when it opens. offeneAntworten 0 afterwards
        // shows that it was used.
        Dialoge::setzeNächsteAntwort(QVariant::fromValue(RechnerBedienung([](TRechnerFRM& r) {
            for (int i = 0; i < 4; ++i)
                r.punktKnopf(20)->click();
            for (int i = 0; i < 6; ++i)
                r.punktKnopf(16)->click();
            r.punktKnopf(-14)->click();
            r.punktKnopf(-12)->click();
            r.findChild<QPushButton*>(QStringLiteral("Fertig"))->click();
        })));
        editor->findChild<QToolButton*>(QStringLiteral("Rechner"))->click();
        QCOMPARE(Dialoge::offeneAntworten(), 0);
        QCOMPARE(f->Schütze().zahl(QStringLiteral("Punkte1")), 150);
        QCOMPARE(f->Schütze().zahl(QStringLiteral("Kill")), 4);
        QCOMPARE(f->Schütze().zahl(QStringLiteral("Körper")), 6);
        QCOMPARE(f->Schütze().zahl(QStringLiteral("PunkteGes")), 150);
        // 150 points followed by the kill count 04 and the body count 06 in the decimals.
        QCOMPARE(f->Schütze().kommazahl(QStringLiteral("Wertung")), 150.0406);
        // Back to row selection after the post.
        QCOMPARE(f->Modell()->flags(tag1) & Qt::ItemIsEditable, Qt::NoItemFlags);
        QCOMPARE(f->Grid()->selectionBehavior(), QAbstractItemView::SelectRows);
        // Emil's 150 stays below Bert's 310, so order and places are unchanged after the post.
        QCOMPARE(spalte(*f, SchuetzenModell::Name) + spalte(*f, SchuetzenModell::Platz),
                 (QStringList{"Gerd", "Bert", "Emil", "1", "2", "3"}));

        // Return on the grid renumbers the class. Nothing moves, since nothing changed since the
        // last numbering.
        QTest::keyClick(f->Grid(), Qt::Key_Return);
        QCOMPARE(spalte(*f, SchuetzenModell::Name), (QStringList{"Gerd", "Bert", "Emil"}));
        QCOMPARE(spalte(*f, SchuetzenModell::Platz), (QStringList{"1", "2", "3"}));

        // Typed correction: Bert's day 1 from 200 to 20 drops him below Emil.
        f->Grid()->selectRow(1);
        QCOMPARE(f->Schütze().text(QStringLiteral("Name")), QStringLiteral("Bert"));
        f->korrigiere(SchuetzenModell::Tag1);
        auto* feld = f->Grid()->indexWidget(f->Modell()->index(1, SchuetzenModell::Tag1))->findChild<QLineEdit*>(QStringLiteral("Wert"));
        QCOMPARE(feld->text(), QStringLiteral("200"));
        feld->selectAll();
        QTest::keyClicks(feld, QStringLiteral("20"));
        QTest::keyClick(feld, Qt::Key_Return);
        // The reorder follows the stored value, hence QTRY.
        QTRY_COMPARE(spalte(*f, SchuetzenModell::Name), (QStringList{"Gerd", "Emil", "Bert"}));
        QCOMPARE(spalte(*f, SchuetzenModell::Platz), (QStringList{"1", "2", "3"}));
        QCOMPARE(spalte(*f, SchuetzenModell::Punkte), (QStringList{"312", "150", "130"}));
        // No editor is left in Bert's new row.
        QVERIFY(!f->Grid()->indexWidget(f->Modell()->index(2, SchuetzenModell::Tag1)));
    }

    // Choosing a menu entry with the pointer over the grid: the pointer entering the grid
    // must not take the focus from the cell editor, so typed digits land in the cell.
    void getippteKorrekturNachMenue()
    {
        auto* f = öffne(turnierMit(QStringLiteral("tippen"), feld()));
        QVERIFY(f);
        // Row 0 is Anna because the points overview lists by name.
        f->Grid()->selectRow(0);
        QCOMPARE(f->Schütze().text(QStringLiteral("Name")), QStringLiteral("Anna"));
        // Triggered without showing the menu. Action 1 is the day-1 entry for the selected archer.
        f->Popup()->actions()[1]->trigger();
        QEvent hinein(QEvent::Enter);
        // Simulates the pointer entering the grid right after the menu closed.
        QApplication::sendEvent(f->Grid()->viewport(), &hinein);
        QWidget* fokus = m_main->focusWidget();
        QVERIFY(fokus);
        QCOMPARE(fokus->objectName(), QStringLiteral("Wert"));
        // Ctrl+A selects Anna's stored 150, so the typed 120 replaces it. Her total becomes 120 +
        // 160 = 280.
        QTest::keyClick(fokus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(fokus, QStringLiteral("120"));
        QTest::keyClick(fokus, Qt::Key_Return);
        QTRY_COMPARE(f->Grid()->selectionBehavior(), QAbstractItemView::SelectRows);
        QSqlQuery q(m_main->DBTurnier()->sql());
        QVERIFY(q.exec(QStringLiteral("SELECT \"Punkte1\", \"PunkteGes\" FROM \"Schütze\" WHERE \"Name\" = 'Anna'")) && q.next());
        QCOMPARE(q.value(0).toInt(), 120);
        QCOMPARE(q.value(1).toInt(), 280);
    }

    // A phone stores another archer of the class while a correction holds typed text: the
    // editor stays open with the text, and Enter stores it for its archer.
    void korrekturUeberlebtAenderungVonAussen()
    {
        auto* f = öffne(turnierMit(QStringLiteral("aussen"), feld()));
        QVERIFY(f);
        // Clears the dialog log so fragen sees only this test's dialogs.
        Dialoge::leereProtokoll();
        // Emil, row 2 of Herren Compound. A QPointer turns null if the editor's field is deleted,
        // instead of dangling.
        QPointer<QLineEdit> feld = korrekturGetippt(*f, 2, QStringLiteral("120"));
        QVERIFY(feld);
        // Gerd falls below Bert: the rows change order.
        vonAußen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 10, \"PunkteGes\" = 22, \"Wertung\" = 22 WHERE \"Name\" = 'Gerd'"));
        QApplication::processEvents();
        QVERIFY(feld && feld->isVisible());
        QCOMPARE(feld->text(), QStringLiteral("120"));
        QTest::keyClick(feld, Qt::Key_Return);
        QTRY_COMPARE(inDatei(QStringLiteral("Emil"), "Punkte1"), QVariant(120));
        QCOMPARE(inDatei(QStringLiteral("Emil"), "PunkteGes"), QVariant(120));
        QCOMPARE(inDatei(QStringLiteral("Gerd"), "Punkte1"), QVariant(10));
        QCOMPARE(inDatei(QStringLiteral("Bert"), "Punkte1"), QVariant(200));
        // No question is asked, because the outside write touched another archer.
        QVERIFY(fragen().isEmpty());
        QTRY_COMPARE(spalte(*f, SchuetzenModell::Name), (QStringList{"Bert", "Emil", "Gerd"}));
    }

    // The corrected archer himself was stored meanwhile: Enter asks; "Nein" keeps the stored
    // value. The calculator asks the same.
    void korrekturFragtVorUeberschreiben_data()
    {
        // Typing or calculator, the answer to the overwrite question, the origin of the outside
        // write and its expected wording.
        QTest::addColumn<bool>("rechner");
        QTest::addColumn<bool>("ersetzen");
        QTest::addColumn<int>("herkunft");
        QTest::addColumn<QString>("woher");
        const int t = int(Herkunft::Telefon);
        QTest::newRow("getippt, Ja") << false << true << t << QStringLiteral("vom Telefon");
        QTest::newRow("getippt, Nein") << false << false << t << QStringLiteral("vom Telefon");
        QTest::newRow("Rechner, Ja") << true << true << t << QStringLiteral("vom Telefon");
        QTest::newRow("Rechner, Nein") << true << false << t << QStringLiteral("vom Telefon");
        QTest::newRow("nach Import") << false << true << int(Herkunft::Import) << QStringLiteral("beim Import");
    }
    void korrekturFragtVorUeberschreiben()
    {
        QFETCH(bool, rechner);
        QFETCH(bool, ersetzen);
        QFETCH(int, herkunft);
        QFETCH(QString, woher);
        auto* f = öffne(turnierMit(QStringLiteral("frage"), feld()));
        QVERIFY(f);
        Dialoge::leereProtokoll();
        // The calculator case types nothing; the calculator supplies 60 as 3 x 20.
        QPointer<QLineEdit> feld = korrekturGetippt(*f, 2, rechner ? QString() : QStringLiteral("60"));
        QVERIFY(feld);
        const QString setzen = QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 280 WHERE \"Name\" = 'Emil'");
        if (rechner) {
            // The outside write happens while the calculator is open. Answers are consumed in
            // queue order: first the calculator's operation, then Yes or No for the question.
            Dialoge::setzeNächsteAntwort(QVariant::fromValue(RechnerBedienung([&](TRechnerFRM& r) {
                vonAußen(setzen, Herkunft(herkunft));
                for (int i = 0; i < 3; ++i)
                    r.punktKnopf(20)->click();
                r.findChild<QPushButton*>(QStringLiteral("Fertig"))->click();
            })));
            Dialoge::setzeNächsteAntwort(ersetzen ? QMessageBox::Yes : QMessageBox::No);
            feld->parentWidget()->findChild<QToolButton*>(QStringLiteral("Rechner"))->click();
        } else {
            // The outside write lands after typing and before Enter.
            vonAußen(setzen, Herkunft(herkunft));
            Dialoge::setzeNächsteAntwort(ersetzen ? QMessageBox::Yes : QMessageBox::No);
            QTest::keyClick(feld, Qt::Key_Return);
        }
        QTRY_COMPARE(Dialoge::offeneAntworten(), 0);
        // The question names the day, the archer, the origin, the stored 280 and the new 60.
        QCOMPARE(fragen(), QStringList{"Punkte Tag 1 von Emil wurden inzwischen " + woher + " gespeichert: 280. Durch 60 ersetzen?"});
        QTRY_COMPARE(inDatei(QStringLiteral("Emil"), "Punkte1"), QVariant(ersetzen ? 60 : 280));
        // Three +20 presses mean three kill hits, stored only when the value is replaced through
        // the calculator.
        if (ersetzen && rechner)
            QCOMPARE(inDatei(QStringLiteral("Emil"), "Kill"), QVariant(3));
        // The other archers of the class keep their day-1 points.
        QCOMPARE(inDatei(QStringLiteral("Bert"), "Punkte1"), QVariant(200));
        QCOMPARE(inDatei(QStringLiteral("Gerd"), "Punkte1"), QVariant(300));
    }

    // A change from elsewhere that reorders the class keeps the current archer current.
    void aenderungVonAussenBehaeltZeile()
    {
        auto* f = öffne(turnierMit(QStringLiteral("zeile"), feld()));
        QVERIFY(f);
        wähle(*f, QStringLiteral("Herren"), QStringLiteral("Compound"));
        f->Grid()->selectRow(1);
        QCOMPARE(f->Schütze().text(QStringLiteral("Name")), QStringLiteral("Bert"));
        // Gerd's 22 puts him below Bert but above Emil, who has no points.
        vonAußen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 10, \"PunkteGes\" = 22, \"Wertung\" = 22 WHERE \"Name\" = 'Gerd'"));
        QTRY_COMPARE(spalte(*f, SchuetzenModell::Name), (QStringList{"Bert", "Gerd", "Emil"}));
        QCOMPARE(f->Schütze().text(QStringLiteral("Name")), QStringLiteral("Bert"));
        // Bert moved from row 1 to row 0 and stays the current archer.
        QCOMPARE(f->Grid()->currentIndex().row(), 0);
    }

    void rechnerAbgebrochenAendertNichts()
    {
        auto* f = öffne(turnierMit(QStringLiteral("abbruch"), feld()));
        QVERIFY(f);
        // Row 0 is Anna, who has 160 on day 2 and 4 kill hits.
        f->Grid()->selectRow(0);
        f->korrigiere(SchuetzenModell::Tag2);
        QWidget* editor = f->Grid()->indexWidget(f->Modell()->index(0, SchuetzenModell::Tag2));
        QVERIFY(editor);
        editor->findChild<QToolButton*>(QStringLiteral("Rechner"))->click(); // no answer: cancelled
        QCOMPARE(f->Schütze().zahl(QStringLiteral("Punkte2")), 160);
        QCOMPARE(f->Schütze().zahl(QStringLiteral("Kill")), 4);
        // The kill column has no calculator button.
        f->korrigiere(SchuetzenModell::Kill);
        editor = f->Grid()->indexWidget(f->Modell()->index(0, SchuetzenModell::Kill));
        QVERIFY(editor);
        QVERIFY(!editor->findChild<QToolButton*>(QStringLiteral("Rechner")));
    }

    // Eighty archers with 101 to 180 points in one class, named with two zero-padded digits.
    void vorschauMitSeiten()
    {
        QVector<S> viele;
        for (int i = 1; i <= 80; ++i)
            viele << schütze(qPrintable(QStringLiteral("Schütze %1").arg(i, 2, 10, QLatin1Char('0'))), "Herren", "Blank", 100 + i);
        auto* f = öffne(turnierMit(QStringLiteral("vorschau"), viele));
        QVERIFY(f);
        auto* knopf = f->findChild<QPushButton*>(QStringLiteral("BT_Vorschau"));
        auto* seite = f->findChild<QSpinBox*>(QStringLiteral("Seite"));
        auto* von = f->findChild<QLabel*>(QStringLiteral("SeitenVon"));
        auto* preview = f->findChild<QPrintPreviewWidget*>(QStringLiteral("Preview"));
        // The page chooser is shown only while the preview is open.
        QVERIFY(seite->isHidden());
        knopf->click();
        QVERIFY(f->vorschauSichtbar());
        QVERIFY(f->Grid()->isHidden());
        QVERIFY(!seite->isHidden());
        QCOMPARE(knopf->text(), QStringLiteral("Vorschau schließen"));
        QCOMPARE(titel(), QStringLiteral("Vorschau (Punkteübersicht)"));
        // 80 bands: 33 under the title, 38 on the next page, 9 on the last.
        QCOMPARE(preview->pageCount(), 3);
        QCOMPARE(von->text(), QStringLiteral("von 3"));
        QCOMPARE(seite->maximum(), 3);
        // Moving the page chooser moves the preview to that page.
        seite->setValue(2);
        QCOMPARE(preview->currentPage(), 2);
        // The preview fills the frame beside Panel1.
        QCOMPARE(preview->width(), f->width() - f->findChild<QWidget*>(QStringLiteral("Panel1"))->width());
        Testumgebung::bildschirmfoto(m_main.get(), QStringLiteral("auswertung-vorschau"));

        // Changing the class keeps the preview open and sets the page back to 1.
        wähle(*f, QStringLiteral("Herren"), QStringLiteral("Blank"));
        QCOMPARE(titel(), QStringLiteral("Vorschau (Herren Blank)"));
        QVERIFY(f->Grid()->isHidden());
        QCOMPARE(seite->value(), 1);
        // The target protector list fits on a single page.
        f->findChild<QPushButton*>(QStringLiteral("BT_Scheibenschoner"))->click();
        QCOMPARE(preview->pageCount(), 1);
        QCOMPARE(von->text(), QStringLiteral("von 1"));
        QCOMPARE(seite->maximum(), 1);
        QCOMPARE(titel(), QStringLiteral("Vorschau (Scheibenschonerliste)"));

        // The button toggles back to the grid and hides the page chooser again.
        knopf->click();
        QVERIFY(!f->vorschauSichtbar());
        QVERIFY(!f->Grid()->isHidden());
        QVERIFY(seite->isHidden());
        QCOMPARE(knopf->text(), QStringLiteral("Vorschau"));
        QCOMPARE(titel(), QStringLiteral("Auswertung (Scheibenschonerliste)"));
    }

    // The printed class evaluation: places 1-3 larger and bold, "-" without points, name
    // alone; the points overview with bow classes and no place or kill column.
    void ergebnislisteAlsPdf()
    {
        auto* f = öffne(turnierMit(QStringLiteral("druck"), feld()));
        QVERIFY(f);
        auto* drucker = f->findChild<QComboBox*>(QStringLiteral("Drucker"));
        // The PDF file is the last printer entry.
        QCOMPARE(drucker->itemText(drucker->count() - 1), QStringLiteral("PDF-Datei"));

        // Cancelled file dialog: nothing printed.
        drucker->setCurrentIndex(drucker->count() - 1);
        Dialoge::leereProtokoll();
        f->findChild<QPushButton*>(QStringLiteral("BT_Drucken"))->click();
        QCOMPARE(Dialoge::gezeigt().size(), 1);
        QCOMPARE(Dialoge::gezeigt().first().art, QStringLiteral("speichern"));
        // The proposal lies next to the tournament file.
        QCOMPARE(Dialoge::gezeigt().first().text,
                 QFileInfo(m_main->zustand.TurnierDatei).absolutePath() + QStringLiteral("/Punkteübersicht Testturnier.pdf"));

        // A file that cannot be written is reported, not passed over as printed.
        Dialoge::leereProtokoll();
        // The path leads into a subfolder the test never creates, so writing fails and a second
        // dialog reports it.
        Dialoge::setzeNächsteAntwort(QString(Testumgebung::neuerOrdner(QStringLiteral("pdf-fehlt")) + QStringLiteral("/fehlt/liste.pdf")));
        f->findChild<QPushButton*>(QStringLiteral("BT_Drucken"))->click();
        QCOMPARE(Dialoge::gezeigt().size(), 2);
        QCOMPARE(Dialoge::gezeigt().last().text, QStringLiteral("Drucken auf \"PDF-Datei\" ist fehlgeschlagen."));

        // In the points overview each name carries its bow class in brackets. Anna's row shows
        // 150, 160 and 310, and the order is by name.
        const QString übersicht = druckePdf(*f, QStringLiteral("uebersicht"));
        QString text = lauf(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), übersicht, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Punkteübersicht Testturnier")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Anna (Blank)")));
        QVERIFY(text.contains(QStringLiteral("Gerd (Compound)")));
        QVERIFY(!text.contains(QStringLiteral("Platz")));
        QVERIFY(!text.contains(QStringLiteral("Kill")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Name\\s+Verein\\s+1\\. Tag\\s+2\\. Tag\\s+Punkte"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Anna \\(Blank\\)\\s+SV Test\\s+150\\s+160\\s+310"))));
        QVERIFY(text.indexOf(QStringLiteral("Anna")) < text.indexOf(QStringLiteral("Bert")));

        // Herren over all bows: Carl is 1 with one kill, Bert is 3 with 310 and four kills, Emil
        // is listed with "-".
        wähle(*f, QStringLiteral("Herren"), QStringLiteral("Alle"));
        const QString klasse = druckePdf(*f, QStringLiteral("klasse"));
        text = lauf(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), klasse, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("Ergebnis Testturnier")), qPrintable(text));
        // pdftotext -layout may spread the class line differently, so any whitespace between class
        // and bow is accepted.
        QVERIFY(text.contains(QStringLiteral("Herren    Alle")) || text.contains(QRegularExpression(QStringLiteral("Herren\\s+Alle"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("Platz\\s+Name\\s+Verein\\s+1\\. Tag\\s+2\\. Tag\\s+Punkte\\s+Kill"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\n\\s*1\\s+Carl\\s+SV Test\\s+150\\s+162\\s+312\\s+1"))));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\n\\s*3\\s+Bert\\s+SV Test\\s+200\\s+110\\s+310\\s+4"))));
        // Emil without points: "-", no day or kill values.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\n\\s*-\\s+Emil\\s+SV Test\\s*\\n"))), qPrintable(text));
        // The class list shows names without bow classes.
        QVERIFY(!text.contains(QStringLiteral("(Compound)")));
        // Fonts: bold for the first places, 14 pt against 12 pt.
        const QString fonts = lauf(QStringLiteral("pdffonts"), {klasse});
        QVERIFY2(fonts.contains(QStringLiteral("Bold")), qPrintable(fonts));
        const auto höhen = worthöhen(klasse);
        QVERIFY(höhen.contains(QStringLiteral("Carl")) && höhen.contains(QStringLiteral("Emil")));
        // Carl on place 1 and Emil without place are compared by word height. About 14/12 within
        // 0.03 means the larger size, and the title is about 20/12 of Emil within 0.05.
        const double verhältnis = höhen.value(QStringLiteral("Carl")) / höhen.value(QStringLiteral("Emil"));
        QVERIFY2(qAbs(verhältnis - 14.0 / 12.0) < 0.03, qPrintable(QString::number(verhältnis)));
        QVERIFY2(qAbs(höhen.value(QStringLiteral("Testturnier")) / höhen.value(QStringLiteral("Emil")) - 20.0 / 12.0) < 0.05,
                 qPrintable(QString::number(höhen.value(QStringLiteral("Testturnier")))));

        // Renders the first page as a PNG at 110 dpi into the screenshot folder, or into the test
        // folder when the environment variable is unset. The result is not checked.
        QProcess::execute(
            QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-singlefile"), klasse,
             qEnvironmentVariable("VENDREL_SCREENSHOT_DIR", Testumgebung::ordner()) + QStringLiteral("/ergebnisliste-seite1")});
    }

    void eintaegigeListeOhneTageswerte()
    {
        // One-day tournament: Anna with 120 and three kill hits, Bert without points.
        QVector<S> s{schütze("Anna", "Damen", "Blank", 120, {}, 3), schütze("Bert", "Damen", "Blank", {})};
        auto* f = öffne(turnierMit(QStringLiteral("eintagdruck"), s, 1));
        QVERIFY(f);
        wähle(*f, QStringLiteral("Damen"), QStringLiteral("Blank"));
        const QString pdf = druckePdf(*f, QStringLiteral("eintag"));
        const QString text = lauf(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        // Headings stay, values of the days do not: only total and kill.
        QVERIFY(text.contains(QStringLiteral("1. Tag")));
        // Anna's row shows place, name, club, total 120 and kill 3, with no day values between.
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("\\n\\s*1\\s+Anna\\s+SV Test\\s+120\\s+3\\s*\\n"))), qPrintable(text));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\n\\s*-\\s+Bert\\s+SV Test\\s*\\n"))));
    }
};

VENDREL_TEST_MAIN(TestAuswertung)
#include "tst_auswertung.moc"
