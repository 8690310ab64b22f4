// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QPdfWriter;

// Printers offered by the score-card window: the system's printers, then "PDF-Datei".
namespace Druckerliste {
inline const QString PdfDatei = QStringLiteral("PDF-Datei");
QStringList namen();
// The printer selected at start: the system's default, else "PDF-Datei".
QString vorgabe();
} // namespace Druckerliste

// Where a print goes. A system printer gets one job per page call (with its own title and
// copy count); "PDF-Datei" collects every page of a run in one file.
class Druckziel
{
public:
    Druckziel(const QString& drucker, const QString& pdfPfad, const QPageLayout& layout);
    ~Druckziel();
    Druckziel(const Druckziel&) = delete;
    Druckziel& operator=(const Druckziel&) = delete;

    // Prints one page kopien times. Returns false when the printer refused.
    bool seite(const QString& titel, int kopien, const std::function<void(QPainter&)>& zeichne);
    // A document of several pages: one job on a system printer, pages of the file for PDF.
    bool dokument(const QString& titel, int seiten, const std::function<void(QPainter&, int)>& zeichne);
    // Finishes the file; the destructor does it as well.
    void beenden();
    int gedruckteSeiten() const { return m_seiten; }

private:
    QString m_drucker;
    QString m_pdfPfad;
    QPageLayout m_layout;
    std::unique_ptr<QPdfWriter> m_pdf;
    std::unique_ptr<QPainter> m_painter;
    int m_seiten = 0;
};
