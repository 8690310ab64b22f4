// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/erfassung.h"

#include "cards/kartenbelegung.h"
#include "cards/kartentexte.h"
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/listenfeld.h"
#include "results/punkterechner.h"

#include <QSqlQuery>

#include <algorithm>

namespace Erfassung {

// A failing query throws DatenbankFehler; an empty Turnier table gives a head with only the two
// mode flags set.
Kopf leseKopf(Datenbank& db, bool clubModus, bool altImport)
{
    QSqlQuery q(db.sql());
    if (!q.exec(QStringLiteral("SELECT \"Name\", \"Dauer\", \"Parcours\", \"ZieleGes\", \"ZieleP1\", \"ZieleP2\", \"Ziele1\", \"Ziele2\", "
                               "\"NameP1\", \"NameP2\" FROM \"Turnier\" LIMIT 1")))
        throw DatenbankFehler(QStringLiteral("Der Turnierkopf kann nicht gelesen werden."));
    Kopf k;
    k.clubModus = clubModus;
    k.clubOderAlt = clubModus || altImport;
    if (!q.next())
        return k;
    k.name = q.value(0).toString();
    // Any value other than 2, such as 0 or 3, counts as 1.
    k.ziele.Dauer = q.value(1).toInt() == 2 ? 2 : 1;
    k.ziele.Parcours = q.value(2).toInt() == 2 ? 2 : 1;
    k.ziele.ZieleGes = q.value(3).toInt();
    k.ziele.ZieleP1 = q.value(4).toInt();
    k.ziele.ZieleP2 = q.value(5).toInt();
    k.ziele1 = textZuListe(q.value(6).toString());
    k.ziele2 = textZuListe(q.value(7).toString());
    k.nameP1 = q.value(8).toString();
    k.nameP2 = q.value(9).toString();
    return k;
}

QVector<Ziel> zieleDerGruppe(const Kopf& k, int gruppe)
{
    ZielMatrix matrix;
    TKartenAufteilung karte1, karte2;
    // The card layout is computed afresh on each call from the head, then the places of this group
    // are taken from the first card.
    InitKarten(k.ziele, k.clubOderAlt, matrix, karte1, karte2);
    BerechneSchießKarte(k.ziele.ZieleGes, k.ziele, k.clubOderAlt, karte1, karte2);
    const int p1 = k.ziele.ZieleP1;
    QVector<ZeilenPlatz> plätze = kartenBelegung(matrix, karte1, gruppe, {k.zweiRunden(), p1, false});
    // Orders the places by column, then row; stable_sort keeps the original order of equal pairs.
    std::stable_sort(plätze.begin(), plätze.end(), [](const ZeilenPlatz& a, const ZeilenPlatz& b) {
        return std::pair(a.spalte, a.zeile) < std::pair(b.spalte, b.zeile);
    });
    // Names by target number, as the score-card window lists them.
    QStringList namen = {QString()};
    for (int i = 0; i < p1; ++i)
        namen << k.ziele1.value(i);
    if (k.zweiRunden())
        for (int i = 0; i < p1; ++i)
            namen << k.ziele1.value(i);
    else if (k.ziele.Parcours == 2)
        for (int i = 0; i < k.ziele.ZieleP2; ++i)
            namen << k.ziele2.value(i);

    QVector<Ziel> ziele;
    for (const ZeilenPlatz& p : plätze) {
        // Places with a target of 0 or less carry no target and are dropped.
        if (p.ziel <= 0)
            continue;
        Ziel z;
        z.name = namen.value(p.ziel);
        if (k.zweiRunden()) {
            // With p1 = 5, target 7 becomes round 2, number 2; target 3 stays round 1, number 3.
            z.runde = p.ziel > p1 ? 2 : 1;
            z.nummer = p.ziel > p1 ? p.ziel - p1 : p.ziel;
        } else {
            z.nummer = p.ziel;
        }
        ziele.append(z);
    }
    return ziele;
}

QVector<int> padWerte(const Kopf& k)
{
    // The point values of the mode, with 0 appended as the last entry.
    QVector<int> werte = Punkterechner::punktwerte(k.clubModus);
    werte.append(0);
    return werte;
}

int tagesGruppe(int gruppeTag1, int gruppe, int tag, const ZielKopf& z)
{
    // Gruppe is what every reader takes for the group; empty or 0 means none.
    if (gruppe <= 0 || gruppe > z.ZieleGes)
        return 0;
    // Only two courses on two days need a mapping per day; otherwise Gruppe is returned as it is.
    if (z.Parcours != 2 || z.Dauer != 2)
        return gruppe;
    // Two courses on two days: Gruppe holds the group of whichever day was put in place last;
    // GruppeTag1 tells which one it is.
    const bool tag1Bekannt = gruppeTag1 > 0 && (gruppe == gruppeTag1 || gruppe == Kartentexte::gruppeAmTag(gruppeTag1, 2, z.ZieleP1));
    const int ersterTag = tag1Bekannt ? gruppeTag1 : gruppe;
    return Kartentexte::gruppeAmTag(ersterTag, tag, z.ZieleP1);
}

bool nimmtTeil(int anwTage, int tag)
{
    // 12 means both days.
    return anwTage == 12 || anwTage == tag;
}

QString punkteFeld(int tag)
{
    return tag == 2 ? QStringLiteral("Punkte2") : QStringLiteral("Punkte1");
}

QVector<int> gruppenDesTages(Datenbank& db, const Kopf& k, int tag)
{
    QSqlQuery q(db.sql());
    // The same condition as nimmtTeil, written in SQL.
    q.prepare(QStringLiteral("SELECT \"GruppeTag1\", \"Gruppe\" FROM \"Schütze\" WHERE \"AnwTage\" = ? OR \"AnwTage\" = 12"));
    q.addBindValue(tag);
    if (!q.exec())
        throw DatenbankFehler(QStringLiteral("Die Gruppen können nicht gelesen werden."));
    QVector<int> gruppen;
    while (q.next()) {
        const int g = tagesGruppe(q.value(0).toInt(), q.value(1).toInt(), tag, k.ziele);
        // Drops zeros and duplicates; the list is then sorted in ascending order.
        if (g > 0 && !gruppen.contains(g))
            gruppen.append(g);
    }
    std::sort(gruppen.begin(), gruppen.end());
    return gruppen;
}

QString startText(const Kopf& k, int gruppe)
{
    const QString scheibe = QStringLiteral("Scheibe ") + QString::number(gruppe);
    // Groups above ZieleP1 belong to the second course: with ZieleP1 = 5, group 7 gives "nameP2,
    // Scheibe 7".
    if (k.ziele.Parcours == 2)
        return (gruppe > k.ziele.ZieleP1 ? k.nameP2 : k.nameP1) + QStringLiteral(", ") + scheibe;
    return scheibe;
}

Bogen ladeBogen(Datenbank& db, const Kopf& k, int gruppe, int tag)
{
    Bogen b;
    b.gruppe = gruppe;
    b.tag = tag;
    // Collapses a double space after "Gruppe" in the overview text.
    b.titel = Kartentexte::übersichtGruppe(gruppe, {k.ziele.Parcours, k.ziele.ZieleP1, k.nameP1, k.nameP2})
                  .replace(QStringLiteral("Gruppe  "), QStringLiteral("Gruppe "));
    b.ziele = zieleDerGruppe(k, gruppe);
    b.werte = padWerte(k);

    Cursor s(db, QStringLiteral("Schütze"));
    s.setzeIndex(QStringLiteral("ByName"));
    // Same day filter as gruppenDesTages, read in ByName order, so archers are listed by name.
    s.setzeFilter(QStringLiteral("(\"AnwTage\" = ? OR \"AnwTage\" = 12)"), {tag});
    s.setzeGefiltert(true);
    s.öffnen();
    const QString feld = punkteFeld(tag);
    for (int i = 0; i < s.anzahl(); ++i) {
        const int g =
            tagesGruppe(s.wertIn(i, QStringLiteral("GruppeTag1")).toInt(), s.wertIn(i, QStringLiteral("Gruppe")).toInt(), tag, k.ziele);
        if (g != gruppe)
            continue;
        // Negative points are stored as 0.
        b.schützen.append({s.wertIn(i, QStringLiteral("ID")).toLongLong(), s.wertIn(i, QStringLiteral("Name")).toString(),
                           s.wertIn(i, QStringLiteral("Verein")).toString(), std::max<qint64>(0, s.wertIn(i, feld).toLongLong())});
    }
    return b;
}
} // namespace Erfassung
