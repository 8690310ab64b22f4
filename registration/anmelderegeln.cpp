// SPDX-License-Identifier: GPL-3.0-or-later
#include "registration/anmelderegeln.h"

#include <QScopeGuard>

namespace {
// Uppercases ASCII a–z only; umlauts and every other character are left unchanged, as
// LetzterTreffer promises.
QString großAZ(const QString& s)
{
    QString t = s;
    for (QChar& c : t)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return t;
}

// Returns 0 when the cursor has no such field; EindeutigerName then treats the width as unlimited.
int feldBreite(const Cursor& c, const QString& feld)
{
    const int f = c.feldNummer(feld);
    return f < 0 ? 0 : c.felder().at(f).breite;
}
} // namespace

// 12 stands for both days: both ticked gives 12, only day 2 gives 2, only day 1 gives 1, none
// gives 0.
int AnwTageAus(bool tag1, bool tag2)
{
    if (tag1 && tag2)
        return 12;
    if (tag2)
        return 2;
    return tag1 ? 1 : 0;
}

// i <= 0 covers both no mark (-1) and a name that starts with the mark (0); both come back whole.
// "Name¹¹" gives "Name".
QString NameOhneMarke(const QString& name)
{
    const qsizetype i = name.indexOf(Namensmarke);
    return i <= 0 ? name : name.left(i);
}

// Each round scans the cursor's rows for the first one holding the candidate. The candidate is
// returned when no row holds it or when that row is the one being edited. Example: width 10 and
// "ABCDEFGHIJ" taken by another row; round 1 tries "ABCDEFGHI¹".
QString EindeutigerName(const Cursor& schütze, const QString& name, qint64 eigene)
{
    const int breite = feldBreite(schütze, QStringLiteral("Name"));
    const int feld = schütze.feldNummer(QStringLiteral("Name"));
    // Cut at whole characters: half of a surrogate pair would be stored as invalid UTF-8.
    const QString basis = aufBreite(name, breite);
    for (int marken = 0;; ++marken) {
        QString n = basis;
        if (marken > 0) {
            // The base is cut only when base plus marks would pass the width. When the marks alone
            // fill the field, the base is dropped and the name is made of marks only.
            if (breite > 0 && n.size() + marken > breite)
                n = breite > marken ? aufBreite(n, breite - marken) : QString();
            n += QString(marken, Namensmarke);
        }
        int treffer = -1;
        for (int i = 0; i < schütze.anzahl(); ++i)
            if (schütze.wertIn(i, feld).toString() == n) {
                treffer = i;
                break;
            }
        if (treffer < 0 || schütze.rowidIn(treffer) == eigene)
            return n;
    }
}

// Searches from the end, so of two equal entries the later index wins.
int LetzterTreffer(const QStringList& einträge, const QString& wert, bool ohneGrossKlein)
{
    const QString w = ohneGrossKlein ? großAZ(wert.trimmed()) : wert.trimmed();
    for (qsizetype i = einträge.size() - 1; i >= 0; --i) {
        const QString e = ohneGrossKlein ? großAZ(einträge.at(i).trimmed()) : einträge.at(i).trimmed();
        if (e == w)
            return int(i);
    }
    return -1;
}

// Checks in the order name, bow class, class and reports only the first gap. Only the name is
// trimmed before its check.
QString FehlendeAngabe(const Anmeldung& a)
{
    if (a.name.trimmed().isEmpty())
        return QStringLiteral("Der Name des Schützen fehlt.");
    if (a.bogen.isEmpty())
        return QStringLiteral("Die Bogenklasse fehlt.");
    if (a.klasse.isEmpty())
        return QStringLiteral("Die Schützenklasse fehlt.");
    return {};
}

// The cursor is refreshed before the unique name is chosen, so rows stored by others meanwhile
// count as taken. The function throws DatenbankFehler when the edited row has gone.
GespeicherteAnmeldung SpeichereAnmeldung(Cursor& schütze, const Anmeldung& a, qint64 bearbeitet, int zieleGes, bool einTag)
{
    const bool tag1 = einTag ? true : a.tag1;
    const bool tag2 = einTag ? false : a.tag2;
    const int tage = AnwTageAus(tag1, tag2);
    schütze.aktualisieren();
    const QString name = EindeutigerName(schütze, a.name, bearbeitet);

    if (bearbeitet >= 0) {
        if (!schütze.findeZeile(bearbeitet))
            throw DatenbankFehler(QStringLiteral("Die Anmeldung gibt es nicht mehr."));
        schütze.bearbeiten();
        // A group beyond the tournament's target count is no longer valid, so it is emptied.
        if (schütze.zahl(QStringLiteral("Gruppe")) > zieleGes)
            schütze.setze(QStringLiteral("Gruppe"), QVariant());
    } else {
        schütze.anhängen();
        schütze.setze(QStringLiteral("Gruppe"), QVariant());
        schütze.setze(QStringLiteral("Neu"), true);
    }
    schütze.setze(QStringLiteral("Name"), name);
    schütze.setze(QStringLiteral("Verein"), a.verein.trimmed());
    schütze.setze(QStringLiteral("Klasse"), a.klasse.trimmed());
    schütze.setze(QStringLiteral("Bogen"), a.bogen.trimmed());
    // No days is stored as an empty field rather than 0. The two print flags follow the days: 12
    // sets both.
    schütze.setze(QStringLiteral("AnwTage"), tage == 0 ? QVariant() : QVariant(tage));
    schütze.setze(QStringLiteral("SZ_Druck1"), tage == 1 || tage == 12);
    schütze.setze(QStringLiteral("SZ_Druck2"), tage == 2 || tage == 12);
    schütze.speichern();

    // Read back from the cursor after speichern, so the result carries the values of the stored
    // row, such as its ID, rather than the input.
    GespeicherteAnmeldung g;
    g.rowid = schütze.rowid();
    g.id = int(schütze.zahl(QStringLiteral("ID")));
    g.name = schütze.text(QStringLiteral("Name"));
    g.gruppe = int(schütze.zahl(QStringLiteral("Gruppe")));
    g.parcours = int(schütze.zahl(QStringLiteral("Parcours")));
    g.anwTage = int(schütze.zahl(QStringLiteral("AnwTage")));

    schütze.setzeFilter(QString());
    schütze.setzeGefiltert(false);
    return g;
}

TNetzwerkRecord AnmeldungsRecord(const GespeicherteAnmeldung& g, int zieleGes)
{
    TNetzwerkRecord r;
    r.Befehl = QStringLiteral("Anmeldung");
    r.Name = g.name;
    r.ID = g.id;
    // A group beyond zieleGes is sent as 0, the same as no group.
    r.Gruppe = g.gruppe > zieleGes ? 0 : g.gruppe;
    r.Parcours = g.parcours;
    r.ZieleP1 = -1;
    r.ZieleGes = -1;
    return r;
}

TNetzwerkRecord LöschRecord(int id)
{
    TNetzwerkRecord r;
    r.Befehl = QStringLiteral("Anmeldung");
    // A registration record whose name is "Delete" stands for removing the archer with that ID.
    r.Name = QStringLiteral("Delete");
    r.ID = id;
    r.Gruppe = -1;
    return r;
}

bool SendeAnStation(StationsLink& link, const TNetzwerkRecord& record, int versuche)
{
    // The loop stops as soon as the link is disconnected. With versuche 0, or with no connection,
    // nothing is sent and the result is false.
    for (int i = 0; i < versuche && link.verbunden(); ++i)
        if (link.sende(record))
            return true;
    return false;
}

int AlleAnwesend(Cursor& schütze, const std::function<void(int)>& schritt)
{
    const bool warGefiltert = schütze.gefiltert();
    schütze.setzeGefiltert(false);
    // The guard puts the filtering back on every way out, including a throw. A DatenbankFehler
    // from restoring it is swallowed so the error that ended the loop is the one that propagates.
    const auto zurück = qScopeGuard([&] {
        try {
            schütze.setzeGefiltert(warGefiltert);
        } catch (const DatenbankFehler&) {
            // the error that ended the loop is the one to report
        }
    });
    int geändert = 0;
    try {
        Transaktion tx(schütze.datenbank());
        for (schütze.erster(); !schütze.eof(); schütze.nächster()) {
            if (schritt)
                schritt(schütze.nummer());
            // Only rows whose AnwTage reads as 0 are changed; rows with days already set are left
            // alone.
            if (schütze.zahl(QStringLiteral("AnwTage")) != 0)
                continue;
            schütze.bearbeiten();
            schütze.setze(QStringLiteral("AnwTage"), 12);
            schütze.setze(QStringLiteral("SZ_Druck1"), true);
            schütze.setze(QStringLiteral("SZ_Druck2"), true);
            schütze.speichern();
            ++geändert;
        }
        // Without reaching bestätigen, the transaction is not confirmed, which the catch handles
        // with nachRollback before rethrowing.
        tx.bestätigen();
    } catch (const DatenbankFehler&) {
        // The rows read so far show values the file no longer holds.
        nachRollback(schütze);
        throw;
    }
    return geändert;
}
