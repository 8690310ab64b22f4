// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

// Measures the stalls of the event loop it runs in: a 1-ms tick; any longer gap is a stall.
class Stauuhr
{
public:
    Stauuhr()
    {
        m_puls.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_puls, &QTimer::timeout, [this] {
            m_längster = std::max(m_längster, m_tick.nsecsElapsed() / 1e6 - 1.0);
            m_tick.restart();
        });
    }
    void starte()
    {
        m_tick.start();
        m_puls.start(1);
    }
    void halte() { m_puls.stop(); }
    double längster() const { return m_längster; } // milliseconds

private:
    QElapsedTimer m_tick;
    QTimer m_puls;
    double m_längster = 0;
};
