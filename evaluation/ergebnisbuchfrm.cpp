// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ergebnisbuchfrm.h"

#include "desk/dialoge.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TErgebnisbuchFRM::TErgebnisbuchFRM(const QStringList& drucker, const QString& vorgabe, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TErgebnisbuchFRM"));
    setWindowTitle(QStringLiteral("Alle Listen drucken"));
    auto* haupt = new QVBoxLayout(this);

    auto* listen = new QGroupBox(QStringLiteral("Listen:"), this);
    listen->setObjectName(QStringLiteral("Listen"));
    auto* spalte = new QVBoxLayout(listen);
    m_einzeln = new QRadioButton(QStringLiteral("Jede Schützenklasse mit jeder Bogenklasse"), listen);
    m_einzeln->setObjectName(QStringLiteral("RB_Einzeln"));
    m_alleBogen = new QRadioButton(QStringLiteral("Je Schützenklasse alle Bogenklassen zusammen"), listen);
    m_alleBogen->setObjectName(QStringLiteral("RB_AlleBogen"));
    m_alleKlassen = new QRadioButton(QStringLiteral("Je Bogenklasse alle Schützenklassen zusammen"), listen);
    m_alleKlassen->setObjectName(QStringLiteral("RB_AlleKlassen"));
    m_einzeln->setChecked(true);
    for (QRadioButton* r : {m_einzeln, m_alleBogen, m_alleKlassen})
        spalte->addWidget(r);
    haupt->addWidget(listen);

    auto* form = new QFormLayout;
    m_drucker = new QComboBox(this);
    m_drucker->setObjectName(QStringLiteral("Drucker"));
    m_drucker->addItems(drucker);
    m_drucker->setCurrentIndex(std::max(0, m_drucker->findText(vorgabe)));
    form->addRow(QStringLiteral("&Drucker:"), m_drucker);
    haupt->addLayout(form);

    auto* knöpfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    knöpfe->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Drucken"));
    knöpfe->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BT_Drucken"));
    knöpfe->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(knöpfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(knöpfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
    haupt->addWidget(knöpfe);
    m_einzeln->setFocus();
}

QVariantMap TErgebnisbuchFRM::wahl() const
{
    Zusammenstellung art = Zusammenstellung::Einzeln;
    if (m_alleBogen->isChecked())
        art = Zusammenstellung::AlleBogenklassen;
    else if (m_alleKlassen->isChecked())
        art = Zusammenstellung::AlleSchützenklassen;
    return {{QStringLiteral("art"), int(art)}, {QStringLiteral("drucker"), m_drucker->currentText()}};
}

QVariantMap TErgebnisbuchFRM::frage(QWidget* parent, const QStringList& drucker, const QString& vorgabe)
{
    return Dialoge::auswahl(QStringLiteral("Ergebnisbuch"),
                            [&]() -> QVariant {
                                TErgebnisbuchFRM dlg(drucker, vorgabe, parent);
                                if (dlg.exec() != QDialog::Accepted)
                                    return QVariantMap();
                                return dlg.wahl();
                            })
        .toMap();
}
