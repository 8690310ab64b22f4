// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/radiogruppe.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

// Each button's id in the group equals its position in einträge, so itemIndex and setItemIndex
// work with those positions.
TRadioGruppe::TRadioGruppe(const QString& titel, const QStringList& einträge, QWidget* parent)
    : QGroupBox(titel, parent), m_gruppe(new QButtonGroup(this))
{
    auto* spalte = new QVBoxLayout(this);
    for (int i = 0; i < einträge.size(); ++i) {
        auto* b = new QRadioButton(einträge.at(i), this);
        b->setObjectName(objectName() + QString::number(i));
        m_gruppe->addButton(b, i);
        spalte->addWidget(b);
    }
    // The state change, not the click: a key, a program or an assistive tool may select.
    connect(m_gruppe, &QButtonGroup::idToggled, this, [this](int id, bool gewählt) {
        // Only the button that is switched on reports, so one change emits geaendert once and not
        // twice.
        if (gewählt)
            Q_EMIT geaendert(id);
    });
}

int TRadioGruppe::itemIndex() const
{
    // QButtonGroup::checkedId returns -1 while no button is checked.
    return m_gruppe->checkedId();
}

void TRadioGruppe::setItemIndex(int index)
{
    // An index with no button selects nothing but still emits geaendert with that index.
    QAbstractButton* b = m_gruppe->button(index);
    if (b && !b->isChecked())
        b->setChecked(true); // reports through idToggled
    else
        Q_EMIT geaendert(index);
}

QRadioButton* TRadioGruppe::knopf(int index) const
{
    // The result is nullptr for an index with no button.
    return qobject_cast<QRadioButton*>(m_gruppe->button(index));
}
