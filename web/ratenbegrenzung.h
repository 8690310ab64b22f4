// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

// At most `höchstens` requests per key within a window of `fensterMs` milliseconds (a fixed
// window that starts with the key's first request). Keys are tokens or addresses; old keys
// are dropped once the table grows, so a flood of new keys cannot fill the memory.
class Ratenbegrenzung
{
public:
    Ratenbegrenzung(int höchstens, qint64 fensterMs);

    // Counts the request; false when the key is over its limit.
    bool erlaubt(const QString& schlüssel, qint64 jetztMs);

private:
    struct Fenster
    {
        qint64 anfang = 0;
        int anzahl = 0;
    };
    static constexpr int Aufräumen = 4096;

    int m_höchstens;
    qint64 m_fensterMs;
    QHash<QString, Fenster> m_fenster;
};
