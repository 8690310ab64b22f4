// SPDX-License-Identifier: GPL-3.0-or-later
#include "registration/datenimport.h"

#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "registration/anmelderegeln.h"
#include "registration/csvimport.h"
#include "registration/importzusammenfassung.h"

#include <QFile>
#include <QProgressBar>
#include <QScopeGuard>

#include <optional>

namespace {
// Puts the filter of a cursor back and re-reads it; a failure here must not hide the error
// that ended the operation.
void stelleFilterWiederHer(Cursor& c, const QString& filter, const QVariantList& werte, bool gefiltert)
{
    try {
        c.setzeFilter(filter, werte);
        if (c.istOffen() && c.gefiltert() == gefiltert)
            c.aktualisieren();
        else
            c.setzeGefiltert(gefiltert);
    } catch (const DatenbankFehler&) {
    }
}
} // namespace

void ImportDatenClick(TMainFRM& main)
{
    Cursor* pool = main.Pool();
    if (pool && !pool->istOffen() && main.PoolDB() && main.PoolDB()->istOffen())
        pool->öffnen();
    if (!main.turnierOffen() || !main.Schütze() || !main.Turnier())
        return;
    const QString pfad = Dialoge::dateiÖffnen(&main, QStringLiteral("Daten Importieren"), QString(), QStringLiteral("*.csv (*.csv)"));
    if (pfad.isEmpty())
        return;

    Cursor& schütze = *main.Schütze();
    Cursor& turnier = *main.Turnier();
    ImportErgebnis ergebnis;
    {
        std::optional<ReaktionenAussetzen> poolStill;
        if (pool)
            poolStill.emplace(*pool);
        ReaktionenAussetzen turnierStill(turnier);
        main.SchließeAlleModulfenster();
        QWidget* panel1 = main.findChild<QWidget*>(QStringLiteral("Panel1"));
        if (panel1)
            panel1->setEnabled(false);
        const QString filter = schütze.filter();
        const QVariantList werte = schütze.filterWerte();
        const bool gefiltert = schütze.gefiltert();
        QProgressBar* fortschritt = main.Fortschritt();
        const int position = fortschritt->value();
        const int maximum = fortschritt->maximum();
        const auto aufräumen = qScopeGuard([&] {
            stelleFilterWiederHer(schütze, filter, werte, gefiltert);
            if (panel1)
                panel1->setEnabled(true);
            fortschritt->setMaximum(maximum);
            fortschritt->setValue(position);
            main.OpenLastWindow();
        });

        QFile datei(pfad);
        if (!datei.open(QIODevice::ReadOnly)) {
            ergebnis.abbruchZeile = 1;
            ergebnis.grund = QStringLiteral("Die Datei kann nicht gelesen werden: %1").arg(datei.errorString());
        } else {
            const QStringList zeilen = ImportZeilen(ImportText(datei.readAll()));
            fortschritt->setValue(0);
            fortschritt->setMaximum(std::max<qsizetype>(1, zeilen.size()));
            // No events while the transaction is open: the bar repaints itself as it moves,
            // and nothing else (timers, sockets, clicks) runs before the commit.
            ergebnis = ImportiereZeilen(zeilen, schütze, turnier, pool, [fortschritt](int n) { fortschritt->setValue(n); });
        }
    }
    // A failed final commit leaves the file as it was: an error, never "taken over".
    if (!ergebnis.gespeichert)
        Dialoge::fehler(&main, ImportZusammenfassung(ergebnis), QStringLiteral("Daten Importieren"));
    // One summary in every case; a partial import says where it stopped, so it does not
    // pass for a complete one.
    else if (ergebnis.abbruchZeile > 0)
        Dialoge::warnung(&main, ImportZusammenfassung(ergebnis), QStringLiteral("Daten Importieren"));
    else
        Dialoge::hinweis(&main, ImportZusammenfassung(ergebnis), QStringLiteral("Daten Importieren"));
}

void AlleAnwesendClick(TMainFRM& main)
{
    if (!main.turnierOffen() || !main.Schütze())
        return;
    main.SchließeAlleModulfenster();
    Cursor& schütze = *main.Schütze();
    QProgressBar* fortschritt = main.Fortschritt();
    const auto danach = qScopeGuard([&main] { main.OpenLastWindow(); });
    fortschritt->setMaximum(std::max(0, schütze.anzahl() - 1));
    AlleAnwesend(schütze, [fortschritt](int n) { fortschritt->setValue(n); });
}
