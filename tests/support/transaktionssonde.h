// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/datenbank.h"

#include <QTimer>

#include <functional>

// A zero-interval timer that notes whether it ever ran while one of the given files had a
// write transaction open. Timers only run when something hands control to the event loop,
// so a run inside a transaction means the work yielded before its commit.
class Transaktionssonde
{
public:
    explicit Transaktionssonde(std::function<QList<Datenbank*>()> dateien) : m_dateien(std::move(dateien))
    {
        m_uhr.setInterval(0);
        QObject::connect(&m_uhr, &QTimer::timeout, [this] {
            ++läufe;
            for (Datenbank* db : m_dateien())
                if (db && db->transaktionsTiefe() > 0)
                    ++inTransaktion;
        });
        m_uhr.start();
    }
    int läufe = 0;
    int inTransaktion = 0;

private:
    std::function<QList<Datenbank*>()> m_dateien;
    QTimer m_uhr;
};
