// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/startliste.h"

#include "core/csvtext.h"
#include "core/cursor.h"

// Uses a cursor of its own with the ByParcoursGruppe index and the overview's day filter, so the
// rows come out in the same order as on the group overview.
QVector<Startlistenzeile> startliste(Datenbank& db, int tag, const Kartentexte::Parcoursnamen& parcours)
{
    Cursor s(db, QStringLiteral("Schütze"));
    s.setzeIndex(QStringLiteral("ByParcoursGruppe"));
    s.setzeFilter(Kartentexte::übersichtFilter(tag));
    s.setzeGefiltert(true);
    s.öffnen();
    const int fGruppe = s.feldNummer(QStringLiteral("Gruppe"));
    const int fName = s.feldNummer(QStringLiteral("Name"));
    const int fVerein = s.feldNummer(QStringLiteral("Verein"));
    const int fKlasse = s.feldNummer(QStringLiteral("Klasse"));
    const int fBogen = s.feldNummer(QStringLiteral("Bogen"));
    QVector<Startlistenzeile> zeilen;
    // This is only an upper bound, because rows without a positive group are skipped below.
    zeilen.reserve(s.anzahl());
    for (int i = 0; i < s.anzahl(); ++i) {
        Startlistenzeile z;
        z.gruppe = s.wertIn(i, fGruppe).toInt();
        // Archers that the filter lets through without a positive group do not appear in the list.
        if (z.gruppe <= 0)
            continue;
        z.gruppenText = Kartentexte::übersichtGruppe(z.gruppe, parcours);
        // A course name is set only when there are two courses. parcoursVon picks the course from
        // the group number and zieleP1.
        if (parcours.parcours == 2)
            z.parcours = Kartentexte::parcoursVon(z.gruppe, parcours.zieleP1) == 2 ? parcours.nameP2 : parcours.nameP1;
        z.name = s.wertIn(i, fName).toString();
        z.verein = s.wertIn(i, fVerein).toString();
        z.klasse = s.wertIn(i, fKlasse).toString();
        z.bogen = s.wertIn(i, fBogen).toString();
        zeilen.append(z);
    }
    return zeilen;
}

// The heading row comes first, then one row per entry in the given order. csvText turns the table
// into bytes.
QByteArray startlisteAlsCsv(const QVector<Startlistenzeile>& zeilen)
{
    QVector<QStringList> csv;
    csv.append({QStringLiteral("Gruppe"), QStringLiteral("Parcours"), QStringLiteral("Name"), QStringLiteral("Verein"),
                QStringLiteral("Klasse"), QStringLiteral("Bogen")});
    for (const Startlistenzeile& z : zeilen)
        csv.append({QString::number(z.gruppe), z.parcours, z.name, z.verein, z.klasse, z.bogen});
    return csvText(csv);
}
