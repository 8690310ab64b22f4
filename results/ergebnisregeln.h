// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>
#include <optional>

// Rules of the results entry window that need no window: the grid's columns, the day
// columns an archer may edit, the views' filters, the group list and the ID entry.
namespace Ergebnis {

enum Spalte : int { SpName = 0, SpVerein, SpKlasse, SpBogen, SpGruppe, SpTag1, SpTag2, SpGesamt, SpKill, AnzahlSpalten };

struct Spaltenbeschreibung
{
    const char* feld;
    const char* titel;
    const char* iniSchlüssel; // key in section "Ergebnis" of the settings file
    int breite;
    bool zentriert;
};
const std::array<Spaltenbeschreibung, AnzahlSpalten>& spalten();
QString feld(int spalte);
// Width in pixels used when the settings file has none. Name and club share what the other
// visible columns leave of the grid's width (gridbreite), each at least 100.
int vorgabeBreite(int spalte, int gridbreite, bool zweiTage);

// Which day columns the current row may edit, and which column to select (-1: keep).
struct Tagesspalten
{
    bool tag1 = false;
    bool tag2 = false;
    int auswahl = -1;
    bool operator==(const Tagesspalten&) const = default;
};
bool tag1Erlaubt(int anwTage);
bool tag2Erlaubt(int anwTage);
// After moving to a row (and on entering the grid).
Tagesspalten nachBlättern(int anwTage);
// After Enter or an ID lookup: an archer present on both days gets the column of the
// working day (arbeitstag 1 or 2), whatever is stored on the other day.
Tagesspalten nachEnter(int anwTage, int arbeitstag, int bisher);
// The day column of a day: "Tag 2" for 2, else "Tag 1".
int tagesspalte(int tag);
// The question before a typed value replaces stored points above 0:
// "Punkte Tag 1 von Lea Walter: 348 durch 344 ersetzen?" (an empty new value reads "nichts").
QString ersetzenFrage(int tag, const QString& name, qint64 alt, const QVariant& neu);
// Whether storing neu over alt needs that question: points above 0 stored and a different
// value typed.
bool mussFragen(const QVariant& alt, const QVariant& neu);
// A newly selected column: never left of "Tag 1"; with two days either "Tag 1" or "Tag 2".
// With one day the hidden "Tag 2" is not kept either.
int spalteBeimEintritt(int spalte, bool zweiTage);

// Views of the left panel.
struct Filter
{
    QString ausdruck;
    QVariantList werte;
    bool an = false;
};
Filter filterAlle();
Filter filterInGruppen();
// Empty points count as none: an archer without an entry for a day shows up.
Filter filterOhnePunkte(bool zweiTage);
Filter filterGruppe(int gruppe);

// "Gruppe n" for every distinct group above 0, ascending.
QStringList gruppenListe(const QVector<QVariant>& gruppen);
std::optional<int> gruppeAusEintrag(const QString& eintrag);

// Letters that start a first-letter search.
bool istSuchbuchstabe(QChar c);

QString NurZiffern(const QString& text);
// The archer ID of a finished entry: its digits as a whole 32-bit number.
std::optional<int> kennung(const QString& puffer);

// Collects an ID typed or scanned into the grid: started by "$", "/" or "-", ended by
// Enter or "#". A scanner sends "$" first: a "$" always starts a new entry, and a scanned
// entry that pauses longer than pauseMs is marked broken, so a scan without its Enter never
// merges with the next input into another archer's ID.
class Kennungsleser
{
public:
    static constexpr qint64 pauseMs = 2000;

    enum class Schritt { KeineEingabe, Gesammelt, Beendet };
    struct Ergebnis
    {
        Schritt schritt = Schritt::KeineEingabe;
        std::optional<int> kennung; // set when Beendet and the digits form an ID
        bool gestört = false;       // Beendet after a broken scan
    };

    Ergebnis taste(QChar c, bool enter, qint64 jetztMs);
    void abbrechen();
    bool aktiv() const { return m_aktiv; }
    QString puffer() const { return m_puffer; }

private:
    bool m_aktiv = false;
    bool m_scan = false;
    bool m_gestört = false;
    qint64 m_zuletzt = 0;
    QString m_puffer;
};
} // namespace Ergebnis
