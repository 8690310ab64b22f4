// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/ergebnisdaten.h"

#include "web/ergebnisquelle.h"

#include <QJsonArray>

namespace {
// A null value becomes an empty string and anything else its integer text, so an archer without a
// total shows a blank field rather than "0".
QString zahl(const QVariant& v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// Copies the strings in their order; an empty list gives an empty JSON array, not null.
QJsonArray liste(const QStringList& texte)
{
    QJsonArray a;
    for (const QString& t : texte)
        a.append(t);
    return a;
}
} // namespace

// Everything hangs on a null total: such a row gets "-" as place and an empty total. Its day, kill
// and body fields stay empty and oben stays false. For example, place 2 with 312 points gives
// platz "2" and oben true.
Ergebniszeile ergebniszeile(const Ranglistenzeile& p)
{
    Ergebniszeile z;
    const bool ohnePunkte = p.punkteGes.isNull();
    z.platz = ohnePunkte ? QStringLiteral("-") : QString::number(p.platz);
    z.name = p.name;
    z.verein = p.verein;
    z.punkte = zahl(p.punkteGes);
    if (!ohnePunkte) {
        z.tag1 = zahl(p.punkte1);
        z.tag2 = zahl(p.punkte2);
        z.kill = QString::number(p.kill);
        z.körper = QString::number(p.körper);
        z.oben = p.platz >= 1 && p.platz <= 3; // never without points, whatever the place
    }
    return z;
}

// "HH" is the 24-hour clock, so a change at 2:05:09 pm reads "14:05:09".
QString standText(Ergebnisquelle& q)
{
    return q.letzteÄnderung().toString(QStringLiteral("HH:mm:ss"));
}

QJsonObject turnierJson(Ergebnisquelle& q)
{
    const Turnierkopf& k = q.kopf();
    // JSON numbers are held as double, hence the conversion of the state counter in every answer
    // here.
    return {{QStringLiteral("name"), k.name},           {QStringLiteral("veranstalter"), k.veranstalter},
            {QStringLiteral("dauer"), k.dauer},         {QStringLiteral("klassen"), liste(k.klassen)},
            {QStringLiteral("bogen"), liste(k.bogen)},  {QStringLiteral("stand"), double(q.stand())},
            {QStringLiteral("geaendert"), standText(q)}};
}

namespace {
// One archer's row as the ranking and the big screen send it.
QJsonObject zeileJson(const Ranglistenzeile& p)
{
    const Ergebniszeile z = ergebniszeile(p);
    return {{QStringLiteral("platz"), z.platz}, {QStringLiteral("name"), z.name},      {QStringLiteral("verein"), z.verein},
            {QStringLiteral("tag1"), z.tag1},   {QStringLiteral("tag2"), z.tag2},      {QStringLiteral("punkte"), z.punkte},
            {QStringLiteral("kill"), z.kill},   {QStringLiteral("koerper"), z.körper}, {QStringLiteral("oben"), z.oben}};
}
} // namespace

QJsonObject ergebnisseJson(Ergebnisquelle& q, const QString& klasse, const QString& bogen)
{
    QJsonArray zeilen;
    // Unlike the big screen, this list keeps archers without points, so they appear as "-" rows in
    // the ranking order the source gives.
    for (const Ranglistenzeile& p : q.rangliste(klasse, bogen)) {
        zeilen.append(zeileJson(p));
    }
    return {{QStringLiteral("klasse"), klasse},          {QStringLiteral("bogen"), bogen},
            {QStringLiteral("dauer"), q.kopf().dauer},   {QStringLiteral("stand"), double(q.stand())},
            {QStringLiteral("geaendert"), standText(q)}, {QStringLiteral("zeilen"), zeilen}};
}

QJsonObject anzeigeJson(Ergebnisquelle& q)
{
    QJsonArray kombinationen, tafeln;
    // A combination is listed in kombinationen and gets a table in tafeln in the same order, so
    // index i of both arrays describes the same pair.
    for (const auto& [klasse, bogen] : q.kombinationen()) {
        kombinationen.append(QJsonObject{{QStringLiteral("klasse"), klasse}, {QStringLiteral("bogen"), bogen}});
        QJsonArray zeilen;
        for (const Ranglistenzeile& p : q.rangliste(klasse, bogen)) {
            // Archers without points are skipped, so a combination whose archers all lack points
            // still gets a table with an empty zeilen array.
            if (!p.mitPunkten())
                continue;
            zeilen.append(zeileJson(p));
        }
        tafeln.append(
            QJsonObject{{QStringLiteral("klasse"), klasse}, {QStringLiteral("bogen"), bogen}, {QStringLiteral("zeilen"), zeilen}});
    }
    return {{QStringLiteral("name"), q.kopf().name},     {QStringLiteral("dauer"), q.kopf().dauer},
            {QStringLiteral("tafeln"), tafeln},          {QStringLiteral("stand"), double(q.stand())},
            {QStringLiteral("geaendert"), standText(q)}, {QStringLiteral("kombinationen"), kombinationen}};
}

QJsonObject gruppenJson(Ergebnisquelle& q)
{
    const Turnierkopf& k = q.kopf();
    QJsonArray gruppen;
    for (const Startgruppe& g : q.gruppen()) {
        QJsonArray schützen;
        for (const auto& s : g.schützen)
            schützen.append(QJsonObject{{QStringLiteral("name"), s.name}, {QStringLiteral("verein"), s.verein}});
        gruppen.append(QJsonObject{{QStringLiteral("gruppe"), g.gruppe},
                                   {QStringLiteral("parcours"), g.parcours},
                                   {QStringLiteral("parcoursName"), g.parcours == 2 ? k.nameP2 : k.nameP1},
                                   {QStringLiteral("ziel"), g.ziel},
                                   {QStringLiteral("zielName"), g.zielName},
                                   {QStringLiteral("schuetzen"), schützen}});
    }
    // The day from the source goes out with the groups, so a page can tell which day's start lists
    // it is showing.
    return {{QStringLiteral("tag"), q.tag()}, {QStringLiteral("stand"), double(q.stand())}, {QStringLiteral("gruppen"), gruppen}};
}
