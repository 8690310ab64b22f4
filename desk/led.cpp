// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/led.h"

#include <QPainter>
#include <QRadialGradient>

TLed::TLed(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Led"));
    setAccessibleName(QStringLiteral("Netzwerkstatus"));
    setFixedSize(sizeHint());
    // Each tick flips only the phase; leuchtet() also needs m_an, so a lamp that is off stays dark
    // while its timer runs.
    connect(&m_takt, &QTimer::timeout, this, [this] {
        m_hellePhase = !m_hellePhase;
        update();
    });
}

void TLed::setzeFarbe(Farbe farbe)
{
    m_farbe = farbe;
    update();
}

void TLed::setzeAn(bool an)
{
    m_an = an;
    update();
}

void TLed::setzeBlinken(bool blinken, int intervallMs)
{
    // Restarting in the bright phase means a stopped lamp shows exactly what setzeAn() set, and a
    // started blink begins lit.
    m_hellePhase = true;
    if (blinken)
        m_takt.start(intervallMs);
    else
        m_takt.stop();
    update();
}

QColor TLed::grundfarbe() const
{
    switch (m_farbe) {
    case Farbe::Rot:
        return QColor(230, 30, 30);
    case Farbe::Gelb:
        return QColor(240, 210, 20);
    case Farbe::Gruen:
        return QColor(30, 200, 40);
    }
    // Reached only for a value outside the three enumerators.
    return Qt::gray;
}

void TLed::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 1.5 px inset keeps the 1 px outline inside the widget: at 18×18 the ellipse is 15×15.
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QColor farbe = grundfarbe();
    if (!leuchtet())
        farbe = farbe.darker(300);
    // The highlight sits up and left by a fifth of the size (3 px at 15 px) with radius width/1.4,
    // about 10.7 px.
    QRadialGradient verlauf(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() / 1.4);
    verlauf.setColorAt(0, leuchtet() ? farbe.lighter(170) : farbe.lighter(130));
    verlauf.setColorAt(1, farbe);
    p.setBrush(verlauf);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawEllipse(r);
}
