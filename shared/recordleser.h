// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shared/netzwerkrecord.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>

class QIODevice;

// Collects the bytes of one connection until a whole record (532 bytes) is there. It
// never holds more than one incomplete record, whatever the peer sends: the rest stays
// in the socket until it is asked for.
//
// Two ways to use it:
//  - nächster(socket): pulls exactly the bytes still missing for the current record
//    from the device and returns the record once complete. Call it in a loop on
//    readyRead until it returns nothing. Safe when handling a record lets events run
//    (a nested call simply continues with the next record of the stream).
//  - verarbeite(bytes, f): feeds a chunk and calls f for every complete record in it, in
//    order (two records in one 1064-byte chunk give two calls). Not reentrant.
class RecordLeser
{
public:
    std::optional<TNetzwerkRecord> nächster(QIODevice& quelle);
    void verarbeite(QByteArrayView daten, const std::function<void(const TNetzwerkRecord&)>& f);

    // Bytes of the incomplete record held so far (0..531).
    qsizetype gepuffert() const { return m_puffer.size(); }
    void zurücksetzen() { m_puffer.clear(); }

private:
    QByteArray m_puffer;
};
