// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

// A small round indicator lamp (the network lamp): a colour, on or off, and blinking.
class TLed : public QWidget
{
    Q_OBJECT
public:
    enum class Farbe { Rot, Gelb, Gruen };

    explicit TLed(QWidget* parent = nullptr);

    Farbe farbe() const { return m_farbe; }
    void setzeFarbe(Farbe farbe);
    bool an() const { return m_an; }
    void setzeAn(bool an);
    // Blinking toggles the lamp every intervallMs; stopping leaves it in the state set
    // last by setzeAn().
    void setzeBlinken(bool blinken, int intervallMs = 500);
    bool blinkt() const { return m_takt.isActive(); }
    // Whether the lamp is lit right now (on, and not in the dark phase of a blink).
    bool leuchtet() const { return m_an && m_hellePhase; }

    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor grundfarbe() const;

    Farbe m_farbe = Farbe::Rot;
    bool m_an = false;
    bool m_hellePhase = true;
    QTimer m_takt;
};
