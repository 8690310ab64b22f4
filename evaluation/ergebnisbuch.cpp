// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/ergebnisbuch.h"

#include "core/datenbank.h"
#include "evaluation/auswahl.h"

#include <QSqlQuery>

#include <cmath>

int Buchmaß::inhaltJeSeite()
{
    // With a usable height of 277 mm, (277 − 8 − 24) / 7.5 = 32.67, so 32 entries fit on one
    // contents page; the floor keeps a partial entry off the page.
    return int(std::floor((Listenmaß::nutzHöhe - fußHöhe - inhaltKopf) / inhaltZeile));
}

// Seeds every listed class with zero so classes without archers still show, then folds in one
// GROUP BY count; COUNT of PunkteGes counts only archers whose total is not NULL. A class named
// twice in klassen gets its counts only on its first entry.
QVector<Klassenzahl> schützenJeKlasse(Datenbank& db, const QStringList& klassen)
{
    QVector<Klassenzahl> zahlen;
    for (const QString& k : klassen)
        zahlen.append({k, 0, 0});
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT \"Klasse\", COUNT(*), COUNT(\"PunkteGes\") FROM \"Schütze\" GROUP BY \"Klasse\"")))
        throw DatenbankFehler(QStringLiteral("Die Schützen konnten nicht gezählt werden."));
    while (q.next()) {
        const QString klasse = q.value(0).toString();
        auto it = std::find_if(zahlen.begin(), zahlen.end(), [&](const Klassenzahl& z) { return z.klasse == klasse; });
        // A class found in the table but not in the list is appended after the listed ones, in the
        // order the query returns it.
        if (it == zahlen.end()) {
            zahlen.append({klasse, 0, 0});
            it = zahlen.end() - 1;
        }
        it->schützen += q.value(1).toInt();
        it->mitPunkten += q.value(2).toInt();
    }
    return zahlen;
}

Ergebnisbuch planeErgebnisbuch(const QVector<Rangliste>& listen, const Exportkopf& kopf, const QVector<Klassenzahl>& klassen)
{
    using Art = Ergebnisbuch::Seite::Art;
    Ergebnisbuch b;
    b.kopf = kopf;
    b.klassen = klassen;
    b.seiten.append({Art::Titel, -1, 0});
    const int jeSeite = Buchmaß::inhaltJeSeite();
    // The i == 0 test yields one contents page even with no lists; each contents page records its
    // first entry, so 40 lists give contents pages starting at entries 0 and 32.
    for (int i = 0; i == 0 || i < listen.size(); i += jeSeite)
        b.seiten.append({Art::Inhalt, i, 0});

    for (int l = 0; l < listen.size(); ++l) {
        Ergebnisbuch::Liste liste;
        liste.klasse = listen[l].klasse;
        liste.bogen = listen[l].bogen;
        liste.kopf.überschrift = QStringLiteral("Ergebnis ") + kopf.turnier;
        liste.kopf.verein = kopf.veranstalter;
        liste.kopf.klassen = klassenZeile(listen[l].klasse, listen[l].bogen);
        liste.kopf.platzUndKill = true;
        liste.kopf.tage = kopf.dauer != 1;
        liste.zeilen.reserve(listen[l].zeilen.size());
        // ByWertung matches neither ByName nor BySchoner, so every name prints alone.
        for (const Ranglistenzeile& z : listen[l].zeilen)
            liste.zeilen.append(listenzeile(liste.kopf, QStringLiteral("ByWertung"),
                                            {z.name, z.verein, z.bogen, z.klasse, z.punkte1, z.punkte2, z.punkteGes, z.kill, z.platz}));
        // listenHöhe keeps the footer strip free below the bands; seitenBis 0 keeps every page of
        // the list.
        liste.seiten = teileSeiten(liste.zeilen, 0, Buchmaß::listenHöhe);
        // Taken before this list's pages are appended, so it is the 1-based number of its first
        // page: a title page plus one contents page puts the first list on page 3.
        liste.ersteSeite = b.seitenzahl() + 1;
        for (int t = 0; t < liste.seiten.size(); ++t)
            b.seiten.append({Art::Liste, l, t});
        b.listen.append(std::move(liste));
    }
    return b;
}

QString seitenText(int seite, int von)
{
    return QStringLiteral("Seite %1 von %2").arg(seite).arg(von);
}
