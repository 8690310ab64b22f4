// SPDX-License-Identifier: GPL-3.0-or-later
// The club's registration list, from the downloaded bytes into a tournament and a pool:
// every line is either a registration or listed as skipped, the tournament gains exactly
// the registrations counted, and what it stores is whole characters within the widths.
#include "fuzzumgebung.h"
#include "registration/vereinsimport.h"

#include <QRegularExpression>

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
    const Vereinsimport::Liste liste = Vereinsimport::zerlege(bytes);
    static const QRegularExpression umbruch(QStringLiteral("\r\n|\r|\n"));
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (liste.anmeldungen.size() + liste.übersprungen.size() != text.split(umbruch, Qt::SkipEmptyParts).size())
        std::abort();
    const int neu = Vereinsimport::ImportQVX(*u.schütze, *u.pool, liste.anmeldungen);
    if (neu < 0 || neu > liste.anmeldungen.size() || u.zähle(*u.db, QStringLiteral("SELECT COUNT(*) FROM \"Schütze\"")) != neu)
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
