// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/updown.h"

#include "desk/nuranzeige.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

// The position starts at min and the field shows it; no positionGeaendert is sent for this
// starting value.
TUpDown::TUpDown(QLineEdit* feld, int min, int max, QWidget* parent)
    : QWidget(parent), m_feld(feld), m_hoch(new QToolButton(this)), m_runter(new QToolButton(this)), m_min(min), m_max(max), m_position(min)
{
    auto* spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    for (QToolButton* b : {m_hoch, m_runter}) {
        // Auto-repeat makes a held button step again and again, and each step passes through
        // schritt and so through the clamp.
        b->setAutoRepeat(true);
        b->setFixedSize(18, 12);
        spalte->addWidget(b);
    }
    m_hoch->setArrowType(Qt::UpArrow);
    m_runter->setArrowType(Qt::DownArrow);
    m_hoch->setAccessibleName(QStringLiteral("Mehr Scheiben"));
    m_runter->setAccessibleName(QStringLiteral("Weniger Scheiben"));
    connect(m_hoch, &QToolButton::clicked, this, [this] { schritt(1); });
    connect(m_runter, &QToolButton::clicked, this, [this] { schritt(-1); });
    NurAnzeige::markiere(m_feld);
    m_feld->setText(QString::number(m_position));
    // The filter on the field lets its arrow keys and wheel reach eventFilter below.
    m_feld->installEventFilter(this);
}

void TUpDown::setPosition(int wert)
{
    wert = std::clamp(wert, m_min, m_max);
    // The text is set even when the position does not change, so the field always shows the
    // clamped value: with max 50 and position 50, schritt(1) writes 50 again and sends no signal.
    m_feld->setText(QString::number(wert));
    if (wert == m_position)
        return;
    m_position = wert;
    Q_EMIT positionGeaendert(wert);
}

bool TUpDown::eventFilter(QObject* o, QEvent* e)
{
    // The arrow keys and the wheel on the field work like the two buttons.
    if (o == m_feld && e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (taste == Qt::Key_Up || taste == Qt::Key_Down) {
            schritt(taste == Qt::Key_Up ? 1 : -1);
            return true;
        }
    } else if (o == m_feld && e->type() == QEvent::Wheel) {
        const int d = static_cast<QWheelEvent*>(e)->angleDelta().y();
        // Any nonzero wheel turn is exactly one step, whatever its size; the wheel event is
        // consumed even when it has no vertical part.
        if (d != 0)
            schritt(d > 0 ? 1 : -1);
        return true;
    }
    return QWidget::eventFilter(o, e);
}
