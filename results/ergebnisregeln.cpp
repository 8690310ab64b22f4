// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ergebnisregeln.h"

#include <algorithm>
#include <set>

namespace Ergebnis {

// The table is built once, on first call, and is indexed by the Spalte enum, so its rows must stay
// in the order SpName to SpKill; a new column needs both an enum entry and a row here.
const std::array<Spaltenbeschreibung, AnzahlSpalten>& spalten()
{
    static const std::array<Spaltenbeschreibung, AnzahlSpalten> s = {{
        {"Name", "Name", "Name", 180, false},
        {"Verein", "Verein", "Verein", 180, false},
        {"Klasse", "Klasse", "Klasse", 70, true},
        {"Bogen", "Bogen", "Bogen", 60, true},
        {"Gruppe", "Gruppe", "Gruppe", 50, true},
        {"Punkte1", "Tag 1", "Tag1", 55, true},
        {"Punkte2", "Tag 2", "Tag2", 55, true},
        {"PunkteGes", "Gesamt", "Punkte", 55, true},
        {"Kill", "Kill", "Kill", 50, false},
    }};
    return s;
}

QString feld(int spalte)
{
    // Out-of-range columns, AnzahlSpalten itself included, give an empty field name instead of
    // reading past the array.
    if (spalte < 0 || spalte >= AnzahlSpalten)
        return {};
    return QString::fromUtf8(spalten()[std::size_t(spalte)].feld);
}

int vorgabeBreite(int spalte, int gridbreite, bool zweiTage)
{
    if (spalte < 0 || spalte >= AnzahlSpalten)
        return 0;
    // Only name and club depend on the grid's width; every other column returns its fixed width
    // from the table.
    if (spalte != SpName && spalte != SpVerein)
        return spalten()[std::size_t(spalte)].breite;
    // Worked example, gridbreite 800 with two days: 760 minus 345 (Klasse to Gesamt) leaves 415,
    // so name gets 207 and club 208. With one day Tag 2's 55 is not taken off, leaving 470 and 235
    // each. Kill is never subtracted, because the loop stops at Gesamt.
    int übrig = gridbreite - 40; // row indicator, frame and scroll bar
    for (int s = SpKlasse; s <= SpGesamt; ++s)
        if (s != SpTag2 || zweiTage)
            übrig -= spalten()[std::size_t(s)].breite;
    // Club takes the remainder, not a second half, so an odd pixel is not lost. With the floor of
    // 100 on each side, the two can together exceed the room left on a narrow grid.
    const int name = std::max(100, übrig / 2);
    return spalte == SpName ? name : std::max(100, übrig - name);
}

bool tag1Erlaubt(int anwTage)
{
    // anwTage 1 or 2 is a single day and 12 is both days; any other value, 0 included, allows
    // neither day.
    return anwTage == 1 || anwTage == 12;
}

bool tag2Erlaubt(int anwTage)
{
    return anwTage == 2 || anwTage == 12;
}

Tagesspalten nachBlättern(int anwTage)
{
    switch (anwTage) {
    case 1:
        return {true, false, SpTag1};
    case 2:
        return {false, true, SpTag2};
    case 12:
        return {true, true, -1};
    default:
        // An unknown presence gives no editable day and auswahl -1, which keeps the selection.
        return {};
    }
}

Tagesspalten nachEnter(int anwTage, int arbeitstag, int bisher)
{
    switch (anwTage) {
    case 1:
        return {true, false, SpTag1};
    case 2:
        return {false, true, SpTag2};
    case 12:
        // Anything but working day 2 selects Tag 1 here.
        return {true, true, tagesspalte(arbeitstag)};
    default:
        // Unlike nachBlättern, an unknown presence hands back the earlier selection (bisher)
        // rather than -1.
        return {false, false, bisher};
    }
}

int tagesspalte(int tag)
{
    return tag == 2 ? SpTag2 : SpTag1;
}

QString ersetzenFrage(int tag, const QString& name, qint64 alt, const QVariant& neu)
{
    // A new value that is not a number converts to 0 through toLongLong and prints as 0, not as
    // "nichts".
    const QString neuText = neu.isNull() || !neu.isValid() ? QStringLiteral("nichts") : QString::number(neu.toLongLong());
    return QStringLiteral("Punkte Tag %1 von %2: %3 durch %4 ersetzen?").arg(tag).arg(name).arg(alt).arg(neuText);
}

bool mussFragen(const QVariant& alt, const QVariant& neu)
{
    // Nothing, 0 or a negative value stored never asks. With alt 348: neu 344 asks, neu 348 does
    // not, and an empty neu asks because it would clear the points.
    if (alt.isNull() || alt.toLongLong() <= 0)
        return false;
    return neu.isNull() || !neu.isValid() || neu.toLongLong() != alt.toLongLong();
}

int spalteBeimEintritt(int spalte, bool zweiTage)
{
    // With one day, only Tag 2 is redirected: Gesamt or Kill come back unchanged, while with two
    // days they become Tag 2.
    if (spalte < SpTag1)
        spalte = SpTag1;
    if (zweiTage)
        return spalte > SpTag1 ? SpTag2 : SpTag1;
    return spalte == SpTag2 ? SpTag1 : spalte;
}

Filter filterAlle()
{
    // Only this view has `an` false, so its expression travels with it but is not applied.
    return {QStringLiteral("\"Gruppe\" <> ''"), {}, false};
}

Filter filterInGruppen()
{
    return {QStringLiteral("\"Gruppe\" <> 0"), {}, true};
}

Filter filterOhnePunkte(bool zweiTage)
{
    if (zweiTage)
        return {QStringLiteral("(COALESCE(\"Punkte1\", 0) < 1) OR (COALESCE(\"Punkte2\", 0) < 1)"), {}, true};
    return {QStringLiteral("COALESCE(\"Punkte1\", 0) < 1"), {}, true};
}

Filter filterGruppe(int gruppe)
{
    // The "?" in the expression is bound from werte.
    return {QStringLiteral("\"Gruppe\" = ?"), {gruppe}, true};
}

QStringList gruppenListe(const QVector<QVariant>& gruppen)
{
    // The set sorts numerically and drops repeats, so groups 10, 2, 2 list as "Gruppe 2" then
    // "Gruppe 10". Null and non-positive groups are skipped.
    std::set<qint64> nummern;
    for (const QVariant& g : gruppen)
        if (!g.isNull() && g.toLongLong() > 0)
            nummern.insert(g.toLongLong());
    QStringList liste;
    for (qint64 n : nummern)
        liste << QStringLiteral("Gruppe %1").arg(n);
    return liste;
}

std::optional<int> gruppeAusEintrag(const QString& eintrag)
{
    const QString präfix = QStringLiteral("Gruppe ");
    if (!eintrag.startsWith(präfix))
        return std::nullopt;
    bool ok = false;
    // A tail that is not a whole number, such as "Gruppe 3a", fails toInt and gives nullopt, as
    // does any entry without the prefix.
    const int n = eintrag.mid(präfix.size()).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

bool istSuchbuchstabe(QChar c)
{
    const char16_t u = c.unicode();
    // Only ASCII letters and the German umlauts and ß count; other accented letters start no
    // search.
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || QStringLiteral("ÄÖÜßäöü").contains(c);
}

QString NurZiffern(const QString& text)
{
    QString ziffern;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ziffern += c;
    return ziffern;
}

std::optional<int> kennung(const QString& puffer)
{
    // Digits are taken from the whole buffer, so start characters and separators drop out: "$12-3"
    // gives 123. No digits, or a number beyond int range, make toInt fail and give nullopt.
    const QString ziffern = NurZiffern(puffer).trimmed();
    bool ok = false;
    const int n = ziffern.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

Kennungsleser::Ergebnis Kennungsleser::taste(QChar c, bool enter, qint64 jetztMs)
{
    // Enter never starts an entry. While nothing is active, any other key returns KeineEingabe so
    // the caller handles it itself.
    const bool start = !enter && (c == QLatin1Char('$') || c == QLatin1Char('/') || c == QLatin1Char('-'));
    if (!m_aktiv && !start)
        return {};
    // Only scans (begun with "$") are timed; a typed entry may pause any length. Example: "$" at 0
    // ms and a digit at 2500 ms marks the scan broken, because 2500 exceeds 2000.
    if (m_aktiv && m_scan && jetztMs - m_zuletzt > pauseMs)
        m_gestört = true;
    m_aktiv = true;
    m_zuletzt = jetztMs;
    if (!enter && c == QLatin1Char('$')) {
        // A scanner always sends "$" first: whatever was collected before is dropped.
        m_puffer.clear();
        m_scan = true;
        m_gestört = false;
    } else if (!enter) {
        // "/" and "-" go into the buffer like every later key, "#" included; kennung keeps only
        // the digits.
        m_puffer += c;
    }
    if (!enter && c != QLatin1Char('#'))
        return {Schritt::Gesammelt, std::nullopt, false};
    // A broken scan ends with no ID even when digits were collected. abbrechen then clears all
    // state, so the next key needs a new start character.
    Ergebnis e{Schritt::Beendet, m_gestört ? std::nullopt : kennung(m_puffer), m_gestört};
    abbrechen();
    return e;
}

void Kennungsleser::abbrechen()
{
    m_aktiv = false;
    m_scan = false;
    m_gestört = false;
    m_puffer.clear();
}
} // namespace Ergebnis
