// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "evaluation/ergebnisexport.h"
#include "evaluation/ergebnisliste.h"
#include "evaluation/rangliste.h"

#include <QPair>
#include <QString>
#include <QVector>

// Archers of one class on the title page.
struct Klassenzahl
{
    QString klasse;
    int schützen = 0;   // registered in this class
    int mitPunkten = 0; // of them with points
};

// Counts per class in the order of the tournament's list, followed by archers of classes
// that are not (or no longer) in the list.
QVector<Klassenzahl> schützenJeKlasse(Datenbank& db, const QStringList& klassen);

// All result lists of a tournament in one document: title page, contents, then every list
// as the evaluation window prints it, each from a new page. Pages are numbered from the
// title page on.
struct Ergebnisbuch
{
    struct Liste
    {
        QString klasse, bogen;
        Listenkopf kopf;
        QVector<Listenzeile> zeilen;
        QVector<QVector<int>> seiten; // line indexes per page
        int ersteSeite = 0;           // 1-based page number in the book
    };
    // What a page shows: the title, a part of the contents or a part of a list.
    struct Seite
    {
        enum class Art { Titel, Inhalt, Liste } art = Art::Titel;
        int liste = -1; // contents: first entry on the page; list: its index
        int teil = 0;   // page within the list
    };

    Exportkopf kopf;
    QVector<Klassenzahl> klassen;
    QVector<Liste> listen;
    QVector<Seite> seiten;

    int seitenzahl() const { return int(seiten.size()); }
};

namespace Buchmaß {
inline constexpr double fußHöhe = 8.0;     // page number below the bands
inline constexpr double inhaltKopf = 24.0; // "Inhalt" above the entries
inline constexpr double inhaltZeile = 7.5; // one entry of the contents
inline constexpr double listenHöhe = Listenmaß::nutzHöhe - fußHöhe;
int inhaltJeSeite();
} // namespace Buchmaß

// Lays the book out: the lines of each list as the class evaluation prints them (places,
// kill column, day values in two-day tournaments) and the page of every part.
Ergebnisbuch planeErgebnisbuch(const QVector<Rangliste>& listen, const Exportkopf& kopf, const QVector<Klassenzahl>& klassen);

// "Seite 3 von 12".
QString seitenText(int seite, int von);
