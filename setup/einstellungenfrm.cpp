// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/einstellungenfrm.h"

#include "desk/dialoge.h"
#include "desk/led.h"
#include "core/listenfeld.h"
#include "desk/mainfrm.h"
#include "setup/eingabe.h"
#include "setup/radiogruppe.h"
#include "setup/updown.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// The base constructor has already built every widget by the time FormCreate runs, so FormCreate
// only loads values into them from the open tournament row.
TEinstellungenFRM::TEinstellungenFRM(TMainFRM& main, QWidget* parent) : TTurnierFormular(main, Art::Einstellungen, parent)
{
    setObjectName(QStringLiteral("EinstellungenFRM"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    resize(1102, 572);
    FormCreate();
}

void TEinstellungenFRM::FormCreate()
{
    m_main.setzeTitel(QStringLiteral("Einstellungen"));
    // If no tournament file is open yet, the file named in the shared state is opened first, so
    // that the Turnier cursor below can exist.
    if (!m_main.turnierOffen())
        m_main.öffneTurnierDatei(m_main.zustand.TurnierDatei);
    Cursor* t = m_main.Turnier();
    if (t && !t->istOffen())
        t->öffnen();
    // Starting a new tournament stays blocked while this dialog is up; beimSchließen enables the
    // button again.
    m_main.knopf(QStringLiteral("BT_TurnierNeu"))->setEnabled(false);
    if (!t)
        return; // nothing open: the dialog shows empty fields

    m_turnierName->setText(t->text(QStringLiteral("Name")));
    Veranstalter->setText(t->text(QStringLiteral("Veranstalter")));
    // A Dauer of 1 selects "Einen Tag" and any other value selects "Zwei Tage". setItemIndex
    // always emits geaendert, so TageClick already runs here, before the course choice has been
    // read from the file.
    Tage->setItemIndex(t->zahl(QStringLiteral("Dauer")) == 1 ? 0 : 1);
    const int p1 = int(t->zahl(QStringLiteral("ZieleP1")));
    // Setting the text fires AnzZieleChange, which writes 0 as the entry count into both target
    // captions. zieleTitelMitAnzahl below puts the real counts back once the lists are filled.
    AnzZiele->setText(QString::number(p1));
    AnzahlZiele->setPosition(p1);
    // füllen sorts the class and bow lists but keeps the stored order of the target lists.
    füllen(m_klassen, textZuListe(t->text(QStringLiteral("Klassen"))));
    füllen(m_bogen, textZuListe(t->text(QStringLiteral("Bogen"))));
    füllen(m_ziele1, textZuListe(t->text(QStringLiteral("Ziele1"))));
    füllen(m_ziele2, textZuListe(t->text(QStringLiteral("Ziele2"))));
    NameP1->setText(t->text(QStringLiteral("NameP1")));
    NameP2->setText(t->text(QStringLiteral("NameP2")));
    // These are the values kept for BT_SpeichernClick, which compares them with the fields to
    // detect a change of days or courses.
    m_alteDauer = int(t->zahl(QStringLiteral("Dauer")));
    m_alterParcours = int(t->zahl(QStringLiteral("Parcours")));
    // Any stored Parcours value other than 1 counts as two courses, so both 0 and 2 select "2
    // Parcours".
    const bool zwei = m_alterParcours != 1;
    Parcours->setItemIndex(zwei ? 1 : 0);
    for (QWidget* w : std::initializer_list<QWidget*>{NameP1, NameP2, m_lName1, m_lName2})
        w->setEnabled(zwei);
    LGes->setVisible(zwei);
    if (zwei)
        LGes->setText(QStringLiteral("Gesamt: ") + QString::number(2 * anzahlZiele()));
    m_main.knopf(QStringLiteral("BT_SchiessKarten"))->setEnabled(true);
    zieleTitelMitAnzahl();
    // TageClick runs once more, now that the course choice is loaded. For one day it forces "1
    // Parcours" and disables the choice; for two days it applies ParcoursClick to the loaded
    // choice.
    TageClick();
}

// Uses the short caption with each list's real entry count and the target number as it is
// currently typed.
void TEinstellungenFRM::zieleTitelMitAnzahl()
{
    m_ziele1.box->setTitle(Eingabe::zieleKurztitel(m_ziele1.liste->count(), AnzZiele->text()));
    m_ziele2.box->setTitle(Eingabe::zieleKurztitel(m_ziele2.liste->count(), AnzZiele->text()));
}

// The captions are rebuilt on every show, because any change to the target number in between
// resets their counts to 0.
void TEinstellungenFRM::showEvent(QShowEvent* e)
{
    TTurnierFormular::showEvent(e);
    zieleTitelMitAnzahl();
    m_turnierName->setFocus();
}

// plusClick calls this only for the two target groups, after an entry was added or edited.
void TEinstellungenFRM::nachPlus(Listengruppe& g)
{
    g.box->setTitle(Eingabe::zieleKurztitel(g.liste->count(), AnzZiele->text()));
}

void TEinstellungenFRM::nachMinus(Listengruppe&)
{
    // Removing a target leaves the caption as it is.
}

// The club mode is written in four places: the shared state, the QVX field of the Turnier row, the
// status label and the Programm/QVX ini key. The dialog then closes without storing any other
// field.
void TEinstellungenFRM::schalteKlubmodus(bool an)
{
    m_main.zustand.QVXModus = an;
    Cursor* t = m_main.Turnier();
    t->bearbeiten();
    t->setze(QStringLiteral("QVX"), an);
    t->speichern();
    m_main.LQVX()->setText(an ? QStringLiteral("QVX") : QString());
    m_main.ini().schreibeWahr(QStringLiteral("Programm"), QStringLiteral("QVX"), an);
    m_main.LQVX()->setToolTip(an ? QStringLiteral("QVX = TRUE") : QStringLiteral("QVX = FALSE"));
    BT_AbbrechenClick();
}

// With no open tournament row, nothing happens and the dialog stays open.
void TEinstellungenFRM::BT_SpeichernClick()
{
    Cursor* t = m_main.Turnier();
    if (!t || !t->istOffen())
        return;
    // Eingabe::klubschalter decides from the name, the organiser and the preset box whether this
    // save is a club-mode switch. If it is, only the club mode changes and the dialog closes.
    switch (Eingabe::klubschalter(m_turnierName->text(), Veranstalter->text(), Vorgabe->isChecked())) {
    case Eingabe::Klubschalter::An:
        schalteKlubmodus(true);
        return;
    case Eingabe::Klubschalter::Aus:
        schalteKlubmodus(false);
        return;
    case Eingabe::Klubschalter::Keiner:
        break;
    }
    // The presets are taken from the fields as shown, before the one-day case below forces the
    // course choice.
    if (Vorgabe->isChecked())
        WriteIni();

    if (Tage->itemIndex() != 1)
        Parcours->setItemIndex(0);
    Turnierkopf kopf = kopfAusFeldern();
    Turnierzustand& z = m_main.zustand;
    kopf.qvx = z.QVXModus;
    // For example, a tournament created with one day and one course and now saved with two days
    // and two courses counts as changed: both QVX and Import are cleared.
    const bool umgestellt = kopf.dauer != m_alteDauer || kopf.parcours != m_alterParcours;
    if (umgestellt)
        kopf.qvx = false;

    Datenbank& db = *m_main.DBTurnier();
    try {
        // Header and the groups that no longer exist change together or not at all.
        Transaktion tx(db);
        t->bearbeiten();
        setzeKopf(*t, kopf);
        if (umgestellt)
            t->setze(QStringLiteral("Import"), false);
        t->speichern();
        t->aktualisieren();
        Cursor* s = m_main.Schütze();
        if (!s->istOffen())
            s->öffnen();
        // Entries of the Schütze table above the new total, kopf.zieleGes(), are removed within
        // the same transaction as the header.
        entferneGruppenÜber(*s, kopf.zieleGes());
        tx.bestätigen();
    } catch (const DatenbankFehler& e) {
        t->abbrechen();
        t->aktualisieren();
        if (m_main.Schütze()->istOffen())
            m_main.Schütze()->aktualisieren();
        m_main.InitTurnier(); // the matrix was built from the header that was rolled back
        Dialoge::fehler(this, QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.\n") + e.meldung());
        return;
    }
    // The shared state follows the file only once the file has changed.
    if (kopf.parcours == 2) {
        z.ParcoursName1 = kopf.nameP1;
        z.ParcoursName2 = kopf.nameP2;
    } else {
        // One course: the names stay in the file for a later change back to two.
        z.ParcoursName1.clear();
        z.ParcoursName2.clear();
    }
    z.ZieleGesamt = kopf.zieleGes();
    // An odd total such as 15 sets ZieleUngerade; 28 clears it.
    z.ZieleUngerade = z.ZieleGesamt % 2 == 1;
    // The shooting card is recomputed from the new total before InitTurnier rebuilds the
    // tournament view.
    m_main.BerechneSchießKarte(z.ZieleGesamt);
    // Restarted after the groups were cleared, so the station gets the list as it now is.
    if (m_main.station().verbunden())
        m_main.station().neuStarten();
    m_main.InitTurnier();
    schließeFenster();
}

// Nothing is written to the file; beimSchließen still restores the main window.
void TEinstellungenFRM::BT_AbbrechenClick()
{
    schließeFenster();
}

// This runs once per dialog, through closeEvent, whether the dialog was saved, cancelled or closed
// by the main window. The card is rebuilt from zustand.ZieleGesamt, which holds the new total only
// after a successful save.
void TEinstellungenFRM::beimSchließen()
{
    m_main.BerechneSchießKarte(m_main.zustand.ZieleGesamt);
    m_main.setzeStatus(QString());
    if (Cursor* t = m_main.Turnier())
        m_main.setWindowTitle(QStringLiteral("3D-Vendel - ") + t->text(QStringLiteral("Name")));
    m_main.knopf(QStringLiteral("BT_TurnierNeu"))->setEnabled(true);
    m_main.setzeTitel(QString());
    // Discovery runs exactly while the lamp shows the searching state (yellow). When the
    // main window closes the dialog itself (closing the tournament, ending the program)
    // the timer stays as the main window has set it.
    if (m_selbstGeschlossen && m_main.Led())
        m_main.station().setzeTimer(m_main.Led()->farbe() == TLed::Farbe::Gelb);
    m_main.knopf(QStringLiteral("BT_SchiessKarten"))->setEnabled(true);
    // The "Stoppen1" action is looked up by name and only touched if the main window has it.
    if (QAction* a = m_main.aktion(QStringLiteral("Stoppen1")))
        a->setEnabled(true);
}
