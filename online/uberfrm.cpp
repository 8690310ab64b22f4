// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/uberfrm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a fixed-size modal About dialog and, while the shared change-log text is non-empty, shows
// that text in place of the two notices. showEvent saves the notices' texts and the first notice's
// minimum height each time the dialog opens, then swaps in the log; done restores them on every
// close, so the next opening starts from the original notices. Only the close button empties the
// shared text, so closing by a reject such as Escape shows the same log again next time.
TÜberFRM::TÜberFRM(QString& aenderungenText, QWidget* parent) : QDialog(parent), m_aenderungen(aenderungenText)
{
    setObjectName(QStringLiteral("TUeberFRM"));
    setWindowTitle(QStringLiteral("Über 3D-Vendrel"));
    // The flags keep only a title bar, without system buttons, so the dialog closes through its
    // button or a reject.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFixedSize(420, 420);
    setStyleSheet(
        QStringLiteral("QDialog#TUeberFRM { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #dfe9f5, stop:1 #ffffff); }"));

    auto* layout = new QVBoxLayout(this);
    auto* titel = new QLabel(QStringLiteral("3D-Vendrel"), this);
    titel->setObjectName(QStringLiteral("sLabel1"));
    QFont f = titel->font();
    f.setPointSize(26);
    f.setBold(true);
    titel->setFont(f);
    titel->setAlignment(Qt::AlignCenter);
    sLabel2 = new QLabel(this);
    sLabel2->setObjectName(QStringLiteral("sLabel2"));
    sLabel2->setAlignment(Qt::AlignCenter);
    sLabel3 = new QLabel(QStringLiteral("Turnierverwaltung für 3D-Bogenturniere: Anmeldung, Gruppen, Schießkarten, "
                                        "Ergebnisse und Auswertung."),
                         this);
    sLabel3->setObjectName(QStringLiteral("sLabel3"));
    sLabel4 = new QLabel(QStringLiteral("Die Turnierdateien bleiben auf Ihrem Rechner. Sichern Sie sie vor und nach "
                                        "jedem Turniertag."),
                         this);
    sLabel4->setObjectName(QStringLiteral("sLabel4"));
    for (QLabel* l : {sLabel3, sLabel4}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
    }
    // The licence goes below the program's own notices and stays while a change log shows.
    auto* lizenz = new QLabel(QStringLiteral("Freie Software unter der GNU General Public License, Version 3 oder "
                                             "neuer (GPL-3.0-or-later), ohne jede Gewährleistung."),
                              this);
    lizenz->setObjectName(QStringLiteral("LabelLizenz"));
    lizenz->setWordWrap(true);
    lizenz->setAlignment(Qt::AlignCenter);
    QFont klein = lizenz->font();
    klein.setPointSizeF(klein.pointSizeF() * 0.9);
    lizenz->setFont(klein);
    // Set before any showEvent, so the height saved and later restored there is 80.
    sLabel3->setMinimumHeight(80);
    sButton1 = new QPushButton(QStringLiteral("Schließen"), this);
    sButton1->setObjectName(QStringLiteral("sButton1"));
    connect(sButton1, &QPushButton::clicked, this, [this] { sButton1Click(); });

    layout->addWidget(titel);
    layout->addWidget(sLabel2);
    layout->addWidget(sLabel3);
    layout->addWidget(sLabel4);
    layout->addStretch();
    layout->addWidget(lizenz);
    layout->addWidget(sButton1, 0, Qt::AlignCenter);
}

void TÜberFRM::showEvent(QShowEvent* e)
{
    sLabel2->setText(QStringLiteral("Version 4.11.1.") + QString::number(BuildNummer));
    // Because done restores the labels before the dialog can show again, these saved values are
    // always the original notices, never the log.
    m_text3 = sLabel3->text();
    m_text4 = sLabel4->text();
    m_höhe3 = sLabel3->minimumHeight();
    if (!m_aenderungen.trimmed().isEmpty()) {
        sLabel4->clear();
        // The log needs more room and reads from the top left, unlike the centred notices.
        sLabel3->setMinimumHeight(253);
        sLabel3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The change log separates its heading with carriage returns; a label breaks at LF.
        QString text = m_aenderungen;
        // CRLF is replaced first so it becomes a single LF; the heading's "\r\r" then becomes two
        // LFs, a blank line.
        sLabel3->setText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
    QDialog::showEvent(e);
}

void TÜberFRM::sButton1Click()
{
    // The shared text is emptied through the reference, so the main window's copy is cleared as
    // well.
    if (!m_aenderungen.isEmpty())
        sLabel3->setText(m_text3);
    m_aenderungen.clear();
    accept();
}

void TÜberFRM::done(int r)
{
    stelleZurück();
    QDialog::done(r);
}

void TÜberFRM::stelleZurück()
{
    sLabel3->setText(m_text3);
    sLabel4->setText(m_text4);
    sLabel3->setMinimumHeight(m_höhe3);
    sLabel3->setAlignment(Qt::AlignCenter);
}
