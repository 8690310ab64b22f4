// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/eigeneverbindung.h"

Datenbank* EigeneVerbindung::zu(const QString& pfad)
{
    if (pfad.isEmpty()) {
        m_db.reset();
        return nullptr;
    }
    if (m_db && m_db->pfad() == pfad && m_db->istOffen())
        return m_db.get();
    // No wait for a lock beyond the one given, not even while opening: the answer is 503 and
    // the phone or page comes back, so no request ever blocks the desk's event loop.
    m_db = std::make_unique<Datenbank>(pfad, m_modus, m_wartezeit);
    if (!m_db->öffnen({QStringLiteral("Schütze")})) {
        m_db.reset();
        return nullptr;
    }
    return m_db.get();
}
