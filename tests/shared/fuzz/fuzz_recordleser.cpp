// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the record stream reader, cut into arbitrary chunks, and
// checks that it keeps at most one incomplete record, hands out exactly one record per
// 532 bytes, and that the pull interface sees the same records.
#include "shared/recordleser.h"

#include <QBuffer>
#include <QList>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t größe)
{
    if (größe < 1)
        return 0;
    // The first byte picks the chunk size, the rest is the stream.
    const qsizetype stück = 1 + daten[0] * 7;
    const QByteArray strom(reinterpret_cast<const char*>(daten + 1), static_cast<qsizetype>(größe - 1));

    RecordLeser leser;
    QList<TNetzwerkRecord> gesehen;
    for (qsizetype pos = 0; pos < strom.size(); pos += stück) {
        leser.verarbeite(QByteArrayView(strom).sliced(pos, qMin(stück, strom.size() - pos)), [&](const TNetzwerkRecord& r) {
            if (r.Befehl.size() > 255 || r.Name.size() > 255)
                std::abort();
            gesehen.append(r);
        });
        if (leser.gepuffert() >= TNetzwerkRecord::Größe)
            std::abort();
    }
    if (gesehen.size() != strom.size() / TNetzwerkRecord::Größe || leser.gepuffert() != strom.size() % TNetzwerkRecord::Größe)
        std::abort();

    QBuffer quelle;
    quelle.setData(strom);
    quelle.open(QIODevice::ReadOnly);
    RecordLeser zieher;
    qsizetype i = 0;
    while (auto r = zieher.nächster(quelle)) {
        if (i >= gesehen.size() || !(*r == gesehen[i]))
            std::abort();
        // Decoding and encoding again keeps every field.
        if (!(*TNetzwerkRecord::dekodieren(r->kodieren()) == *r))
            std::abort();
        ++i;
    }
    if (i != gesehen.size())
        std::abort();
    return 0;
}
