// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation window's result book and exports: every class and bow class at once,
// ranked in memory, so the window's own selection and the places in the file stay as
// they are.
#include "evaluation/auswertungfrm.h"

#include "core/cursor.h"
#include "core/listenfeld.h"
#include "core/stationslink.h"
#include "core/turniertage.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "evaluation/ergebnisbuch.h"
#include "evaluation/ergebnisbuchdruck.h"
#include "evaluation/ergebnisbuchfrm.h"
#include "evaluation/ergebnisexport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSaveFile>

namespace {
// Pseudo printer entry that stands for output to a PDF file.
const QString kPdf = QStringLiteral("PDF-Datei");

QString dateiname(QString text)
{
    // Replaces each character that Windows forbids in file names with '_'. For example, "Cup: A/B"
    // becomes "Cup_ A_B".
    return text.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
}
} // namespace

Exportkopf TAuswertungFRM::exportkopf() const
{
    Exportkopf k;
    k.turnier = turnierName();
    // Read from the tournament record's "Veranstalter" field.
    k.veranstalter = m_main.Turnier()->text(QStringLiteral("Veranstalter"));
    // The time of the export itself, to the minute.
    k.stand = QStringLiteral("Stand: ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    // A dauer of 1 stays 1. Any other value, 0 included, is exported as 2.
    k.dauer = dauer() == 1 ? 1 : 2;
    return k;
}

QString TAuswertungFRM::vorschlag(const QString& name) const
{
    // Without a tournament file, the sanitised name is returned alone, with no folder.
    QString pfad = dateiname(name);
    // Lists go next to the tournament file, as the score cards do.
    if (!m_main.zustand.TurnierDatei.isEmpty())
        pfad.prepend(QFileInfo(m_main.zustand.TurnierDatei).absolutePath() + QLatin1Char('/'));
    return pfad;
}

QVector<Rangliste> TAuswertungFRM::alleRanglisten(Zusammenstellung art) const
{
    // The tournament record is re-read first, so the class and bow lists come from its current
    // fields.
    m_main.Turnier()->aktualisieren();
    return ranglisten(*m_main.DBTurnier(), textZuListe(m_main.Turnier()->text(QStringLiteral("Klassen"))),
                      textZuListe(m_main.Turnier()->text(QStringLiteral("Bogen"))), art);
}

void TAuswertungFRM::AlleListenClick()
{
    // The chooser offers the printers in the window's combo box, plus the PDF entry if the combo
    // box lacks it.
    QStringList drucker;
    for (int i = 0; i < m_drucker->count(); ++i)
        drucker << m_drucker->itemText(i);
    if (!drucker.contains(kPdf))
        drucker << kPdf;
    QVector<QDate> tage = Turniertage::lies(*m_main.DBTurnier());
    const QVariantMap wahl = TErgebnisbuchFRM::frage(this, drucker, m_drucker->currentText(), tage, dauer());
    // An empty map means the chooser was cancelled.
    if (wahl.isEmpty())
        return;
    if (wahl.contains(QStringLiteral("tage"))) {
        QVector<QDate> gewählt;
        for (const QVariant& d : wahl.value(QStringLiteral("tage")).toList())
            gewählt << d.toDate();
        // The chosen days are written to the tournament only when they differ from the stored
        // ones.
        if (gewählt != tage)
            Turniertage::schreibe(*m_main.DBTurnier(), gewählt);
        tage = gewählt;
    }
    // The chooser hands the kind of compilation back as an int.
    const auto art = Zusammenstellung(wahl.value(QStringLiteral("art")).toInt());
    const QString ziel = wahl.value(QStringLiteral("drucker")).toString();

    const QVector<Rangliste> listen = alleRanglisten(art);
    // Stops before any file or printer is touched.
    if (listen.isEmpty()) {
        Dialoge::hinweis(this, QStringLiteral("Es gibt noch keine Ergebnisse: kein Schütze hat Punkte."));
        return;
    }
    Exportkopf kopf = exportkopf();
    kopf.tage = Turniertage::text(tage);
    const Ergebnisbuch buch = planeErgebnisbuch(
        listen, kopf, schützenJeKlasse(*m_main.DBTurnier(), textZuListe(m_main.Turnier()->text(QStringLiteral("Klassen")))));

    const QString titel = QStringLiteral("Ergebnisbuch ") + turnierName();
    std::unique_ptr<QPrinter> gerät;
    QString pdf;
    // An empty target is treated like the PDF entry: a file name is asked for, and cancelling it
    // ends the print.
    if (ziel == kPdf || ziel.isEmpty()) {
        pdf = Dialoge::dateiSpeichern(this, QStringLiteral("PDF-Datei speichern"), vorschlag(titel) + QStringLiteral(".pdf"),
                                      QStringLiteral("PDF-Dateien (*.pdf)"), QStringLiteral(".pdf"));
        if (pdf.isEmpty())
            return;
        gerät = std::make_unique<QPrinter>(QPrinter::HighResolution);
        gerät->setOutputFormat(QPrinter::PdfFormat);
        gerät->setOutputFileName(pdf);
    } else {
        // A named printer is looked up by its name and printed at high resolution.
        gerät = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(ziel), QPrinter::HighResolution);
    }
    gerät->setDocName(titel);
    gerät->setCreator(QStringLiteral("3D-Vendrel"));

    // The range is 0 to the number of pages. With autoReset and autoClose off, the dialog does not
    // reset or close when the last value is reached; it stays until close() below.
    QProgressDialog fortschritt(QStringLiteral("Drucke..."), QStringLiteral("Druck abbrechen"), 0, buch.seitenzahl(), this);
    fortschritt.setObjectName(QStringLiteral("Druckfortschritt"));
    fortschritt.setWindowTitle(QStringLiteral("Drucke..."));
    fortschritt.setWindowModality(Qt::WindowModal);
    fortschritt.setMinimumDuration(0);
    fortschritt.setAutoReset(false);
    fortschritt.setAutoClose(false);
    // Lives until the function returns, so it spans the whole printing.
    StationsTimerPause pause(m_main.station());
    // Called per page. It mirrors the page count into the dialog and into the main window's status
    // line and bar. processEvents lets a click on "Druck abbrechen" arrive, and a false return
    // ends the print.
    const Buchdruck ergebnis = druckeErgebnisbuch(*gerät, buch, [&](int seite, int von) {
        const QString text = QStringLiteral("Drucke Seite %1 von %2").arg(seite).arg(von);
        fortschritt.setLabelText(text);
        fortschritt.setValue(seite - 1);
        m_main.setzeStatus(text);
        m_main.Fortschritt()->setMaximum(von);
        m_main.Fortschritt()->setValue(seite);
        QCoreApplication::processEvents();
        return !fortschritt.wasCanceled();
    });
    fortschritt.close();
    m_main.setzeStatus(QString());
    m_main.Fortschritt()->setValue(0);
    // The printer is destroyed before the result is handled. A PDF device thereby lets go of its
    // file before it may be removed.
    gerät.reset();
    switch (ergebnis) {
    case Buchdruck::Fertig:
        break;
    case Buchdruck::Abgebrochen:
        // A half book is no book: the file goes.
        if (!pdf.isEmpty())
            QFile::remove(pdf);
        m_main.setzeStatus(QStringLiteral("Druck abgebrochen"));
        break;
    case Buchdruck::Fehler:
        Dialoge::fehler(this, QStringLiteral("Drucken auf \"%1\" ist fehlgeschlagen.").arg(ziel.isEmpty() ? kPdf : ziel));
        break;
    }
}

void TAuswertungFRM::ExportierenClick()
{
    // Offers CSV and HTML. The chosen filter's index comes back as ziel.format.
    const Dialoge::Speicherziel ziel =
        Dialoge::dateiSpeichernAls(this, QStringLiteral("Ergebnisse exportieren"), vorschlag(QStringLiteral("Ergebnisse ") + turnierName()),
                                   {kCsvFilter, kHtmlFilter});
    if (ziel.pfad.isEmpty())
        return;
    const QString pfad = ziel.pfad;
    // Format 1, the second filter, is HTML. Any other value gives CSV.
    const bool html = ziel.format == 1;

    const QVector<Rangliste> listen = alleRanglisten(Zusammenstellung::Einzeln);
    const QByteArray inhalt = html ? ergebnisseAlsHtml(listen, exportkopf()) : ergebnisseAlsCsv(listen, exportkopf());
    // QSaveFile writes to a temporary file and replaces the target only on commit. If any step
    // fails, an existing file is left as it was.
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size() || !datei.commit()) {
        Dialoge::fehler(this, QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden:\n%2").arg(pfad, datei.errorString()));
        return;
    }
    // The path goes to the status bar through the path panel, which shortens its folder part
    // first.
    m_main.setzeStatusPfad(QStringLiteral("Exportiert: "), QDir::toNativeSeparators(pfad));
}
