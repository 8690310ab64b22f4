// SPDX-License-Identifier: GPL-3.0-or-later
// The whole registration import, from the file's bytes into a tournament and a pool: it
// never throws, its counts agree with what is in the file, and what it stores is whole
// characters within the field widths.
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
    static FuzzUmgebung u;
    u.leeren();
    const QByteArray bytes(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(größe));
    const QStringList zeilen = ImportZeilen(ImportText(bytes));
    const ImportErgebnis e = ImportiereZeilen(zeilen, *u.schütze, *u.turnier, u.pool.get());
    if (e.zeilen != zeilen.size() || !e.gespeichert || e.verarbeitet > e.zeilen || e.neu > e.verarbeitet)
        std::abort();
    if ((e.abbruchZeile == 0) != (e.verarbeitet == e.zeilen) || (e.abbruchZeile != 0 && e.abbruchZeile != e.verarbeitet + 1))
        std::abort();
    if (u.zähle(*u.db, QStringLiteral("SELECT COUNT(*) FROM \"Schütze\"")) != e.neu)
        std::abort();
    QSqlQuery q(u.db->sql());
    if (!q.exec(QStringLiteral("SELECT \"Name\", \"Verein\", \"Klasse\", \"Bogen\" FROM \"Schütze\"")))
        std::abort();
    while (q.next()) {
        const int breiten[] = {100, 100, 50, 50};
        for (int i = 0; i < 4; ++i) {
            const QString wert = q.value(i).toString();
            if (wert.size() > breiten[i] || !ganzeZeichen(wert))
                std::abort();
        }
    }
    return 0;
}
