// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/turnierkopf.h"

#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/listenfeld.h"
#include "setup/eingabe.h"

#include <QVariant>

void setzeKopf(Cursor& turnier, const Turnierkopf& kopf)
{
    // Both courses get n targets: with two courses and 28 targets each, ZieleGes is 56, ZieleP1 28
    // and ZieleP2 28; with one course the values are 28, 28 and 0.
    const int n = kopf.zieleProParcours;
    const bool zwei = kopf.parcours == 2;
    turnier.setze(QStringLiteral("Name"), kopf.name);
    turnier.setze(QStringLiteral("Veranstalter"), kopf.veranstalter);
    // Any value other than 2 is stored as 1, here for the days and on the next line for the
    // courses.
    turnier.setze(QStringLiteral("Dauer"), kopf.dauer == 2 ? 2 : 1);
    turnier.setze(QStringLiteral("Parcours"), zwei ? 2 : 1);
    turnier.setze(QStringLiteral("Klassen"), listeZuText(kopf.klassen));
    turnier.setze(QStringLiteral("Bogen"), listeZuText(kopf.bogen));
    turnier.setze(QStringLiteral("ZieleGes"), kopf.zieleGes());
    turnier.setze(QStringLiteral("ZieleP1"), n);
    turnier.setze(QStringLiteral("ZieleP2"), zwei ? n : 0);
    turnier.setze(QStringLiteral("Ziele1"), listeZuText(Eingabe::gekürzt(kopf.ziele1, n)));
    turnier.setze(QStringLiteral("Ziele2"), listeZuText(Eingabe::gekürzt(kopf.ziele2, n)));
    // An empty course name is stored empty, not as an empty text.
    turnier.setze(QStringLiteral("NameP1"), kopf.nameP1.isEmpty() ? QVariant() : QVariant(kopf.nameP1));
    turnier.setze(QStringLiteral("NameP2"), kopf.nameP2.isEmpty() ? QVariant() : QVariant(kopf.nameP2));
    turnier.setze(QStringLiteral("QVX"), kopf.qvx);
}

bool legeTurnierAn(const QString& pfad, const Turnierkopf& kopf, QString* fehler)
{
    // The template is written first, so the three tables are opened on the fresh file.
    if (!schreibeVorlage(QStringLiteral("DATABASE"), pfad, fehler))
        return false;
    Datenbank db(pfad);
    if (!db.öffnen({QStringLiteral("Turnier"), QStringLiteral("Schütze"), QStringLiteral("Punkte")}, fehler))
        return false;
    try {
        Cursor turnier(db, QStringLiteral("Turnier"));
        turnier.öffnen();
        turnier.bearbeiten(); // the template's table is empty: this creates the one row
        setzeKopf(turnier, kopf);
        turnier.speichern();
        turnier.schließen();
    } catch (const DatenbankFehler& e) {
        if (fehler)
            *fehler = e.meldung();
        return false;
    }
    return true;
}

int entferneGruppenÜber(Cursor& schütze, int zieleGes)
{
    ReaktionenAussetzen still(schütze);
    const bool warGefiltert = schütze.gefiltert();
    // The row is remembered by rowid before the filter is dropped, or -1 for an empty cursor, so
    // the same archer can be found again at the end.
    const qint64 zeile = schütze.istLeer() ? -1 : schütze.rowid();
    // With the filter off, the loop below sees every row, not only the ones the filter lets
    // through.
    if (warGefiltert) {
        schütze.setzeGefiltert(false);
        schütze.aktualisieren();
    }
    const auto filterZurück = [&] {
        if (warGefiltert) {
            schütze.setzeGefiltert(true);
            schütze.aktualisieren();
        }
    };
    int geändert = 0;
    try {
        Transaktion tx(schütze.datenbank());
        for (schütze.erster(); !schütze.eof(); schütze.nächster()) {
            // A group equal to zieleGes still exists and is kept: with zieleGes 28, groups 0 to 28
            // stay, and 29 and above are cleared.
            if (schütze.zahl(QStringLiteral("Gruppe")) <= zieleGes)
                continue;
            schütze.bearbeiten();
            schütze.setze(QStringLiteral("Gruppe"), QVariant());
            schütze.setze(QStringLiteral("Parcours"), QVariant());
            schütze.speichern();
            ++geändert;
        }
        tx.bestätigen();
    } catch (...) {
        // The transaction was rolled back: the cursor must not keep the changed rows.
        schütze.abbrechen();
        schütze.aktualisieren();
        filterZurück();
        throw;
    }
    filterZurück();
    // The remembered row is looked up only on success, and only after the filter is back.
    if (zeile >= 0)
        schütze.findeZeile(zeile);
    return geändert;
}
