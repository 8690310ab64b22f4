// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/ergebnisquelle.h"

#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/turniertage.h"
#include "core/listenfeld.h"
#include "evaluation/auswahl.h"

#include <QSet>
#include <QSqlQuery>

// Reads the tournament through the desk's connection; the other constructor takes only a path, and
// whenever m_pfad is set it takes precedence in offen and aktuellerPfad.
Ergebnisquelle::Ergebnisquelle(Zugang zugang, Tag tag) : m_zugang(std::move(zugang)), m_tag(std::move(tag)) {}

Ergebnisquelle::Ergebnisquelle(Pfad pfad, Tag tag) : m_pfad(std::move(pfad)), m_tag(std::move(tag)) {}

bool Ergebnisquelle::offen() const
{
    if (m_pfad)
        return !m_pfad().isEmpty();
    Datenbank* db = m_zugang ? m_zugang() : nullptr;
    return db && db->istOffen();
}

// *desk is cleared first, so the path variant always reports no desk connection; prüfeStand
// compares it with m_desk to notice a switch.
QString Ergebnisquelle::aktuellerPfad(Datenbank** desk)
{
    *desk = nullptr;
    if (m_pfad)
        return m_pfad();
    Datenbank* db = m_zugang ? m_zugang() : nullptr;
    if (!db || !db->istOffen())
        return {};
    *desk = db;
    return db->pfad();
}

void Ergebnisquelle::zurücksetzen()
{
    vergiss();
    m_desk = nullptr;
    m_db = nullptr;
    m_lesen.schließen();
}

void Ergebnisquelle::vergiss()
{
    // -1 makes the next prüfeVersion treat any data version as a change; m_stand rises on every
    // forget, so pages see a new stand after a reset as well.
    m_änderungen = -1;
    m_kopfGelesen = false;
    m_kopf = {};
    m_alleGelesen = false;
    m_alle.clear();
    m_ranglisten.clear();
    m_kombinationenGelesen = false;
    m_kombinationen.clear();
    m_gruppenTag = 0;
    m_gruppen.clear();
    m_antworten.clear();
    ++m_stand;
}

void Ergebnisquelle::prüfeStand()
{
    // While liesFest holds a state, the file is not looked at, so every answer shows that held
    // state.
    if (m_fest)
        return;
    Datenbank* desk = nullptr;
    const QString pfad = aktuellerPfad(&desk);
    // No tournament is open: the connection is dropped once, and later calls return without
    // touching anything.
    if (pfad.isEmpty()) {
        if (m_db || m_desk)
            zurücksetzen();
        return;
    }
    // A new read-only connection is opened when the desk connection changed, none is open yet or
    // the path differs; the opening time counts as the last change.
    if (desk != m_desk || !m_db || m_db->pfad() != pfad) {
        zurücksetzen();
        m_desk = desk;
        m_db = m_lesen.zu(pfad);
        m_geändert = QDateTime::currentDateTime();
    }
    // m_lesen.zu gave no connection for this path.
    if (!m_db)
        throw DatenbankFehler(QStringLiteral("Das Turnier kann gerade nicht gelesen werden."));
    prüfeVersion(); // locked: what was read stays valid until the lock is gone

    // The shown day changed: only the start groups and the serialised answers are dropped, while
    // header and rankings stay; m_gruppenTag 0 means no groups are held.
    if (m_gruppenTag != 0 && m_tag && m_tag() != m_gruppenTag) {
        m_gruppenTag = 0;
        m_gruppen.clear();
        m_antworten.clear();
        ++m_stand;
    }
}

bool Ergebnisquelle::prüfeVersion()
{
    // The data version of this connection moves with every commit of any other connection
    // (desk, phones, other programs) and never with a rollback.
    QSqlQuery q(m_db->sql());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("PRAGMA data_version")) || !q.next())
        return false;
    const qint64 version = q.value(0).toLongLong();
    // The first reading (m_änderungen -1) keeps the opening time; later ones stamp now, e.g.
    // opened at 10:00 with version 5 keeps 10:00, and version 6 seen at 10:05 makes it 10:05.
    if (version != m_änderungen) {
        if (m_änderungen >= 0)
            m_geändert = QDateTime::currentDateTime();
        const QDateTime zeit = m_geändert;
        vergiss();
        m_geändert = zeit;
        m_änderungen = version;
    }
    return true;
}

quint64 Ergebnisquelle::stand()
{
    prüfeStand();
    return m_stand;
}

QDateTime Ergebnisquelle::letzteÄnderung()
{
    prüfeStand();
    return m_geändert;
}

const Turnierkopf& Ergebnisquelle::kopf()
{
    prüfeStand();
    // The header is queried once per state; the flag is set even when the table has no row, so an
    // empty table gives the default header without asking again.
    if (m_kopfGelesen || !m_db || !m_db->istOffen())
        return m_kopf;
    QSqlQuery q(m_db->sql());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT \"Name\", \"Veranstalter\", \"Dauer\", \"Parcours\", \"Klassen\", \"Bogen\", \"ZieleP1\", "
                               "\"NameP1\", \"NameP2\", \"Ziele1\", \"Ziele2\" FROM \"Turnier\" LIMIT 1")))
        throw DatenbankFehler(QStringLiteral("Das Turnier kann gerade nicht gelesen werden."));
    m_kopfGelesen = true;
    if (!q.next())
        return m_kopf;
    m_kopf.name = q.value(0).toString();
    m_kopf.veranstalter = q.value(1).toString();
    // Only 1 and 2 are kept: 0 or 3 become 1.
    m_kopf.dauer = q.value(2).toInt() == 2 ? 2 : 1;
    m_kopf.parcours = q.value(3).toInt() == 2 ? 2 : 1;
    m_kopf.klassen = textZuListe(q.value(4).toString());
    m_kopf.bogen = textZuListe(q.value(5).toString());
    m_kopf.zieleP1 = q.value(6).toInt();
    m_kopf.nameP1 = q.value(7).toString();
    m_kopf.nameP2 = q.value(8).toString();
    m_kopf.ziele1 = textZuListe(q.value(9).toString());
    m_kopf.ziele2 = textZuListe(q.value(10).toString());
    m_kopf.tage = Turniertage::text(Turniertage::lies(*m_db));
    return m_kopf;
}

QString Ergebnisquelle::klasse(const QString& gewünscht)
{
    // Only names from the tournament's own list pass; anything else becomes kAlle.
    return kopf().klassen.contains(gewünscht) ? gewünscht : kAlle;
}

QString Ergebnisquelle::bogen(const QString& gewünscht)
{
    return kopf().bogen.contains(gewünscht) ? gewünscht : kAlle;
}

const QVector<Ranglistenzeile>& Ergebnisquelle::alle()
{
    // No prüfeStand here: every caller has done it already.
    if (!m_alleGelesen && m_db && m_db->istOffen()) {
        m_alle = ::rangliste(*m_db, kAlle, kAlle).zeilen;
        m_alleGelesen = true;
    }
    return m_alle;
}

QVector<Ranglistenzeile> Ergebnisquelle::rangliste(const QString& klasse, const QString& bogen)
{
    prüfeStand();
    // QChar(0) separates the parts, so class "A" with bow "BC" and class "AB" with bow "C" get
    // different keys.
    const QString schlüssel = klasse + QChar(0) + bogen;
    auto it = m_ranglisten.find(schlüssel);
    if (it != m_ranglisten.end())
        return *it;
    // The archers are read and sorted once per change of the file; a selection keeps their
    // order (the sort is total: rating, name, row), so only its places are numbered anew.
    QVector<Ranglistenzeile> liste;
    QVector<double> wertungen;
    for (const Ranglistenzeile& z : alle()) {
        if ((klasse == kAlle || z.klasse == klasse) && (bogen == kAlle || z.bogen == bogen)) {
            liste.append(z);
            wertungen.append(z.wertung);
        }
    }
    // Places are numbered anew within the selection, so an archer third overall can be first in
    // their class.
    const QVector<int> plätze = platzierung(wertungen);
    for (int i = 0; i < liste.size(); ++i)
        liste[i].platz = plätze[i];
    m_ranglisten.insert(schlüssel, liste);
    return liste;
}

QVector<QPair<QString, QString>> Ergebnisquelle::kombinationen()
{
    prüfeStand();
    if (m_kombinationenGelesen || !m_db || !m_db->istOffen())
        return m_kombinationen;
    m_kombinationenGelesen = true;
    QSet<QPair<QString, QString>> mitPunkten;
    for (const Ranglistenzeile& z : alle())
        if (z.mitPunkten())
            mitPunkten.insert({z.klasse, z.bogen});
    const Turnierkopf& k = kopf();
    // The pairs follow the order of the header's lists; a pair with no archer with points is left
    // out.
    for (const QString& klasse : k.klassen)
        for (const QString& bogen : k.bogen)
            if (mitPunkten.contains({klasse, bogen}))
                m_kombinationen.append({klasse, bogen});
    return m_kombinationen;
}

int Ergebnisquelle::tag()
{
    // Any day other than 2 counts as 1, and without a Tag function the day is 1.
    const int t = m_tag ? m_tag() : 1;
    return t == 2 ? 2 : 1;
}

QVector<Startgruppe> Ergebnisquelle::gruppen()
{
    prüfeStand();
    const int t = tag();
    // Groups are cached per day; a closed connection returns whatever is cached.
    if (m_gruppenTag == t || !m_db || !m_db->istOffen())
        return m_gruppen;
    QVector<Startgruppe> gruppen; // kept only when read in full
    const Turnierkopf& k = kopf();
    Cursor s(*m_db, QStringLiteral("Schütze"));
    s.setzeIndex(QStringLiteral("ByGruppe"));
    s.setzeFilter(QStringLiteral("\"Gruppe\" > 0 AND (\"AnwTage\" = ? OR \"AnwTage\" = 12)"), {t});
    s.setzeGefiltert(true);
    s.öffnen();
    const int fGruppe = s.feldNummer(QStringLiteral("Gruppe"));
    const int fName = s.feldNummer(QStringLiteral("Name"));
    const int fVerein = s.feldNummer(QStringLiteral("Verein"));
    // A new Startgruppe begins whenever the group number differs from the previous row's, so the
    // rows of one group must follow one another.
    for (int i = 0; i < s.anzahl(); ++i) {
        const int g = s.wertIn(i, fGruppe).toInt();
        if (gruppen.isEmpty() || gruppen.back().gruppe != g) {
            Startgruppe neu;
            neu.gruppe = g;
            // With two courses and zieleP1 = 20, group 23 starts on course 2 at target 3 with name
            // ziele2[2], while group 20 stays on course 1 at target 20.
            const bool zweiter = k.parcours == 2 && k.zieleP1 > 0 && g > k.zieleP1;
            neu.parcours = zweiter ? 2 : 1;
            neu.ziel = zweiter ? g - k.zieleP1 : g;
            const QStringList& namen = zweiter ? k.ziele2 : k.ziele1;
            // A target beyond its course's name list keeps an empty name.
            if (neu.ziel >= 1 && neu.ziel <= namen.size())
                neu.zielName = namen[neu.ziel - 1];
            gruppen.append(neu);
        }
        gruppen.back().schützen.append({s.wertIn(i, fName).toString(), s.wertIn(i, fVerein).toString()});
    }
    // Only reached when the loop finished; if the cursor throws, the cache keeps its previous
    // groups.
    m_gruppen = gruppen;
    m_gruppenTag = t;
    return m_gruppen;
}

QByteArray* Ergebnisquelle::zwischenspeicher(const QString& schlüssel)
{
    prüfeStand();
    // operator[] adds an empty entry on first use; the pointer lives inside m_antworten, which
    // vergiss clears and each insert may rearrange, so it is to be used before the next call into
    // this object.
    return &m_antworten[schlüssel];
}

void Ergebnisquelle::liesFest()
{
    // The hold is released first, so prüfeStand really looks at the file again before the reads.
    m_fest = false;
    prüfeStand();
    if (!m_db || !m_db->istOffen())
        throw DatenbankFehler(QStringLiteral("Das Turnier kann gerade nicht gelesen werden."));
    // One read transaction: the first read takes the file's read lock until COMMIT, so no
    // commit lands between the header, the rankings and the groups. Plain statements, not
    // the connection's transaction count: this is a reader on a thread of its own.
    QSqlQuery tx(m_db->sql());
    if (!tx.exec(QStringLiteral("BEGIN")))
        throw DatenbankFehler(QStringLiteral("Das Turnier kann gerade nicht gelesen werden."));
    try {
        // The version is read inside the transaction, so the cache is tied to the same committed
        // state that the reads below see.
        if (!prüfeVersion())
            throw DatenbankFehler(QStringLiteral("Das Turnier kann gerade nicht gelesen werden."));
        kopf();
        alle();
        kombinationen();
        gruppen();
    } catch (...) {
        // On any failure the read lock is released and the error rethrown; m_fest stays false, so
        // the next call looks at the file again.
        tx.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    tx.exec(QStringLiteral("COMMIT"));
    // From here on prüfeStand returns at once until lösen().
    m_fest = true;
}
