// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/auslosungsdaten.h"

#include "core/cursor.h"
#include "core/datenbank.h"
#include "groups/gruppenregeln.h"

#include <QHash>

namespace {
// The same column names are used for reading and for writing, so both passes address the same
// fields.
const QString fID = QStringLiteral("ID");
const QString fName = QStringLiteral("Name");
const QString fGruppe = QStringLiteral("Gruppe");
const QString fGruppeTag1 = QStringLiteral("GruppeTag1");
const QString fParcours = QStringLiteral("Parcours");

// Two nulls are equal, and a null never equals a value, not even 0. Otherwise the values are
// compared as integers, so a stored 0 and an empty field count as different.
bool gleich(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toLongLong() == b.toLongLong();
}

// Clears the filter and index so that every row is visited in table order; both the read and the
// write pass need this.
void alleZeilen(Cursor& s)
{
    s.setzeGefiltert(false);
    s.setzeIndex(QString());
    s.aktualisieren();
}
} // namespace

// The group fields are kept as QVariant, so an empty field stays empty rather than becoming 0.
QVector<Loszeile> leseLoszeilen(Cursor& s)
{
    alleZeilen(s);
    QVector<Loszeile> zeilen;
    zeilen.reserve(s.anzahl());
    for (s.erster(); !s.eof(); s.nächster()) {
        Loszeile z;
        z.id = int(s.zahl(fID));
        z.name = s.text(fName);
        z.verein = s.text(QStringLiteral("Verein"));
        z.klasse = s.text(QStringLiteral("Klasse"));
        z.bogen = s.text(QStringLiteral("Bogen"));
        z.anwTage = int(s.zahl(QStringLiteral("AnwTage")));
        z.gruppe = s.wert(fGruppe);
        z.gruppeTag1 = s.wert(fGruppeTag1);
        z.parcours = s.wert(fParcours);
        zeilen << z;
    }
    return zeilen;
}

// With anwTage 12 the archer counts as present on whichever day is asked.
bool anwesendAm(int anwTage, int tag)
{
    return anwTage == tag || anwTage == 12;
}

QVector<Losteilnehmer> losteilnehmer(const QVector<Loszeile>& zeilen, bool nurOhneGruppe, int tag, int zieleGes)
{
    QVector<Losteilnehmer> t;
    t.reserve(zeilen.size());
    for (const Loszeile& z : zeilen) {
        Losteilnehmer l;
        l.id = z.id;
        l.name = z.name;
        l.verein = z.verein;
        l.klasse = z.klasse;
        l.bogen = z.bogen;
        const int g = z.gruppe.toInt();
        // A group outside the valid range counts as no group (0).
        l.gruppe = gültigeGruppe(g, zieleGes) ? g : 0;
        // Archers absent on the day are never drawn; they keep their group even when all archers
        // are chosen.
        l.auslosen = anwesendAm(z.anwTage, tag) && (!nurOhneGruppe || l.gruppe == 0);
        t << l;
    }
    return t;
}

Gruppenstand gruppenstand(int id, int gruppe, int zieleP1)
{
    // Group 0 stores an empty Gruppe, while GruppeTag1 still gets the number. The course comes
    // from the group and zieleP1.
    return {id, gruppe > 0 ? QVariant(gruppe) : QVariant(), gruppe, parcoursDerGruppe(gruppe, zieleP1)};
}

QVector<TNetzwerkRecord> schreibeGruppen(Cursor& s, const QVector<Gruppenstand>& neu, QVector<Gruppenstand>* vorher,
                                         const QVector<Gruppenstand>* nurWenn)
{
    // The hashes point into neu and nurWenn, so these must not change during the call. For a
    // duplicate id, the later entry wins.
    QHash<int, const Gruppenstand*> nachID;
    nachID.reserve(neu.size());
    for (const Gruppenstand& g : neu)
        nachID.insert(g.id, &g);
    QHash<int, const Gruppenstand*> erwartet;
    if (nurWenn)
        for (const Gruppenstand& g : *nurWenn)
            erwartet.insert(g.id, &g);
    const auto gleicheFelder = [](const Gruppenstand& a, const Gruppenstand& b) {
        return gleich(a.gruppe, b.gruppe) && gleich(a.gruppeTag1, b.gruppeTag1) && gleich(a.parcours, b.parcours);
    };
    // Empty and 0 both mean "no group": the rebuild of the lists empties a 0 it finds.
    const auto gleicherStand = [](const Gruppenstand& a, const Gruppenstand& b) {
        return a.gruppe.toInt() == b.gruppe.toInt() && a.gruppeTag1.toInt() == b.gruppeTag1.toInt() &&
               a.parcours.toInt() == b.parcours.toInt();
    };
    QVector<TNetzwerkRecord> records;
    QVector<Gruppenstand> alt;
    alleZeilen(s);
    // One pass over the table, one transaction: a crash leaves the draw whole or not at all.
    Transaktion tx(s.datenbank());
    try {
        for (s.erster(); !s.eof(); s.nächster()) {
            const auto it = nachID.constFind(int(s.zahl(fID)));
            if (it == nachID.constEnd())
                continue;
            const Gruppenstand& n = **it;
            const Gruppenstand a{n.id, s.wert(fGruppe), s.wert(fGruppeTag1), s.wert(fParcours)};
            // This check is exact, so a stored 0 still differs from an empty field and gets
            // rewritten as empty.
            if (gleicheFelder(a, n))
                continue;
            if (nurWenn) {
                const auto e = erwartet.constFind(n.id);
                // This check is loose, so 0 and empty count alike. An archer whose fields changed
                // since nurWenn was taken, or who is missing from it, is skipped.
                if (e == erwartet.constEnd() || !gleicherStand(a, **e))
                    continue;
            }
            s.bearbeiten();
            s.setze(fGruppe, n.gruppe);
            s.setze(fGruppeTag1, n.gruppeTag1);
            s.setze(fParcours, n.parcours);
            s.speichern();
            alt << a;
            // One record per written archer, carrying the row's name and the new group.
            records << TNetzwerkRecord::schütze(s.text(fName), n.id, n.gruppe.toInt(), 0, 0, 0);
        }
    } catch (...) {
        // Cancels the open row edit and rethrows; bestätigen is never reached.
        s.abbrechen();
        throw;
    }
    tx.bestätigen();
    // vorher is filled only after the commit, so after an exception the caller's vector is
    // unchanged.
    if (vorher)
        *vorher = alt;
    return records;
}
