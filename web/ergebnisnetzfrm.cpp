// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/ergebnisnetzfrm.h"

#include "desk/nuranzeige.h"
#include "web/ergebnisnetz.h"
#include "web/qrcode.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TErgebnisNetzFRM::TErgebnisNetzFRM(ErgebnisNetz& netz, QWidget* parent) : QDialog(parent), m_netz(netz)
{
    setObjectName(QStringLiteral("TErgebnisNetzFRM"));
    setWindowTitle(QStringLiteral("Ergebnisse im Netz"));

    m_anzeigen = new QCheckBox(QStringLiteral("Ergebnisse im Netz anzeigen"), this);
    m_anzeigen->setObjectName(QStringLiteral("CB_NetzAnzeigen"));

    auto* adresseTitel = new QLabel(QStringLiteral("Adresse:"), this);
    adresseTitel->setObjectName(QStringLiteral("LAdresse"));
    m_adresse = new QLineEdit(this);
    m_adresse->setObjectName(QStringLiteral("ED_Adresse"));
    NurAnzeige::markiere(m_adresse);
    m_adresse->setAccessibleName(QStringLiteral("Adresse:"));
    adresseTitel->setBuddy(m_adresse);
    // The address is shown 1.4 times the normal size, e.g. a 10 pt font becomes 14 pt.
    QFont groß = m_adresse->font();
    groß.setPointSizeF(groß.pointSizeF() * 1.4);
    m_adresse->setFont(groß);

    m_qr = new QLabel(this);
    m_qr->setObjectName(QStringLiteral("QR_Adresse"));
    m_qr->setAccessibleName(QStringLiteral("QR-Code der Adresse"));
    m_qr->setAlignment(Qt::AlignCenter);
    m_qr->setMinimumSize(240, 240);

    m_meldung = new QLabel(this);
    m_meldung->setObjectName(QStringLiteral("LB_Meldung"));
    m_meldung->setWordWrap(true);

    auto* knöpfe = new QDialogButtonBox(QDialogButtonBox::Close, this);
    knöpfe->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    knöpfe->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("BT_Schliessen"));
    // The Close button reports rejected, which is routed to close().
    connect(knöpfe, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    setMinimumWidth(420); // wide enough for the address and the hint beside the QR code
    layout->addWidget(m_anzeigen);
    layout->addWidget(adresseTitel);
    layout->addWidget(m_adresse);
    // Stretch 1 gives the QR label all extra height of the dialog.
    layout->addWidget(m_qr, 1);
    layout->addWidget(m_meldung);
    layout->addWidget(knöpfe);

    // clicked, not toggled: it is emitted only by the user, so setChecked in zeigeZustand does not
    // call schalte again.
    connect(m_anzeigen, &QCheckBox::clicked, this, [this](bool an) { CB_NetzAnzeigenClick(an); });
    // Every change of the server's state, including each timed retry, refreshes the controls.
    connect(&m_netz, &ErgebnisNetz::zustandGeaendert, this, &TErgebnisNetzFRM::zeigeZustand);
    zeigeZustand();
}

void TErgebnisNetzFRM::CB_NetzAnzeigenClick(bool an)
{
    // The result is ignored: a failure arrives through zustandGeaendert, and zeigeZustand then
    // sets the box back to the server's real state and shows the reason.
    m_netz.schalte(an);
}

void TErgebnisNetzFRM::zeigeZustand()
{
    const bool offen = m_netz.turnierOffen();
    const bool an = m_netz.an();
    m_anzeigen->setEnabled(offen);
    // The box follows whether the server runs, not the click, so a start that failed unchecks it
    // again.
    m_anzeigen->setChecked(an);
    const QString adresse = m_netz.adresse();
    m_adresse->setText(adresse);
    m_adresse->setEnabled(an);
    // The QR code is drawn only while the server runs; an empty pixmap clears it.
    m_qr->setPixmap(an ? QPixmap::fromImage(qrCode(adresse, 6)) : QPixmap());
    QString meldung;
    if (!offen)
        meldung = QStringLiteral("Es ist kein Turnier geöffnet.");
    else if (!m_netz.letzterFehler().isEmpty())
        meldung = m_netz.letzterFehler();
    else if (an)
        meldung = QStringLiteral("Handys und Bildschirme im Vereinsnetz zeigen die Ergebnisse unter dieser Adresse. "
                                 "Großbildanzeige: %1anzeige, Startgruppen: %1gruppen")
                      .arg(adresse);
    else
        meldung = QStringLiteral("Die Ergebnisse sind im Netz nicht sichtbar.");
    m_meldung->setText(meldung);
    // The message length varies, so the dialog is resized to fit it.
    adjustSize();
}
