// SPDX-License-Identifier: GPL-3.0-or-later
// Printing from the score-card window: the current card, the blank card, print runs and
// the group overview.
#include "cards/schiesskartenfrm.h"

#include "cards/druckenfrm.h"
#include "cards/druckziel.h"
#include "cards/kartendruckliste.h"
#include "cards/uebersichtfrm.h"
#include "core/cursor.h"
#include "core/stationslink.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {
// A print the printer or the file refused must not pass for done.
void meldeDruckfehler(QWidget* fenster, const QString& drucker)
{
    // One message for every refused print, naming the printer or the PDF target.
    Dialoge::fehler(fenster, QStringLiteral("Drucken auf \"%1\" ist fehlgeschlagen.").arg(drucker));
}
} // namespace

// Suggests the name in the tournament file's folder. An empty result means the dialog was
// cancelled, and only a chosen path is remembered.
QString TSchießkartenFRM::pdfDateiErfragen(const QString& vorschlag)
{
    const QString ordner = QFileInfo(m_main.zustand.TurnierDatei).absolutePath();
    const QString pfad = Dialoge::dateiSpeichern(this, QStringLiteral("PDF-Datei speichern"), ordner + QLatin1Char('/') + vorschlag,
                                                 QStringLiteral("PDF-Dateien (*.pdf)"), QStringLiteral("pdf"));
    if (!pfad.isEmpty())
        m_letztePdf = pfad;
    return pfad;
}

// A PDF target without a path aborts. An empty table prints the blank card, and the current-page
// choice prints the shown card with its name; anything else prints every card of the selection in
// one run.
void TSchießkartenFRM::DruckenClick()
{
    Cursor& s = *m_schütze;
    TKReportFRM& r = report();
    const QString drucker = Drucker->currentText();
    QString pdf;
    if (drucker == Druckerliste::PdfDatei) {
        pdf = pdfDateiErfragen(QStringLiteral("Schießkarten.pdf"));
        if (pdf.isEmpty())
            return;
    }
    // 1.
    if (r.Schützen())
        r.Schützen()->aktualisieren();
    // The report's cursor was refreshed just above so that it sees changes before the window's
    // selection is copied.
    r.übernimm(s);
    const int nummer = s.istLeer() ? 1 : s.nummer();
    // One card as prepared, in as many copies as asked; then the window's own settings again.
    // Returns false when the printer or the file refused it.
    const auto druckeKarte = [&] {
        bool gedruckt = false;
        {
            Druckziel ziel(drucker, pdf, TKReportFRM::seitenLayout());
            gedruckt = ziel.seite(r.titel, Exemplare->value(), [&r](QPainter& p) { r.zeichne(p); });
        }
        m_main.zustand.OhneNamen = NoName->isChecked();
        r.titel = QStringLiteral("Schießkarten");
        Exemplare->setValue(1);
        return gedruckt;
    };

    if (s.istLeer()) {
        // 2. The blank card: unrotated targets, no name, no group, no barcode.
        m_main.zustand.OhneNamen = true;
        legeKarteAus(1);
        r.titel = QStringLiteral("Ohne Name");
        if (!druckeKarte())
            meldeDruckfehler(this, drucker);
        GleicheGruppe = false;
        RefreshPreview(1);
        return;
    }
    // Names are forced on for this one print, and druckeKarte restores the checkbox's setting
    // afterwards.
    if (RB2->isChecked()) {
        // 3. The card shown, always with the name.
        m_main.zustand.OhneNamen = false;
        GleicheGruppe = false;
        s.gehezu(nummer);
        r.übernimm(s);
        r.titel = r.NameLinks;
        // The ID is read while the cursor stands on the card, and it is marked only when the print
        // succeeds.
        const int id = int(s.zahl(QStringLiteral("ID")));
        const bool gedruckt = druckeKarte();
        // The preview was drawn with the name for this print; show the card as ticked again.
        zeigeKarteInVorschau();
        if (!gedruckt)
            meldeDruckfehler(this, drucker);
        else
            merkeGedruckt({id});
        return;
    }
    // 4. A print run.
    StationsTimerPause pause(m_main.station());
    QWidget* knöpfe = m_main.findChild<QFrame*>(QStringLiteral("Panel1"));
    // The panels stay disabled through the run; otherwise the processEvents below would accept
    // other clicks.
    sPanel1->setEnabled(false);
    if (knöpfe)
        knöpfe->setEnabled(false);
    const QString index = s.index();
    // Cards come out by course and group, and the previous index is restored after the run.
    s.setzeIndex(QStringLiteral("ByParcoursGruppe"));
    const int anzahl = s.anzahl();
    TDruckenFRM& d = druckDialog();
    d.Fortschritt->setMaximum(anzahl);
    d.Fortschritt->setValue(0);
    d.DruckText->setText(QStringLiteral("Drucke..."));
    d.show();

    m_imDruck = true;
    bool gestoppt = false;
    bool fehlgeschlagen = false;
    QVector<int> gedruckt;
    {
        Druckziel ziel(drucker, pdf, TKReportFRM::seitenLayout());
        GleicheGruppe = GleicherName = false;
        VorherGruppe = -1;
        VorherName.clear();
        s.erster(); // the after-scroll handler lays out the card
        for (int i = 1; i <= anzahl; ++i) {
            d.DruckText->setText(QStringLiteral("Drucke Seite ") + QString::number(i) + QStringLiteral(" von ") + QString::number(anzahl));
            d.Fortschritt->setValue(i);
            // Keeps the dialog drawn and lets a cancel set DruckAbbruch. That flag is checked only
            // after the page prints, so a press while page 3 is announced still prints page 3.
            QCoreApplication::processEvents();
            r.titel = RB3->isChecked() ? QStringLiteral("Gruppe ") + s.text(QStringLiteral("Gruppe")) : r.NameLinks;
            r.übernimm(s);
            if (!ziel.seite(r.titel, Exemplare->value(), [&r](QPainter& p) { r.zeichne(p); }))
                fehlgeschlagen = true;
            else if (!m_main.zustand.OhneNamen) // a card without name is no archer's card
                gedruckt << int(s.zahl(QStringLiteral("ID")));
            s.nächster();
            if (m_main.zustand.DruckAbbruch || fehlgeschlagen) {
                r.titel = QStringLiteral("Schießkarten");
                gestoppt = true;
                break;
            }
        }
    }
    m_imDruck = false;
    // 5.
    d.Fortschritt->setValue(anzahl);
    if (gestoppt)
        d.DruckText->setText(QStringLiteral("Druck abgebrochen."));
    d.Abbrechen->setText(gestoppt ? QStringLiteral("Schließen") : QStringLiteral("Fertig"));
    r.titel = QStringLiteral("Schießkarten");
    QCoreApplication::processEvents();
    Exemplare->setValue(1);
    // A local event loop keeps the finished dialog visible for nachlaufMs while the window stays
    // responsive.
    if (nachlaufMs > 0) {
        QEventLoop warten;
        QTimer::singleShot(nachlaufMs, &warten, &QEventLoop::quit);
        warten.exec();
    }
    // Even after a cancel or failure, the IDs of pages already printed are recorded below.
    d.close();
    // 6.
    merkeGedruckt(gedruckt);
    GleicheGruppe = false;
    s.setzeIndex(index);
    RefreshPreview(aktuelleGruppe());
    sPanel1->setEnabled(true);
    if (knöpfe)
        knöpfe->setEnabled(true);
    if (fehlgeschlagen)
        meldeDruckfehler(this, drucker);
}

void TSchießkartenFRM::merkeGedruckt(const QVector<int>& ids)
{
    // Nothing is recorded for an empty list. Otherwise the IDs are stored for the chosen day, and
    // then either the RB6 list is re-filtered or the unprinted ones are shown.
    if (ids.isEmpty())
        return;
    Kartendruck::merke(*m_main.DBTurnier(), ids, gewählterTag());
    if (RB6->isChecked())
        UpdateFilter(true);
    else
        ZeigeNichtGedruckt();
}

void TSchießkartenFRM::PrintÜbersichtClick()
{
    TÜbersichtFRM& ü = übersicht();
    ü.Tag = gewählterTag();
    ü.ÜbersichtErsteZeile = true;
    ü.Überschrift = QStringLiteral("Gruppenübersicht\n") + m_main.Turnier()->text(QStringLiteral("Name"));
    ü.vorbereiten();
    m_vorschauÜbersicht = true;
    // The preview uses the overview's page layout while showing it, and zeigeKarteInVorschau below
    // returns to the card.
    m_vorschauDrucker->setPageLayout(TÜbersichtFRM::seitenLayout());
    Preview->updatePreview();
    Preview->fitInView();

    const QString drucker = Drucker->currentText();
    QString pdf;
    // Short-circuit: a real printer needs no file, while the PDF target prints only when a path
    // was chosen.
    if (drucker != Druckerliste::PdfDatei || !(pdf = pdfDateiErfragen(QStringLiteral("Gruppenübersicht.pdf"))).isEmpty()) {
        Druckziel ziel(drucker, pdf, TÜbersichtFRM::seitenLayout());
        if (!ziel.dokument(ü.titel, ü.seiten(), [&ü](QPainter& p, int seite) { ü.zeichneSeite(p, seite); }))
            meldeDruckfehler(this, drucker);
    }
    GleicheGruppe = GleicherName = false;
    zeigeKarteInVorschau();
    // Whatever was selected before, the window returns to all groups.
    RB1->setChecked(true);
    RB1Click();
}
