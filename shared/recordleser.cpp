// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/recordleser.h"

#include <QIODevice>

std::optional<TNetzwerkRecord> RecordLeser::nächster(QIODevice& quelle)
{
    // A connection that closed while a record was handled is not read again.
    if (!quelle.isOpen() || !quelle.isReadable())
        return std::nullopt;
    // Partial data stays in m_puffer across calls: a call that finds no more bytes returns
    // nothing, and the next call continues where this one stopped.
    while (m_puffer.size() < TNetzwerkRecord::Größe) {
        const qsizetype fehlt = TNetzwerkRecord::Größe - m_puffer.size();
        const QByteArray teil = quelle.read(fehlt);
        if (teil.isEmpty())
            return std::nullopt;
        m_puffer.append(teil);
    }
    // The exchange empties the buffer for the next record; the decode always succeeds here because
    // the size is exactly Größe.
    const QByteArray ganz = std::exchange(m_puffer, {});
    return TNetzwerkRecord::dekodieren(ganz);
}

void RecordLeser::verarbeite(QByteArrayView daten, const std::function<void(const TNetzwerkRecord&)>& f)
{
    constexpr qsizetype größe = TNetzwerkRecord::Größe;
    // A pending partial record is completed first from the front of daten: with 500 bytes kept and
    // 600 arriving, 32 bytes finish it, one more whole record follows, and 36 bytes are kept.
    if (!m_puffer.isEmpty()) {
        const qsizetype fehlt = größe - m_puffer.size();
        const qsizetype nimm = qMin(fehlt, daten.size());
        m_puffer.append(daten.first(nimm));
        daten = daten.sliced(nimm);
        if (m_puffer.size() < größe)
            return;
        const QByteArray ganz = std::exchange(m_puffer, {});
        f(*TNetzwerkRecord::dekodieren(ganz));
    }
    while (daten.size() >= größe) {
        // Whole records are decoded straight from the view without a copy into m_puffer; only the
        // leftover tail is stored below.
        const auto record = TNetzwerkRecord::dekodieren(daten.first(größe));
        daten = daten.sliced(größe);
        f(*record);
    }
    m_puffer = daten.toByteArray();
}
