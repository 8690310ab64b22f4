// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/listendrucker.h"

#include "desk/dialoge.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

std::unique_ptr<QPrinter> listenDrucker(QWidget* eltern, const QString& ziel, const QString& vorschlag, const QString& turnierDatei)
{
    // Any name except "PDF-Datei" is taken as a system printer; an empty choice falls through to
    // the PDF path.
    if (!ziel.isEmpty() && ziel != QStringLiteral("PDF-Datei"))
        return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(ziel), QPrinter::HighResolution);
    // Lists go next to the tournament file, as the score cards do.
    QString name = vorschlag;
    // Without a tournament file the dialog gets the bare proposed name.
    if (!turnierDatei.isEmpty())
        name.prepend(QFileInfo(turnierDatei).absolutePath() + QLatin1Char('/'));
    const QString pfad = Dialoge::dateiSpeichern(eltern, QStringLiteral("PDF-Datei speichern"), name + QStringLiteral(".pdf"),
                                                 QStringLiteral("PDF-Dateien (*.pdf)"), QStringLiteral(".pdf"));
    // An empty path means the dialog was cancelled, so the caller must handle nullptr.
    if (pfad.isEmpty())
        return nullptr;
    // The caller owns the printer and its PDF output file name.
    auto drucker = std::make_unique<QPrinter>(QPrinter::HighResolution);
    drucker->setOutputFormat(QPrinter::PdfFormat);
    drucker->setOutputFileName(pfad);
    return drucker;
}
