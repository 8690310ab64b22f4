// Print-run benchmark: prints all cards of a tournament with n archers to one PDF through
// the score-card window and reports time and file size per card.
#include "cards/installation.h"
#include "cards/schiesskartenfrm.h"
#include "core/dialoge.h"
#include "core/mainfrm.h"
#include "core/modulfenster.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>

#include <cstdio>

int main(int argc, char* argv[])
{
    Testumgebung::einrichten();
    QApplication app(argc, argv);
    QList<int> größen;
    // Each argument is one archer count, and each count gets its own tournament, folder and PDF;
    // with no arguments the run measures 50 and 500 archers.
    for (int i = 1; i < argc; ++i)
        größen << QString::fromLocal8Bit(argv[i]).toInt();
    if (größen.isEmpty())
        größen = {50, 500};
    for (int n : größen) {
        const QString ordner = Testumgebung::neuerOrdner(QStringLiteral("bench%1").arg(n));
        Testdaten::Turnier kopf;
        // zieleP1 is set to 28 for every size, so the card layout is the same whatever n is.
        kopf.zieleP1 = 28;
        const QString pfad = Testdaten::turnier(ordner + QStringLiteral("/turnier.tm4"), kopf, n);
        TMainFRM main;
        installiereSchiesskarten(main);
        main.show();
        main.öffneTurnierDatei(pfad);
        main.oeffneModulKnopf(Modulfenster::Schießkarten);
        auto* f = dynamic_cast<TSchießkartenFRM*>(main.modul(Modulfenster::Schießkarten));
        // Events are processed until the score-card window reports itself active; only then are
        // its printer list and print button used.
        while (!f->fensterAktiv())
            QCoreApplication::processEvents();
        // With nachlaufMs at 0 no added wait goes into the measured time; the print tests show
        // that 1000 makes a run take at least a second.
        f->nachlaufMs = 0;
        f->Drucker->setCurrentIndex(f->Drucker->findText(QStringLiteral("PDF-Datei")));
        f->DruckerChange();
        const QString pdf = ordner + QStringLiteral("/karten.pdf");
        // The queued answer fills in the PDF file name that the print run asks for, so the run
        // needs no one at the keyboard.
        Dialoge::setzeNächsteAntwort(pdf);
        QElapsedTimer uhr;
        uhr.start();
        // The clock is read as soon as click() returns, and that time is taken as the length of
        // the whole print run.
        f->Drucken->click();
        const double sekunden = uhr.nsecsElapsed() / 1e9;
        const qint64 bytes = QFileInfo(pdf).size();
        // Fonts in the file: each one should be embedded once for the whole run.
        QProcess schriften;
        schriften.start(QStringLiteral("pdffonts"), {pdf});
        schriften.waitForFinished();
        // pdffonts prints two header lines and then one line per font, so the count of non-empty
        // lines minus two gives the font count; for example, 5 lines mean 3 fonts.
        const int fonts = int(QString::fromUtf8(schriften.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
        // The per-card figures divide the total time and the file size by n, so 2 s for 500 cards
        // gives 4.00 ms per card.
        std::printf("%4d Karten: %.3f s gesamt, %.2f ms/Karte, %lld Bytes, %.0f Bytes/Karte, %d eingebettete Schriften\n", n, sekunden,
                    1000 * sekunden / n, static_cast<long long>(bytes), double(bytes) / n, fonts);
        std::fflush(stdout);
    }
    return 0;
}
