// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/ratenbegrenzung.h"

#include <iterator>

// Keeps one fixed window per key in a hash: erlaubt restarts a window that has expired, then
// counts the request unless the limit is already reached.
Ratenbegrenzung::Ratenbegrenzung(int höchstens, qint64 fensterMs) : m_höchstens(höchstens), m_fensterMs(fensterMs) {}

bool Ratenbegrenzung::erlaubt(const QString& schlüssel, qint64 jetztMs)
{
    // Expired windows are swept only when a new key would join a table that already holds 4096
    // keys.
    if (m_fenster.size() >= Aufräumen && !m_fenster.contains(schlüssel)) {
        for (auto it = m_fenster.begin(); it != m_fenster.end();)
            it = jetztMs - it->anfang >= m_fensterMs ? m_fenster.erase(it) : std::next(it);
    }
    Fenster& f = m_fenster[schlüssel];
    if (f.anzahl == 0 || jetztMs - f.anfang >= m_fensterMs) {
        f.anfang = jetztMs;
        f.anzahl = 0;
    }
    if (f.anzahl >= m_höchstens)
        return false;
    ++f.anzahl;
    return true;
}
