// SPDX-License-Identifier: GPL-3.0-or-later
// Times print runs of n score cards (28 targets each) to one PDF through the score-card
// window and reports time and file size per card and the fonts embedded in the file.
// Usage: bench_kartendruck [n ...]   (default 50 500); runs offscreen in a private HOME.
#include "cards/installation.h"
#include "cards/schiesskartenfrm.h"
#include "core/datenbank.h"
#include "desk/dialoge.h"
#include "core/listenfeld.h"
#include "desk/mainfrm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// One one-day tournament on one course of 28 targets. Archers are dealt in turn to groups 1 to 28,
// with the same group on day one and overall.
bool schreibeTurnier(const QString& pfad, int schützen)
{
    if (!schreibeVorlage(QStringLiteral("DATABASE"), pfad))
        return false;
    Datenbank db(pfad);
    if (!db.öffnen({QStringLiteral("Schütze")}))
        return false;
    QStringList ziele;
    for (int i = 1; i <= 28; ++i)
        ziele << QStringLiteral("Ziel %1").arg(i);
    Transaktion tx(db);
    db.ausführen(
        QStringLiteral(
            "INSERT INTO \"Turnier\" (\"Name\",\"Dauer\",\"Parcours\",\"ZieleGes\",\"Ziele1\",\"ZieleP1\",\"ZieleP2\",\"QVX\",\"Import\") "
            "VALUES ('Benchmark',1,1,28,?,28,0,0,0)"),
        {listeZuText(ziele)});
    for (int i = 1; i <= schützen; ++i) {
        // Archer 1 goes to group 1, archer 28 to group 28, and archer 29 back to group 1.
        const int gruppe = (i - 1) % 28 + 1;
        db.ausführen(
            QStringLiteral(
                "INSERT INTO \"Schütze\" (\"Neu\",\"Name\",\"Verein\",\"Bogen\",\"Parcours\",\"GruppeTag1\",\"Gruppe\",\"AnwTage\") "
                "VALUES (1,?,'Verein','Compound',1,?,?,1)"),
            {QStringLiteral("Schütze %1").arg(i, 4, 10, QLatin1Char('0')), gruppe, gruppe});
    }
    tx.bestätigen();
    return true;
}
} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir tmp;
    // HOME and the config folder point into the temporary folder, so settings written during the
    // run land there.
    qputenv("HOME", QFile::encodeName(tmp.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(tmp.path() + QStringLiteral("/.config")));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Dialoge::setzeTestmodus(true); // the file name of "PDF-Datei" is answered below
    QList<int> größen;
    // Each argument is one card count.
    for (int i = 1; i < argc; ++i)
        größen << QString::fromLocal8Bit(argv[i]).toInt();
    if (größen.isEmpty())
        größen = {50, 500};
    for (int n : größen) {
        const QString pfad = tmp.path() + QStringLiteral("/bench%1.tm4").arg(n);
        if (!schreibeTurnier(pfad, n))
            return 1;
        // A fresh main window per size, with only the score-card subsystem installed.
        TMainFRM main;
        installiereSchiesskarten(main);
        main.show();
        if (!main.öffneTurnierDatei(pfad))
            return 1;
        // Buttons are enabled first so the click below reaches the score-card button.
        main.EnableButtons();
        main.knopf(QStringLiteral("BT_SchiessKarten"))->click();
        auto* f = dynamic_cast<TSchießkartenFRM*>(main.findChild<QWidget*>(QStringLiteral("SchiessKartenFRM")));
        if (!f)
            return 1;
        // Spins the event loop until the score-card window reports itself active.
        while (!f->fensterAktiv())
            QCoreApplication::processEvents();
        f->nachlaufMs = 0;
        f->Drucker->setCurrentIndex(f->Drucker->findText(QStringLiteral("PDF-Datei")));
        // Called by hand after changing the index, so the window handles the PDF choice as it
        // would a user's selection.
        f->DruckerChange();
        const QString pdf = tmp.path() + QStringLiteral("/karten%1.pdf").arg(n);
        // Supplies the PDF path as the answer to the next file question asked in test mode.
        Dialoge::setzeNächsteAntwort(pdf);
        QElapsedTimer uhr;
        uhr.start();
        f->Drucken->click();
        // The time covers only what runs inside the click before it returns.
        const double sekunden = double(uhr.nsecsElapsed()) / 1e9;
        const qint64 bytes = QFileInfo(pdf).size();
        QProcess schriften;
        schriften.start(QStringLiteral("pdffonts"), {pdf});
        schriften.waitForFinished();
        // Counts the non-empty lines of pdffonts output minus two header lines. If pdffonts
        // produces no output, the count is -2.
        const int fonts = int(QString::fromUtf8(schriften.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 2;
        std::printf("%4d Karten: %.3f s gesamt, %.2f ms/Karte, %lld Bytes, %.0f Bytes/Karte, %d eingebettete Schriften\n", n, sekunden,
                    1000 * sekunden / n, static_cast<long long>(bytes), double(bytes) / n, fonts);
        // Flushed so each size's line appears before the next size starts.
        std::fflush(stdout);
    }
    return 0;
}
