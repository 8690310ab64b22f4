// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/turniertagfrm.h"

#include "desk/dialoge.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// With CustomizeWindowHint and only the title hint, the frame shows no close button.
TTurnierTagFRM::TTurnierTagFRM(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TTurnierTagFRM"));
    setWindowTitle(QStringLiteral("Turnier Tag"));
    setModal(true);
    setMinimumWidth(320);
    auto* layout = new QVBoxLayout(this);
    auto* gruppe = new QGroupBox(QStringLiteral(" Einstellung wählen "), this);
    gruppe->setObjectName(QStringLiteral("Tag"));
    auto* innen = new QVBoxLayout(gruppe);
    m_tag1 = new QRadioButton(QStringLiteral("Einstellungen für ersten Tag laden"), gruppe);
    m_tag1->setObjectName(QStringLiteral("Tag1"));
    m_tag2 = new QRadioButton(QStringLiteral("Einstellungen für zweiten Tag laden"), gruppe);
    m_tag2->setObjectName(QStringLiteral("Tag2"));
    // Day 1 is checked from the start, so the answer is 1 unless the second button is picked.
    m_tag1->setChecked(true);
    innen->addWidget(m_tag1);
    innen->addWidget(m_tag2);
    layout->addWidget(gruppe);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // OK is the only way to accept the dialog.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

int TTurnierTagFRM::gewählterTag() const
{
    // Any state other than "second button checked" gives day 1.
    return m_tag2->isChecked() ? 2 : 1;
}

int TTurnierTagFRM::frageTag()
{
    // The lambda centres the dialog on its parent's top-level window, runs it modally and answers
    // the chosen day as a QVariant.
    const QVariant antwort = Dialoge::auswahl(QStringLiteral("TurnierTag"), [this] {
        if (parentWidget())
            move(parentWidget()->window()->geometry().center() - rect().center());
        exec();
        return QVariant(gewählterTag());
    });
    const int tag = antwort.toInt();
    // Any answer other than 2 becomes 1. An empty QVariant, which converts to 0, also yields 1.
    return tag == 2 ? 2 : 1;
}

// Empty, so Escape, which calls reject(), leaves the dialog open.
void TTurnierTagFRM::reject() {}
