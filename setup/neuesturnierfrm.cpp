// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/neuesturnierfrm.h"

#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "setup/eingabe.h"
#include "setup/radiogruppe.h"
#include "setup/updown.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

// The Speichern button starts disabled and is enabled whenever the name field holds any text.
TNeuesTurnierFrm::TNeuesTurnierFrm(TMainFRM& main, QWidget* parent) : TTurnierFormular(main, Art::NeuesTurnier, parent)
{
    setObjectName(QStringLiteral("NeuesTurnierFrm"));
    setWindowTitle(QStringLiteral("Neues Turnier"));
    resize(1111, 536);
    BT_Speichern->setEnabled(false);
    // The lambda runs on every text change, so clearing the name disables saving again.
    connect(m_turnierName, &QLineEdit::textChanged, this, [this](const QString& t) { BT_Speichern->setEnabled(!t.isEmpty()); });
    FormCreate();
}

void TNeuesTurnierFrm::FormCreate()
{
    m_main.setzeTitel(QStringLiteral("Turnier Neu"));
    // The presets are read afresh every time the dialog is made.
    m_main.ini().neuLesen();
    // All fields start from the presets in the ini file, not from any open tournament.
    const Turniervorgaben v = leseVorgaben(m_main.ini());
    Veranstalter->setText(v.veranstalter);
    AnzahlZiele->setPosition(v.anzZiele);
    // A new dialog has empty target lists, so both captions show 0 entries against the preset
    // target count.
    m_ziele1.box->setTitle(Eingabe::zieleKurztitel(0, QString::number(anzahlZiele())));
    m_ziele2.box->setTitle(Eingabe::zieleKurztitel(0, QString::number(anzahlZiele())));
    NameP1->setText(v.nameP1);
    NameP2->setText(v.nameP2);
    // The shared club mode follows the presets. In club mode the course choice is locked and the
    // second target list is hidden.
    m_main.zustand.QVXModus = v.qvx;
    if (v.qvx) {
        Parcours->setEnabled(false);
        m_ziele2.box->setVisible(false);
    }
    // Parcours->setItemIndex(0) already fires ParcoursClick through geaendert. The explicit enable
    // and visibility lines repeat its effect so the state holds whatever order the signals arrive
    // in.
    const auto einParcours = [this] {
        Parcours->setItemIndex(0);
        NameP1->setEnabled(false);
        NameP2->setEnabled(false);
        LGes->setVisible(false);
    };
    if (v.dauer == 1) {
        Tage->setItemIndex(0);
        // One day never allows a second course, so the course choice is disabled.
        Parcours->setEnabled(false);
        einParcours();
    } else {
        Tage->setItemIndex(1);
        Parcours->setEnabled(true);
        if (v.parcours == 1) {
            einParcours();
        } else {
            // Two courses switch the club mode off and clear its label. For example, presets with
            // qvx set, dauer 2 and parcours 2 end with QVXModus false.
            m_main.zustand.QVXModus = false;
            m_main.LQVX()->clear();
            Parcours->setItemIndex(1);
            NameP1->setEnabled(true);
            NameP2->setEnabled(true);
            LGes->setVisible(true);
        }
    }
    // Only the class and bow lists come from the presets; füllen sorts both. The target lists
    // start empty.
    füllen(m_bogen, v.bogen);
    füllen(m_klassen, v.klassen);
}

void TNeuesTurnierFrm::showEvent(QShowEvent* e)
{
    TTurnierFormular::showEvent(e);
    m_turnierName->setFocus();
}

void TNeuesTurnierFrm::nachPlus(Listengruppe& g)
{
    // Unlike the settings dialog, the full caption with the course number is rebuilt both after
    // adding and after removing.
    g.box->setTitle(Eingabe::zieleTitel(g.parcours, g.liste->count(), AnzZiele->text()));
}

void TNeuesTurnierFrm::nachMinus(Listengruppe& g)
{
    g.box->setTitle(Eingabe::zieleTitel(g.parcours, g.liste->count(), AnzZiele->text()));
}

void TNeuesTurnierFrm::BT_SpeichernClick()
{
    const QString name = m_turnierName->text();
    // The suggested file name is derived from the tournament name by Eingabe::dateiVorschlag.
    QString pfad = Dialoge::dateiSpeichern(this, QStringLiteral("Speichern"), Eingabe::dateiVorschlag(name),
                                           QStringLiteral("*.tm4 (*.tm4)"), QStringLiteral(".tm4"), false);
    // A name without a suffix gets ".tm4": "Turnier" becomes "Turnier.tm4". A name with any other
    // suffix, such as "Turnier.txt", keeps it.
    if (!pfad.isEmpty() && QFileInfo(pfad).suffix().isEmpty())
        pfad += QStringLiteral(".tm4");
    // The question before replacing a file is asked here rather than inside the file
    // dialog, so that it is the same prompt on every platform.
    if (!pfad.isEmpty() && QFileInfo::exists(pfad) &&
        !Dialoge::frage(this,
                        QStringLiteral("Die Datei \"%1\" ist bereits vorhanden.\nSoll sie ersetzt werden?").arg(QFileInfo(pfad).fileName()),
                        QStringLiteral("Speichern"), QMessageBox::Warning))
        pfad.clear();
    // An empty path means the file dialog was cancelled or replacing was declined. The dialog
    // stays open.
    if (pfad.isEmpty()) {
        NeuGespeichert = false;
        return;
    }
    NeuGespeichert = true;
    // The presets are stored before the file is created, so they are kept even if creating fails.
    if (Vorgabe->isChecked())
        WriteIni();

    Turnierkopf kopf = kopfAusFeldern();
    // With one course no course names are stored in the new file.
    if (kopf.parcours == 1) {
        kopf.nameP1.clear();
        kopf.nameP2.clear();
    }
    kopf.qvx = m_main.zustand.QVXModus;
    QString fehler;
    // If the file cannot be created, the error is shown and the dialog stays open with
    // NeuGespeichert reset.
    if (!legeTurnierAn(pfad, kopf, &fehler)) {
        NeuGespeichert = false;
        Dialoge::fehler(this, QStringLiteral("Das Turnier konnte nicht gespeichert werden.\n") + fehler);
        return;
    }
    QCoreApplication::processEvents();

    // Opening goes through the main window, which makes the new file the current tournament.
    if (!m_main.öffneTurnierDatei(pfad, &fehler)) {
        NeuGespeichert = false;
        Dialoge::fehler(this, QStringLiteral("Das neue Turnier konnte nicht geöffnet werden.\n") + fehler);
        return;
    }
    m_main.setzeTitel(QString());
    m_main.setzeStatus(QString());
    // With a fresh tournament open, opening another file is blocked. Close, registration and cards
    // are enabled, and results stay disabled until there are entries.
    m_main.knopf(QStringLiteral("BT_TurnierOpen"))->setEnabled(false);
    for (const char* n : {"BT_TurnierClose", "BT_Anmeldung", "BT_SchiessKarten"})
        m_main.knopf(QString::fromLatin1(n))->setEnabled(true);
    for (const char* n : {"BT_Kolventa", "BT_Ergebnisse", "BT_Auswertung"})
        m_main.knopf(QString::fromLatin1(n))->setEnabled(false);
    m_main.knopf(QStringLiteral("BT_TurnierNeu"))->setText(QStringLiteral("Turniereinstellungen"));
    m_main.InitTurnier();
    // The station timer is switched on for the newly opened tournament.
    m_main.station().setzeTimer(true);
    m_main.setWindowTitle(QStringLiteral("3D-Vendel - ") + kopf.name);
    schließeFenster();
}

void TNeuesTurnierFrm::BT_AbbrechenClick()
{
    // Cancelling switches the station timer off before closing.
    m_main.station().setzeTimer(false);
    NeuGespeichert = false;
    schließeFenster();
}

// NeuGespeichert is still true at close only if the last Speichern got through creating and
// opening the file; every failure path resets it.
void TNeuesTurnierFrm::beimSchließen()
{
    if (NeuGespeichert)
        m_main.BerechneSchießKarte(m_main.zustand.ZieleGesamt);
    m_main.setzeStatus(QString());
    m_main.setzeTitel(QString());
    m_main.knopf(QStringLiteral("BT_TurnierNeu"))->setEnabled(true);
    m_main.knopf(QStringLiteral("BT_TurnierOpen"))->setEnabled(true);
}
