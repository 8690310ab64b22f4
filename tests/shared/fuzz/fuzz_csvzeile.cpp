// SPDX-License-Identifier: GPL-3.0-or-later
// The decoding and line parser of the registration file: any bytes decode to whole
// characters, lines hold no line breaks, and a line gives a record exactly when it has ten
// fields with the first two filled; the record's fields are the line's fields.
#include "fuzzumgebung.h"
#include "registration/csvimport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzAnwendung(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t größe)
{
    const QByteArray bytes(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(größe));
    const QString text = ImportText(bytes);
    if (!ganzeZeichen(text))
        std::abort();
    for (const QString& zeile : ImportZeilen(text)) {
        if (zeile.contains(QLatin1Char('\r')) || zeile.contains(QLatin1Char('\n')))
            std::abort();
        const QStringList f = zeile.split(QLatin1Char(';'));
        const std::optional<TDatenRecord> r = LeseImportZeile(zeile);
        const bool erwartet = f.size() >= 10 && !f.at(0).isEmpty() && !f.at(1).isEmpty();
        if (r.has_value() != erwartet)
            std::abort();
        if (r && (r->Klasse != f.at(7) || r->Bogen != f.at(8) || r->Verein != f.at(9) || !r->Name.contains(QLatin1Char(' '))))
            std::abort();
    }
    return 0;
}
