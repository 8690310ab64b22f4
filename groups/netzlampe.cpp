/*
 * A round lamp widget of fixed size. `setze` stores the colour and the lit state, and schedules a
 * repaint only when one of them changes. `anzeigeFarbe` derives the fill colour from both, and
 * `paintEvent` draws the circle with it.
 */
#include "groups/netzlampe.h"

#include <QPainter>

NetzLampe::NetzLampe(QWidget* parent) : QWidget(parent)
{
    setFixedSize(25, 25);
    setAccessibleName(QStringLiteral("Netzwerkstatus"));
}

void NetzLampe::setze(Lampenfarbe farbe, bool an)
{
    // Setting the state the lamp already shows causes no repaint.
    if (farbe == m_farbe && an == m_an)
        return;
    m_farbe = farbe;
    m_an = an;
    update();
}

QColor NetzLampe::anzeigeFarbe() const
{
    QColor c;
    switch (m_farbe) {
    case Lampenfarbe::Rot:
        c = QColor(255, 0, 0);
        break;
    case Lampenfarbe::Gelb:
        c = QColor(255, 255, 0);
        break;
    case Lampenfarbe::Grün:
        c = QColor(0, 255, 0);
        break;
    }
    // A dark lamp shows its colour dimmed, so the colour stays readable.
    return m_an ? c : c.darker(300);
}

void NetzLampe::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(anzeigeFarbe());
    // The rectangle is shrunk so that the 1-pixel outline stays inside the widget at every edge.
    p.drawEllipse(rect().adjusted(1, 1, -2, -2));
}
