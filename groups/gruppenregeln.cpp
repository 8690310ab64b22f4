// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/gruppenregeln.h"

#include "groups/gruppenverlauf.h"

#include "core/cursor.h"
#include "core/datenbank.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {
// Column names of the archers' table, used both when reading and when writing, so both sides
// address the same fields.
const QString fGruppe = QStringLiteral("Gruppe");
const QString fGruppeTag1 = QStringLiteral("GruppeTag1");
const QString fParcours = QStringLiteral("Parcours");
const QString fName = QStringLiteral("Name");
const QString fID = QStringLiteral("ID");

// One German collator, built on first use and kept for the whole program run. Every sort in this
// file compares through it, so umlauts follow German rules and names that differ only in case
// compare equal.
const QCollator& deutsch()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

void sortiereDeutsch(QStringList& namen)
{
    // The stable sort keeps table order among names that the collator calls equal, such as the
    // same name written in two cases.
    std::stable_sort(namen.begin(), namen.end(), [](const QString& a, const QString& b) { return deutsch().compare(a, b) < 0; });
}
} // namespace

// A negative zieleGes gives no group lists at all. Example with zieleGes 10: a row with Gruppe 12
// gets Gruppe and GruppeTag1 stored empty and is listed without group, while a row with Gruppe 4
// lands in gruppen[3].
GruppenStand leseGruppen(Cursor& s, int zieleGes)
{
    GruppenStand stand;
    stand.gruppen.resize(std::max(0, zieleGes));
    s.setzeGefiltert(false);
    s.setzeIndex(QString());
    // The refresh after switching off the filter and index makes the loop see every row in table
    // order.
    s.aktualisieren();

    // Only rows that still carry a stale value are written, all in one transaction.
    Transaktion tx(s.datenbank());
    // The transaction is opened before the loop, so all clearing writes for stale values go to
    // disk together.
    for (s.erster(); !s.eof(); s.nächster()) {
        const int g = int(s.zahl(fGruppe));
        const QString name = s.text(fName);
        // When two rows share a name, only the first fills the details; the name itself is still
        // listed once per row.
        if (!stand.angaben.contains(name))
            stand.angaben.insert(name,
                                 {s.text(QStringLiteral("Verein")), s.text(QStringLiteral("Klasse")), s.text(QStringLiteral("Bogen"))});
        // A row with a valid group is left untouched, even when its GruppeTag1 differs.
        if (gültigeGruppe(g, zieleGes)) {
            stand.gruppen[g - 1] << name;
            continue;
        }
        // A row whose two fields are both already empty is not written.
        if (!s.istNull(fGruppe) || !s.istNull(fGruppeTag1)) {
            s.bearbeiten();
            s.setze(fGruppe, QVariant());
            s.setze(fGruppeTag1, QVariant());
            s.speichern();
        }
        stand.ohneGruppe << name;
    }
    tx.bestätigen();
    // Only the group lists are sorted; ohneGruppe stays in table order.
    for (QStringList& g : stand.gruppen)
        sortiereDeutsch(g);
    // The total counts every row read, including those without a group.
    stand.schützenGesamt = s.anzahl();
    return stand;
}

QString angabenText(const Schützenangaben& a)
{
    return QStringLiteral("Verein: ") + a.verein + QStringLiteral("\nKlasse: ") + a.klasse + QStringLiteral("\nBogen: ") + a.bogen;
}

// `namen` is taken by value, so the caller's list is never reordered. A name missing from
// `angaben` gets empty fields as its key. Ties on the key fall back to the name, so two archers of
// the same club come out in German name order.
QStringList sortiereListe(QStringList namen, Listenordnung ordnung, const QHash<QString, Schützenangaben>& angaben)
{
    if (ordnung == Listenordnung::Eingabe)
        return namen;
    const auto schlüssel = [&](const QString& name) -> QString {
        const Schützenangaben a = angaben.value(name);
        switch (ordnung) {
        case Listenordnung::Verein:
            return a.verein;
        case Listenordnung::Klasse:
            return a.klasse;
        // Listenordnung::Name lands here: the key and the tie-break are then both the name itself.
        default:
            return name;
        }
    };
    std::stable_sort(namen.begin(), namen.end(), [&](const QString& x, const QString& y) {
        const int c = deutsch().compare(schlüssel(x), schlüssel(y));
        return c != 0 ? c < 0 : deutsch().compare(x, y) < 0;
    });
    return namen;
}

// Example: "ListeG12" loses its first G and becomes "Liste12", then loses "Liste" and becomes
// "12". The G search ignores case, but the removal of "Liste" is case-sensitive and removes every
// occurrence.
QString zielGruppenText(const QString& listenName)
{
    QString t = listenName;
    const qsizetype g = t.indexOf(QLatin1Char('G'), 0, Qt::CaseInsensitive);
    if (g >= 0)
        t.remove(g, 1);
    t.remove(QStringLiteral("Liste"));
    return t;
}

std::optional<TNetzwerkRecord> verschiebeSchützen(Cursor& s, const QString& name, const QString& gruppenText, int zieleP1,
                                                  Gruppenschritt* schritt)
{
    s.setzeGefiltert(false);
    s.setzeIndex(QString());
    // The name is passed as a bound value, not spliced into the filter text.
    s.setzeFilter(sqlName(fName) + QStringLiteral(" = ?"), {name});
    s.setzeGefiltert(true);
    s.aktualisieren();
    s.erster();
    std::optional<TNetzwerkRecord> ergebnis;
    // A row whose name is blank after trimming is not moved, and nothing is returned for it.
    if (!s.istLeer() && !s.text(fName).trimmed().isEmpty()) {
        const QString text = gruppenText.trimmed();
        // Empty text gives g = 0. Gruppe is then stored empty, while GruppeTag1 gets 0 and
        // Parcours gets parcoursDerGruppe(0, zieleP1).
        const int g = text.isEmpty() ? 0 : text.toInt();
        const int id = int(s.zahl(fID));
        // The before-snapshot is taken ahead of bearbeiten, so it holds the stored values that an
        // undo restores.
        if (schritt)
            schritt->vorher << Gruppenstand{id, s.wert(fGruppe), s.wert(fGruppeTag1), s.wert(fParcours)};
        s.bearbeiten();
        s.setze(fGruppe, text.isEmpty() ? QVariant() : QVariant(g));
        s.setze(fParcours, parcoursDerGruppe(g, zieleP1));
        s.setze(fGruppeTag1, g);
        s.speichern();
        // The after-snapshot is read back after speichern, so it holds what the row now stores.
        if (schritt)
            schritt->nachher << Gruppenstand{id, s.wert(fGruppe), s.wert(fGruppeTag1), s.wert(fParcours)};
        ergebnis = TNetzwerkRecord::schütze(s.text(fName), id, g, 0, 0, 0);
    }
    // The filter is removed before returning; the cursor is left unfiltered, with no index.
    s.setzeGefiltert(false);
    s.setzeFilter(QString());
    return ergebnis;
}

namespace {
// Group 0 (no group) and course 0 are accepted here, unlike gültigeGruppe, which requires
// 1..zieleGes.
bool istGültigerWechsel(const TNetzwerkRecord& r, int zieleGes)
{
    // A change the tournament cannot hold (a group beyond its targets, an unknown course)
    // is not stored: only well-formed changes reach the file.
    return r.istGruppenwechsel() && r.Gruppe >= 0 && r.Gruppe <= zieleGes && r.Parcours >= 0 && r.Parcours <= 2;
}
} // namespace

int wendeStationsRecordsAn(Cursor& s, const QVector<TNetzwerkRecord>& records, int zieleGes)
{
    const bool einerGilt =
        std::any_of(records.begin(), records.end(), [&](const TNetzwerkRecord& r) { return istGültigerWechsel(r, zieleGes); });
    // When no record is usable, only the selection is read again; the filter is never touched.
    if (!einerGilt) {
        s.aktualisieren();
        return 0;
    }
    const QString filter = s.filter();
    const QVariantList werte = s.filterWerte();
    const bool gefiltert = s.gefiltert();
    const auto zurück = [&] {
        s.setzeFilter(filter, werte);
        s.setzeGefiltert(gefiltert); // reads the selection again
    };
    int gespeichert = 0;
    try {
        for (const TNetzwerkRecord& r : records) {
            if (!istGültigerWechsel(r, zieleGes))
                continue;
            // Each record filters the cursor by its ID. An unknown ID is skipped without counting.
            // Example: three records, one with course 3 and one with an unknown ID, return 1.
            s.setzeFilter(sqlName(fID) + QStringLiteral(" = ?"), {r.ID});
            s.setzeGefiltert(true);
            s.erster();
            if (s.istLeer())
                continue;
            s.bearbeiten();
            s.setze(fGruppe, r.Gruppe);
            s.setze(fGruppeTag1, r.Gruppe);
            s.setze(fParcours, r.Parcours);
            s.speichern();
            ++gespeichert;
        }
    } catch (...) {
        // On an exception, the edit in progress is dropped and the caller's filter is put back
        // before the exception propagates.
        s.abbrechen();
        zurück();
        throw;
    }
    zurück();
    return gespeichert;
}

bool wendeStationsRecordAn(Cursor& s, const TNetzwerkRecord& r, int zieleGes)
{
    // Wraps the single record in a one-element list; the result is true only when that row was
    // stored.
    return wendeStationsRecordsAn(s, {r}, zieleGes) > 0;
}

// With one course, the caption is just "Scheibe n", with no count. Example: Parcours 2, ZieleP1
// 10, n 12, anzahl 7 gives "NameP2 Scheibe 12" in bold red on aqua. Only first-course boards show
// the count, and 6 archers give yellow text. A negative anzahl stays black and regular.
Tafelkopf tafelkopf(int n, int anzahl, const GruppenKopf& k)
{
    Tafelkopf t;
    const QString nr = QString::number(n);
    if (k.Parcours == 1) {
        t.text = QStringLiteral("Scheibe ") + nr;
    } else if (n <= k.ZieleP1) {
        t.text = k.NameP1 + QStringLiteral(" Scheibe ") + nr;
        if (anzahl > 0)
            t.text += QStringLiteral(" (") + QString::number(anzahl) + QLatin1Char(')');
    } else {
        t.text = k.NameP2 + QStringLiteral(" Scheibe ") + nr;
        t.grund = Tafelgrund::Aqua;
    }
    t.fett = anzahl > 0;
    if (anzahl > 6)
        t.schrift = Tafelschrift::Rot;
    else if (anzahl > 5)
        t.schrift = Tafelschrift::Gelb;
    return t;
}

QString ohneGruppeText(int ohne, int gesamt)
{
    return QStringLiteral("Ohne Gruppe (") + QString::number(ohne) + QStringLiteral(" / ") + QString::number(gesamt) + QLatin1Char(')');
}

namespace Tafel {
int proZeile(int breite)
{
    // 30 pixels of the width are left out before counting boards. A breite of 400 gives 370 / 170
    // = 2. Any width up to 199 gives 0.
    return std::max(0, (breite - 30) / Breite);
}

// Columns step by 173 pixels and rows by 174, which equals Raster. Example: index 3 at breite 400
// gives k 2, column 1, row 1, and so the point (177, 198).
QPoint position(int index, int breite)
{
    const int k = proZeile(breite);
    const int spalte = k == 0 ? index : index % k;
    const int zeile = k == 0 ? 0 : index / k;
    return {spalte * (Breite + 3) + 4, zeile * (Höhe + 24) + 24};
}
} // namespace Tafel
