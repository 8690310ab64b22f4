// SPDX-License-Identifier: GPL-3.0-or-later
// The start list from the score-card window: the groups of the chosen day as CSV for
// spreadsheets or as PDF to post at the assembly area.
#include "cards/schiesskartenfrm.h"

#include "cards/startliste.h"
#include "cards/startlistendruck.h"
#include "core/cursor.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

namespace {
// The order of these two filters decides the format number: 0 is CSV, 1 is PDF.
const QString kCsv = QStringLiteral("CSV-Datei (*.csv)");
const QString kPdf = QStringLiteral("PDF-Datei (*.pdf)");
} // namespace

// Asks for a target, builds the chosen day's start list from the tournament database, and writes
// it as CSV or PDF. It reports a failure in a dialog and a success in the status bar.
void TSchießkartenFRM::StartlisteClick()
{
    const QString titel = QStringLiteral("Startliste exportieren");
    const int tag = gewählterTag();
    // Suggests the tournament file's folder with "Startliste Tag 2" for day 2.
    const QString vorschlag = QFileInfo(m_main.zustand.TurnierDatei).absolutePath() + QStringLiteral("/Startliste Tag %1").arg(tag);
    const Dialoge::Speicherziel ziel = Dialoge::dateiSpeichernAls(this, titel, vorschlag, {kCsv, kPdf});
    // An empty path means the dialog was cancelled.
    if (ziel.pfad.isEmpty())
        return;
    const QString pfad = ziel.pfad;
    const bool pdf = ziel.format == 1;

    Cursor& turnier = *m_main.Turnier();
    // Refreshes the tournament record so the course counts and names are current.
    turnier.aktualisieren();
    Kartentexte::Parcoursnamen p;
    p.parcours = int(turnier.zahl(QStringLiteral("Parcours")));
    p.zieleP1 = int(turnier.zahl(QStringLiteral("ZieleP1")));
    p.nameP1 = m_main.zustand.ParcoursName1;
    p.nameP2 = m_main.zustand.ParcoursName2;
    QVector<Startlistenzeile> zeilen = startliste(*m_main.DBTurnier(), tag, p);

    bool geschrieben = false;
    QString grund;
    if (pdf) {
        const Startlistendruck druck(std::move(zeilen), turnier.text(QStringLiteral("Name")), turnier.text(QStringLiteral("Veranstalter")),
                                     tag,
                                     QStringLiteral("Stand: ") + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
        QPdfWriter schreiber(pfad);
        schreiber.setTitle(QStringLiteral("Startliste ") + turnier.text(QStringLiteral("Name")));
        schreiber.setCreator(QStringLiteral("3D-Vendrel"));
        // 300 dots per inch for the PDF pages.
        schreiber.setResolution(300);
        geschrieben = druck.drucke(schreiber);
    } else {
        const QByteArray csv = startlisteAlsCsv(zeilen);
        QSaveFile datei(pfad);
        // QSaveFile replaces the target only on commit, and a short write counts as failure, so an
        // existing file stays intact when writing fails.
        geschrieben = datei.open(QIODevice::WriteOnly) && datei.write(csv) == csv.size() && datei.commit();
        grund = datei.errorString();
    }
    // The PDF branch gives no reason text, so its message names only the file.
    if (!geschrieben) {
        Dialoge::fehler(this, QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden.").arg(QDir::toNativeSeparators(pfad)) +
                                  (grund.isEmpty() ? QString() : QStringLiteral("\n") + grund));
        return;
    }
    m_main.setzeStatusPfad(QStringLiteral("Gespeichert: "), QDir::toNativeSeparators(pfad));
}
