// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A drawn shape: a rectangle frame (the waiting notice) or a filled circle (the lamp).
class TShape : public QWidget
{
    Q_OBJECT
public:
    enum class Form { Rechteck, Kreis };

    TShape(Form form, QWidget* parent = nullptr);

    void setzeStift(const QColor& farbe, int breite);
    void setzeFüllung(const QColor& farbe);
    QColor füllung() const { return m_füllung; }
    QColor stift() const { return m_stift; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Form m_form;
    QColor m_stift = Qt::black;
    int m_stiftBreite = 1;
    QColor m_füllung = Qt::transparent;
};
