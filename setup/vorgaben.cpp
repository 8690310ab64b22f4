// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/vorgaben.h"

#include "core/inidatei.h"

namespace {
const QString Verein = QStringLiteral("Verein");
const QString Klassen = QStringLiteral("Klassen");
const QString Bogen = QStringLiteral("Bogen");
const QString Turnier = QStringLiteral("Turnier");
const QString Parcours = QStringLiteral("Parcours");
const QString Anzahl = QStringLiteral("Anzahl");

// Keys are the prefix plus a 0-based index, such as Klasse0 and Klasse1 for Anzahl 2; a missing or
// non-positive Anzahl gives an empty list.
QStringList leseListe(const IniDatei& ini, const QString& abschnitt, const QString& präfix)
{
    QStringList liste;
    const int n = ini.leseZahl(abschnitt, Anzahl, 0);
    for (int i = 0; i < n; ++i)
        liste << ini.leseText(abschnitt, präfix + QString::number(i));
    return liste;
}

void schreibeListe(IniDatei& ini, const QString& abschnitt, const QString& präfix, const QStringList& liste)
{
    // The count goes into the same section as the numbered entries, and only as many entries as
    // the list holds are written.
    ini.schreibeZahl(abschnitt, Anzahl, int(liste.size()));
    for (int i = 0; i < liste.size(); ++i)
        ini.schreibeText(abschnitt, präfix + QString::number(i), liste.at(i));
}
} // namespace

Turniervorgaben leseVorgaben(const IniDatei& ini)
{
    Turniervorgaben v;
    v.veranstalter = ini.leseText(Verein, QStringLiteral("Name"));
    v.qvx = ini.leseWahr(Verein, QStringLiteral("QVX"), false);
    // The fallbacks here match the member defaults of Turniervorgaben.
    v.anzZiele = ini.leseZahl(Turnier, QStringLiteral("AnzZiele"), 28);
    v.dauer = ini.leseZahl(Turnier, QStringLiteral("Dauer"), 1);
    // This is the same key name Anzahl as the list counts, but in the Parcours section, so here it
    // is the number of courses.
    v.parcours = ini.leseZahl(Parcours, Anzahl, 1);
    v.nameP1 = ini.leseText(Parcours, QStringLiteral("NameP1"), QStringLiteral("Gelb"));
    v.nameP2 = ini.leseText(Parcours, QStringLiteral("NameP2"), QStringLiteral("Rot"));
    v.klassen = leseListe(ini, Klassen, QStringLiteral("Klasse"));
    v.bogen = leseListe(ini, Bogen, QStringLiteral("Bogen"));
    return v;
}

bool schreibeVorgaben(IniDatei& ini, const Turniervorgaben& v, Vorgabenfolge folge)
{
    // Every write between beginneStapel and beendeStapel is collected, and the caller gets
    // beendeStapel's result.
    ini.beginneStapel();
    ini.schreibeText(Verein, QStringLiteral("Name"), v.veranstalter);
    schreibeListe(ini, Klassen, QStringLiteral("Klasse"), v.klassen);
    schreibeListe(ini, Bogen, QStringLiteral("Bogen"), v.bogen);
    ini.schreibeZahl(Turnier, QStringLiteral("AnzZiele"), v.anzZiele);
    // The two course names are written at exactly one of the two points below, chosen by folge,
    // and that choice fixes where new keys land.
    const auto namen = [&] {
        ini.schreibeText(Parcours, QStringLiteral("NameP1"), v.nameP1);
        ini.schreibeText(Parcours, QStringLiteral("NameP2"), v.nameP2);
    };
    if (folge == Vorgabenfolge::NeuesTurnier)
        namen();
    ini.schreibeZahl(Turnier, QStringLiteral("Dauer"), v.dauer);
    ini.schreibeZahl(Parcours, Anzahl, v.parcours);
    if (folge == Vorgabenfolge::Einstellungen)
        namen();
    return ini.beendeStapel();
}
