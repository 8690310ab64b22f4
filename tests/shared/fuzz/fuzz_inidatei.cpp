// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file reader: any bytes read without harm, and writing one value keeps every
// value that could be read before (the file is written anew from what was read).
#include "core/inidatei.h"
#include "fuzzumgebung.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzAnwendung(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t größe)
{
    static QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("Einstellungen.ini"));
    {
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(daten), static_cast<qint64>(größe));
    }
    IniDatei ini(pfad);
    QList<std::pair<QString, QString>> gelesen; // "section\nkey" -> value
    for (const QString& a : ini.abschnitte())
        for (const QString& k : ini.schlüssel(a))
            gelesen.append({a + QLatin1Char('\n') + k, ini.leseText(a, k)});
    if (!ini.schreibeText(QStringLiteral("Fuzz"), QStringLiteral("Probe"), QStringLiteral("Wert")))
        return 0; // the folder is gone: nothing to compare
    const IniDatei wieder(pfad);
    if (wieder.leseText(QStringLiteral("Fuzz"), QStringLiteral("Probe")) != QLatin1String("Wert"))
        std::abort();
    for (const auto& [wo, wert] : gelesen) {
        const qsizetype trenner = wo.indexOf(QLatin1Char('\n'));
        if (wieder.leseText(wo.left(trenner), wo.mid(trenner + 1)) != wert)
            std::abort();
    }
    return 0;
}
