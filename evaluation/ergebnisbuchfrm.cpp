// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ergebnisbuchfrm.h"

#include "desk/dialoge.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TErgebnisbuchFRM::TErgebnisbuchFRM(const QStringList& drucker, const QString& vorgabe, QWidget* parent, const QVector<QDate>& tage,
                                   int dauer)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TErgebnisbuchFRM"));
    setWindowTitle(QStringLiteral("Alle Listen drucken"));
    auto* haupt = new QVBoxLayout(this);

    auto* listen = new QGroupBox(QStringLiteral("Listen:"), this);
    listen->setObjectName(QStringLiteral("Listen"));
    auto* spalte = new QVBoxLayout(listen);
    // The three radio buttons share the group box as parent, so Qt keeps them mutually exclusive;
    // Einzeln starts checked.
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
    // findText gives −1 when vorgabe is not among the printers, and max turns that into the first
    // entry.
    m_drucker->setCurrentIndex(std::max(0, m_drucker->findText(vorgabe)));
    form->addRow(QStringLiteral("&Drucker:"), m_drucker);
    // The date(s) on the title page; stored with the tournament when the book is printed.
    const int anzahl = dauer == 2 ? 2 : 1;
    // anzahl is 2 only for dauer 2; every other dauer gets a single date field.
    for (int t = 1; t <= anzahl; ++t) {
        auto* datum = new QDateEdit(this);
        datum->setObjectName(QStringLiteral("Datum") + QString::number(t));
        datum->setCalendarPopup(true);
        datum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // Fallback when no stored date exists: today for day 1, and for day 2 the day after
        // whatever the day-1 field already holds, whether stored or today.
        const QDate vorher = t > 1 && !m_tage.isEmpty() ? m_tage.last()->date().addDays(1) : QDate::currentDate();
        // tage.value returns an invalid QDate past the end of tage, so a short or empty tage falls
        // back as above.
        datum->setDate(tage.value(t - 1).isValid() ? tage.value(t - 1) : vorher);
        form->addRow(anzahl == 1 ? QStringLiteral("D&atum:") : QStringLiteral("D&atum %1. Tag:").arg(t), datum);
        // The field is appended last, so the next pass's m_tage.last() is this field.
        m_tage << datum;
    }
    haupt->addLayout(form);

    auto* knöpfe = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Ok is relabelled Drucken but still emits accepted, so the dialog closes with
    // QDialog::Accepted.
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
    // Einzeln is the fallback when neither of the other two buttons is checked.
    Zusammenstellung art = Zusammenstellung::Einzeln;
    if (m_alleBogen->isChecked())
        art = Zusammenstellung::AlleBogenklassen;
    else if (m_alleKlassen->isChecked())
        art = Zusammenstellung::AlleSchützenklassen;
    QVariantList tage;
    // One date per field in day order: one entry for a one-day tournament and two for a two-day
    // one.
    for (const QDateEdit* d : m_tage)
        tage << d->date();
    return {{QStringLiteral("art"), int(art)}, {QStringLiteral("drucker"), m_drucker->currentText()}, {QStringLiteral("tage"), tage}};
}

QVariantMap TErgebnisbuchFRM::frage(QWidget* parent, const QStringList& drucker, const QString& vorgabe, const QVector<QDate>& tage,
                                    int dauer)
{
    // The dialog is built and run inside the callback handed to Dialoge::auswahl. A cancelled
    // dialog yields an empty QVariantMap, which frage passes on unchanged as its cancel result.
    return Dialoge::auswahl(QStringLiteral("Ergebnisbuch"),
                            [&]() -> QVariant {
                                TErgebnisbuchFRM dlg(drucker, vorgabe, parent, tage, dauer);
                                if (dlg.exec() != QDialog::Accepted)
                                    return QVariantMap();
                                return dlg.wahl();
                            })
        .toMap();
}
