// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/druckziel.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace Druckerliste {
// System printers come first and the PDF entry always last, so the list is never empty.
QStringList namen()
{
    QStringList n = QPrinterInfo::availablePrinterNames();
    n << PdfDatei;
    return n;
}

QString vorgabe()
{
    // When the system reports no default printer, PDF output is selected.
    const QString d = QPrinterInfo::defaultPrinterName();
    return d.isEmpty() ? PdfDatei : d;
}
} // namespace Druckerliste

Druckziel::Druckziel(const QString& drucker, const QString& pdfPfad, const QPageLayout& layout)
    : m_drucker(drucker), m_pdfPfad(pdfPfad), m_layout(layout)
{}

Druckziel::~Druckziel()
{
    // Finishing the file here means a Druckziel that goes out of scope still leaves a complete
    // PDF.
    beenden();
}

bool Druckziel::seite(const QString& titel, int kopien, const std::function<void(QPainter&)>& zeichne)
{
    // A copy count below 1 is treated as 1.
    kopien = std::max(1, kopien);
    if (m_drucker == Druckerliste::PdfDatei) {
        // The writer and its painter are created on the first page and kept for later calls, so
        // every page of a run goes into one file; if begin fails, both are dropped and the next
        // call tries again.
        if (!m_pdf) {
            m_pdf = std::make_unique<QPdfWriter>(m_pdfPfad);
            m_pdf->setPageLayout(m_layout);
            m_pdf->setResolution(600);
            m_pdf->setTitle(titel);
            m_pdf->setCreator(QStringLiteral("3D-Vendrel"));
            m_painter = std::make_unique<QPainter>();
            if (!m_painter->begin(m_pdf.get())) {
                m_painter.reset();
                m_pdf.reset();
                return false;
            }
        }
        for (int k = 0; k < kopien; ++k) {
            // A new page is started before each page except the first, so the file has no blank
            // trailing page.
            if (m_seiten > 0)
                m_pdf->newPage();
            zeichne(*m_painter);
            ++m_seiten;
        }
        return true;
    }
    // Each call is a new job on the system printer: the page is drawn once and the printer's copy
    // count repeats it, while the counter still adds every copy.
    QPrinter drucker(QPrinterInfo::printerInfo(m_drucker), QPrinter::HighResolution);
    drucker.setDocName(titel);
    drucker.setFullPage(true);
    drucker.setPageLayout(m_layout);
    drucker.setCopyCount(kopien);
    QPainter p;
    if (!p.begin(&drucker))
        return false;
    zeichne(p);
    p.end();
    m_seiten += kopien;
    return true;
}

// For PDF, each page goes through seite() with one copy and stops at the first failure; on a
// system printer, one painter spans all pages of a single job.
bool Druckziel::dokument(const QString& titel, int seiten, const std::function<void(QPainter&, int)>& zeichne)
{
    if (m_drucker == Druckerliste::PdfDatei) {
        for (int i = 0; i < seiten; ++i)
            if (!seite(titel, 1, [&](QPainter& p) { zeichne(p, i); }))
                return false;
        return true;
    }
    QPrinter drucker(QPrinterInfo::printerInfo(m_drucker), QPrinter::HighResolution);
    drucker.setDocName(titel);
    drucker.setFullPage(true);
    drucker.setPageLayout(m_layout);
    QPainter p;
    if (!p.begin(&drucker))
        return false;
    for (int i = 0; i < seiten; ++i) {
        if (i > 0)
            drucker.newPage();
        zeichne(p, i);
    }
    p.end();
    m_seiten += seiten;
    return true;
}

void Druckziel::beenden()
{
    // The painter is ended before the writer is released, which completes the file; a second call
    // does nothing, since both are already reset.
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    m_pdf.reset();
}
