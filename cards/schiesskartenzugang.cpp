// SPDX-License-Identifier: GPL-3.0-or-later
// The phone links from the score-card window: access cards per group and new links.
#include "cards/schiesskartenfrm.h"

#include "cards/druckziel.h"
#include "cards/zugangskarten.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "web/erfassung.h"
#include "web/netzadresse.h"
#include "web/zugang.h"

#include <QComboBox>
#include <QPainter>

// Reads the tournament header fresh on each click, builds the cards for the day chosen in the
// window, and prints them to the entry selected in the Drucker box, or to a PDF file when that
// entry is chosen.
void TSchießkartenFRM::PrintZugangskartenClick()
{
    Datenbank& db = *m_main.DBTurnier();
    const Erfassung::Kopf kopf = Erfassung::leseKopf(db, m_main.zustand.QVXModus, m_main.zustand.AltImport);
    Zugangskarten karten;
    // vorbereiten first makes sure tokens exist for the tournament, so the very first print also
    // creates the phone links.
    karten.vorbereiten(db, kopf, gewählterTag(), Netzadresse::basis(m_main.ini()));
    // The list is empty when no group has archers on the day, or when none of those groups has a
    // token.
    if (karten.karten().isEmpty()) {
        Dialoge::hinweis(this, QStringLiteral("Für diesen Tag ist keiner Gruppe ein Schütze zugeteilt."), QStringLiteral("Zugangskarten"));
        return;
    }
    const QString drucker = Drucker->currentText();
    QString pdf;
    // The file dialog runs only for the PDF entry, so pdf stays empty for a real printer. An empty
    // answer from the dialog stops here before anything is printed.
    if (drucker == Druckerliste::PdfDatei && (pdf = pdfDateiErfragen(QStringLiteral("Zugangskarten.pdf"))).isEmpty())
        return;
    // The card layout is A4 portrait with no margins, so the millimetre positions used in
    // zeichneSeite are measured from the paper's corner.
    Druckziel ziel(drucker, pdf, Zugangskarten::seitenLayout());
    // The lambda captures karten by reference and is called with each page index below
    // karten.seiten().
    if (!ziel.dokument(QStringLiteral("Zugangskarten"), karten.seiten(),
                       [&karten](QPainter& p, int seite) { karten.zeichneSeite(p, seite); }))
        Dialoge::fehler(this, QStringLiteral("Drucken auf \"%1\" ist fehlgeschlagen.").arg(drucker));
}

void TSchießkartenFRM::NeueZugängeClick()
{
    // The question comes first because Zugang::erneuere replaces every existing link.
    if (!Dialoge::frage(this,
                        QStringLiteral("Alle Telefon-Links werden ersetzt; die bisherigen gelten danach nicht mehr.\n"
                                       "Gedruckte Zugangskarten und Gruppenübersichten müssen neu gedruckt werden.\n\n"
                                       "Neue Zugänge erzeugen?"),
                        QStringLiteral("Neue Zugänge erzeugen")))
        return;
    // The header is read again here because erneuere needs the total number of targets and the
    // duration.
    const Erfassung::Kopf kopf = Erfassung::leseKopf(*m_main.DBTurnier(), m_main.zustand.QVXModus, m_main.zustand.AltImport);
    Zugang::erneuere(*m_main.DBTurnier(), kopf.ziele.ZieleGes, kopf.ziele.Dauer);
    Dialoge::hinweis(this, QStringLiteral("Neue Zugänge wurden erzeugt. Bitte die Zugangskarten neu drucken."),
                     QStringLiteral("Neue Zugänge erzeugen"));
}
