// SPDX-License-Identifier: GPL-3.0-or-later
#include "registration/vereinsimport.h"

#include "core/cursor.h"
#include "registration/poolregeln.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>

namespace Vereinsimport {

QString dateiname(const QString& eintrag)
{
    QString name = eintrag;
    name.replace(QStringLiteral("ü"), QStringLiteral("ue")).replace(QStringLiteral("Ü"), QStringLiteral("ue"));
    name.remove(QLatin1Char(' '));
    return name + QStringLiteral(".txt");
}

Liste zerlege(const QByteArray& utf8)
{
    static const QRegularExpression umbruch(QStringLiteral("\r\n|\r|\n"));
    QString text = QString::fromUtf8(utf8);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList zeilen = text.split(umbruch, Qt::SkipEmptyParts);
    // The user's locale; without one (the "C" locale) German, the language of the program.
    const QLocale system = QLocale::system();
    QCollator sortierung(system.language() == QLocale::C ? QLocale(QLocale::German, QLocale::Germany) : system);
    sortierung.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(zeilen.begin(), zeilen.end(), [&](const QString& a, const QString& b) { return sortierung.compare(a, b) < 0; });
    Liste liste;
    for (const QString& zeile : zeilen) {
        const QStringList felder = zeile.split(QLatin1Char('|'));
        if (felder.size() != 8) {
            liste.übersprungen << zeile;
            continue;
        }
        liste.anmeldungen.append({felder[0], felder[4], felder[5], felder[6]});
    }
    return liste;
}

int ImportQVX(Cursor& schütze, Cursor& pool, const QVector<Anmeldung>& daten)
{
    const QString filter = schütze.filter();
    const QVariantList werte = schütze.filterWerte();
    const bool gefiltert = schütze.gefiltert();
    // Every way out puts the archer cursor's filter back as it was.
    struct Zurück
    {
        Cursor& s;
        QString f;
        QVariantList w;
        bool an;
        ~Zurück()
        {
            s.setzeFilter(f, w);
            s.setzeGefiltert(an);
        }
    } zurück{schütze, filter, werte, gefiltert};
    if (!pool.istOffen())
        pool.öffnen();

    const QString nachName = QStringLiteral("\"Name\" = ?");
    int neu = 0;
    try {
        Transaktion tx(schütze.datenbank());
        Transaktion poolTx(pool.datenbank());
        for (const Anmeldung& a : daten) {
            // Looked up as they would be stored: a name longer than the field is stored cut.
            const QString N = schütze.aufFeldbreite(QStringLiteral("Name"), a.name.trimmed());
            const QString S = schütze.aufFeldbreite(QStringLiteral("Name"), ExtName(a.name).trimmed());
            schütze.setzeFilter(nachName, {N});
            const std::optional<QString> ausPool = PoolName(pool, N);
            schütze.setzeGefiltert(true);
            if (schütze.anzahl() == 0) {
                schütze.setzeFilter(nachName, {S});
                schütze.aktualisieren();
                if (schütze.anzahl() == 0) {
                    schütze.anhängen();
                    schütze.setze(QStringLiteral("Name"), ausPool.value_or(N));
                    schütze.setze(QStringLiteral("Verein"), a.verein.trimmed());
                    schütze.setze(QStringLiteral("Klasse"), a.klasse.trimmed());
                    schütze.setze(QStringLiteral("Bogen"), a.bogen.trimmed());
                    schütze.speichern();
                    UpdatePool(pool, N, a.verein.trimmed(), a.klasse.trimmed(), a.bogen.trimmed());
                    ++neu;
                }
            }
            // Filtering goes off once at the end (the guard above), not after every line: that
            // would re-read the whole table per registration.
        }
        // The tournament first: when it cannot be saved, the pool is rolled back with it.
        tx.bestätigen();
        poolTx.bestätigen();
    } catch (const DatenbankFehler&) {
        nachRollback(schütze);
        nachRollback(pool);
        throw;
    }
    return neu;
}
} // namespace Vereinsimport
