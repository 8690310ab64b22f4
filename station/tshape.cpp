// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/tshape.h"

#include <QPainter>

// The widget lets every mouse event pass to whatever lies beneath it, so a frame or lamp drawn
// over other controls never takes their clicks.
TShape::TShape(Form form, QWidget* parent) : QWidget(parent), m_form(form)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// update() only schedules a repaint, so setting pen and fill one after the other repaints once.
void TShape::setzeStift(const QColor& farbe, int breite)
{
    m_stift = farbe;
    m_stiftBreite = breite;
    update();
}

void TShape::setzeFüllung(const QColor& farbe)
{
    m_füllung = farbe;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only the circle is antialiased, which keeps the straight edges of the rectangle sharp.
    p.setRenderHint(QPainter::Antialiasing, m_form == Form::Kreis);
    QPen stift(m_stift, m_stiftBreite);
    stift.setJoinStyle(Qt::MiterJoin);
    p.setPen(stift);
    p.setBrush(m_füllung);
    // Insetting by half the pen width keeps the whole stroke inside the widget: a 3-pixel pen on a
    // 20×20 widget draws in the rectangle 1.5…18.5, and the stroke then reaches exactly 0…20.
    const qreal halb = m_stiftBreite / 2.0;
    const QRectF r = QRectF(rect()).adjusted(halb, halb, -halb, -halb);
    if (m_form == Form::Kreis)
        p.drawEllipse(r);
    else
        p.drawRect(r);
}
