// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"

#include "core/datenbankmeldung.h"

#include <QCollator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>

QString sqlName(const QString& name)
{
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

namespace {
// One per thread: a collator sets itself up on first use and is not meant to be shared
// between threads (the pages' snapshots sort on a thread of their own).
QCollator& deutscheSortierung()
{
    thread_local QCollator collator = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}

// The German sort key of a text. Windows sort the same names again and again (each opening
// sorts every archer): the keys are kept per thread, up to a bound.
QCollatorSortKey sortierschlüssel(const QString& text)
{
    thread_local std::unordered_map<QString, QCollatorSortKey> gemerkt;
    if (const auto it = gemerkt.find(text); it != gemerkt.end())
        return it->second;
    if (gemerkt.size() >= 65536)
        gemerkt.clear();
    QCollatorSortKey schlüssel = deutscheSortierung().sortKey(text);
    gemerkt.emplace(text, schlüssel);
    return schlüssel;
}

[[noreturn]] void wirf(const QSqlQuery& q)
{
    throw DatenbankFehler(Datenbankmeldung::text(q.lastError()));
}

Feldinfo::Art artAus(const QString& typ)
{
    const QString t = typ.toUpper();
    if (t.startsWith(QLatin1String("BOOL")))
        return Feldinfo::Art::Wahrheit;
    if (t == QLatin1String("DOUBLE") || t == QLatin1String("REAL") || t == QLatin1String("FLOAT"))
        return Feldinfo::Art::Kommazahl;
    if (t.contains(QLatin1String("INT")) || t == QLatin1String("BYTE") || t == QLatin1String("WORD"))
        return Feldinfo::Art::Ganzzahl;
    return Feldinfo::Art::Text;
}
} // namespace

Cursor::Cursor(Datenbank& db, const QString& tabelle, QObject* parent) : QObject(parent), m_db(db), m_tabelle(tabelle) {}

Cursor::~Cursor()
{
    m_anweisungen.clear();
}

void Cursor::ladeSchema()
{
    m_felder.clear();
    m_indizes.clear();
    m_indexSchreibweise.clear();
    QSqlQuery q(m_db.sql());
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(sqlName(m_tabelle))))
        wirf(q);
    static const QRegularExpression breite(QStringLiteral("\\((\\d+)\\)"));
    while (q.next()) {
        Feldinfo f;
        f.name = q.value(1).toString();
        const QString typ = q.value(2).toString();
        f.art = artAus(typ);
        const auto m = breite.match(typ);
        if (f.art == Feldinfo::Art::Text && m.hasMatch())
            f.breite = m.captured(1).toInt();
        m_felder.append(f);
    }
    if (m_felder.isEmpty())
        throw DatenbankFehler(QStringLiteral("Die Tabelle \"%1\" fehlt.").arg(m_tabelle));

    QStringList namen;
    if (!q.exec(QStringLiteral("PRAGMA index_list(%1)").arg(sqlName(m_tabelle))))
        wirf(q);
    while (q.next())
        namen << q.value(1).toString();
    for (const QString& name : namen) {
        if (name.startsWith(QLatin1String("sqlite_")))
            continue;
        if (!q.exec(QStringLiteral("PRAGMA index_xinfo(%1)").arg(sqlName(name))))
            wirf(q);
        QVector<Schlüssel> schlüssel;
        while (q.next()) {
            if (q.value(5).toInt() == 0) // auxiliary rowid column
                continue;
            const int feld = feldNummer(q.value(2).toString());
            // An index on an expression (or a damaged schema) has no column to sort by.
            if (feld < 0)
                throw DatenbankFehler(QStringLiteral("Der Index \"%1\" der Tabelle \"%2\" verweist auf kein Feld.").arg(name, m_tabelle));
            schlüssel.append({feld, q.value(3).toInt() != 0});
        }
        // Index names are unique per file; a "Tabelle." prefix keeps same-named indexes apart.
        QString kurz = name;
        if (kurz.startsWith(m_tabelle + QLatin1Char('.')))
            kurz = kurz.mid(m_tabelle.size() + 1);
        m_indizes.insert(kurz.toLower(), schlüssel);
        m_indexSchreibweise.insert(kurz.toLower(), kurz);
    }
}

int Cursor::feldNummer(const QString& feld) const
{
    for (int i = 0; i < m_felder.size(); ++i)
        if (m_felder[i].name.compare(feld, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString Cursor::aufFeldbreite(const QString& feld, const QString& text) const
{
    const int f = feldNummer(feld);
    return f < 0 ? text : aufBreite(text, m_felder[f].breite);
}

QString aufBreite(const QString& text, int breite)
{
    if (breite <= 0 || text.size() <= breite)
        return text;
    qsizetype n = breite;
    if (text.at(n - 1).isHighSurrogate() && text.at(n).isLowSurrogate())
        --n;
    return text.left(n);
}

void Cursor::öffnen()
{
    if (m_offen)
        return;
    if (!m_db.istOffen())
        throw DatenbankFehler(QStringLiteral("Die Datenbank ist nicht geöffnet."));
    ladeSchema();
    if (!m_indexName.isEmpty())
        setzeIndex(m_indexName);
    m_offen = true;
    m_zustand = Zustand::Lesen;
    aktualisieren();
    melde(reaktionen.nachÖffnen);
}

void Cursor::öffnenWie(const Cursor& vorlage)
{
    vorlage.prüfeOffen();
    if (&vorlage.m_db != &m_db || vorlage.m_tabelle != m_tabelle || vorlage.m_zustand != Zustand::Lesen)
        throw DatenbankFehler(QStringLiteral("Die Tabelle \"%1\" kann nicht so geöffnet werden.").arg(m_tabelle));
    schließen();
    m_felder = vorlage.m_felder;
    m_indizes = vorlage.m_indizes;
    m_indexSchreibweise = vorlage.m_indexSchreibweise;
    m_indexName = vorlage.m_indexName;
    m_ordnung = vorlage.m_ordnung;
    m_filter = vorlage.m_filter;
    m_filterWerte = vorlage.m_filterWerte;
    m_gefiltert = vorlage.m_gefiltert;
    m_zeilen = vorlage.m_zeilen; // shared until one of them writes
    m_inOrdnung = vorlage.m_inOrdnung;
    m_pos = vorlage.m_pos;
    m_eof = vorlage.m_eof;
    m_bof = vorlage.m_bof;
    m_gelesen = vorlage.m_gelesen;
    m_ungefiltert = vorlage.m_ungefiltert;
    m_zustand = Zustand::Lesen;
    m_offen = true;
    Q_EMIT datenNeu();
    melde(reaktionen.nachÖffnen);
}

void Cursor::schließen()
{
    if (!m_offen)
        return;
    if (m_zustand != Zustand::Lesen)
        abbrechen();
    melde(reaktionen.vorSchließen);
    m_anweisungen.clear();
    m_offen = false;
    m_zeilen.clear();
    m_gelesen = {};
    m_ungefiltert = {};
    m_pos = 0;
    m_eof = m_bof = true;
    Q_EMIT datenNeu();
    melde(reaktionen.nachSchließen);
}

bool Cursor::setzeIndex(const QString& name)
{
    bool gleicheOrdnung = false;
    if (name.isEmpty()) {
        gleicheOrdnung = m_ordnung.isEmpty();
        m_indexName.clear();
        m_ordnung.clear();
    } else {
        if (m_felder.isEmpty() && m_db.istOffen())
            ladeSchema();
        const auto it = m_indizes.constFind(name.toLower());
        if (it == m_indizes.cend()) {
            if (m_felder.isEmpty()) { // not open yet: remember the name for öffnen()
                m_indexName = name;
                return true;
            }
            return false;
        }
        m_indexName = m_indexSchreibweise.value(name.toLower());
        gleicheOrdnung = gleicheSchlüssel(m_ordnung, *it);
        m_ordnung = *it;
    }
    if (m_offen) {
        const qint64 aktuell = rowid();
        // Windows choose their order again and again; rows already in it stay as they are.
        if (!gleicheOrdnung || !m_inOrdnung)
            sortiere();
        if (!findeZeile(aktuell))
            erster();
        Q_EMIT datenNeu();
    }
    return true;
}

QStringList Cursor::indexNamen() const
{
    return m_indexSchreibweise.values();
}

void Cursor::setzeFilter(const QString& ausdruck, const QVariantList& werte)
{
    m_filter = ausdruck;
    m_filterWerte = werte;
}

void Cursor::setzeGefiltert(bool an)
{
    m_gefiltert = an;
    if (m_offen)
        aktualisieren();
}

void Cursor::aktualisieren()
{
    prüfeOffen();
    const qint64 aktuell = m_zeilen.isEmpty() ? -1 : m_zeilen[m_pos].rowid;
    const int altePos = m_pos;
    const bool mitFilter = m_gefiltert && !m_filter.trimmed().isEmpty();
    const Änderungsprotokoll::Stand stand = m_db.stand();
    const bool gleicheAuswahl = m_gelesen.gültig && m_gelesen.mitFilter == mitFilter &&
                                (!mitFilter || (m_gelesen.filter == m_filter && m_gelesen.werte == m_filterWerte));
    bool fertig = false;
    if (gleicheAuswahl) {
        fertig = holeNach(m_gelesen.stand, mitFilter);
    } else {
        // With an unfiltered selection in memory, a filter that selects more than a handful of
        // rows picks them by id from it (brought up to date first). The row ids are asked for
        // before anything changes, so a failing filter leaves the cursor as it was.
        // A cursor whose last filter selected a handful goes that way at once (the pool's
        // lookups by name, line after line of an import).
        const bool ungefiltertDa = m_ungefiltert.gültig || (m_gelesen.gültig && !m_gelesen.mitFilter);
        std::vector<qint64> gewählt;
        bool auswählen = false;
        if (mitFilter && ungefiltertDa && !m_kleineAuswahl) {
            gewählt = gefilterteRowids();
            auswählen = !handvoll(qsizetype(gewählt.size()), m_ungefiltert.gültig ? m_ungefiltert.zeilen.size() : m_zeilen.size());
        }
        if (auswählen) {
            fertig = holeUngefiltertNach();
            if (fertig)
                wähleAus(gewählt, stand);
        } else if (mitFilter && m_gelesen.gültig && !m_gelesen.mitFilter) {
            // Keep the unfiltered selection for when the filter goes off again.
            m_ungefiltert = {true, m_gelesen.stand, m_ordnung, std::move(m_zeilen)};
            m_zeilen.clear();
        } else if (!mitFilter && m_ungefiltert.gültig) {
            fertig = holeUngefiltertNach();
        }
    }
    if (!fertig)
        liesAlles(mitFilter);
    if (mitFilter && m_ungefiltert.gültig)
        m_kleineAuswahl = handvoll(m_zeilen.size(), m_ungefiltert.zeilen.size());
    m_gelesen = {true, stand, mitFilter, m_filter, m_filterWerte};
    // Rows posted out of place since the last read were in the log and went to their places.
    m_inOrdnung = true;
    m_zustand = Zustand::Lesen;
    if (!findeZeile(aktuell)) {
        m_pos = std::clamp(altePos, 0, std::max(0, int(m_zeilen.size()) - 1));
        m_eof = m_bof = m_zeilen.isEmpty();
    }
    Q_EMIT datenNeu();
}

void Cursor::liesAlles(bool mitFilter)
{
    QString anweisung = QStringLiteral("SELECT rowid, * FROM %1").arg(sqlName(m_tabelle));
    if (mitFilter)
        anweisung += QStringLiteral(" WHERE (%1)").arg(m_filter);
    m_zeilen.clear(); // keeps its capacity: a re-read finds about as many rows
    const int n = m_felder.size();
    m_db.liesZeilen(anweisung, mitFilter ? m_filterWerte : QVariantList(), [&](const Zeilenleser::Zeile& zeile) {
        Zeile z;
        z.rowid = zeile.wert(0).toLongLong();
        z.werte.reserve(n);
        for (int i = 1; i <= n; ++i)
            z.werte.append(zeile.wert(i));
        m_zeilen.append(std::move(z));
    });
    sortiere();
}

// Picking walks every unfiltered row: for a handful of them reading is cheaper.
bool Cursor::handvoll(qsizetype gewählt, qsizetype alle)
{
    return gewählt * 256 < alle;
}

// Brings the unfiltered selection up to date in m_zeilen, from the selection in memory or
// the one kept while a filter was on. False (m_zeilen undefined) when neither is there or the
// log cannot tell what changed since.
bool Cursor::holeUngefiltertNach()
{
    if (m_gelesen.gültig && !m_gelesen.mitFilter) {
        m_ungefiltert = {};
        return holeNach(m_gelesen.stand, false);
    }
    if (!m_ungefiltert.gültig)
        return false;
    m_zeilen = std::move(m_ungefiltert.zeilen);
    const Änderungsprotokoll::Stand damals = m_ungefiltert.stand;
    const bool umsortieren = !gleicheSchlüssel(m_ordnung, m_ungefiltert.ordnung);
    m_ungefiltert = {};
    if (umsortieren)
        sortiere();
    return holeNach(damals, false);
}

// The row ids the filter selects, in ascending order.
std::vector<qint64> Cursor::gefilterteRowids() const
{
    std::vector<qint64> gewählt;
    m_db.liesZeilen(QStringLiteral("SELECT rowid FROM %1 WHERE (%2)").arg(sqlName(m_tabelle), m_filter), m_filterWerte,
                    [&](const Zeilenleser::Zeile& zeile) { gewählt.push_back(zeile.wert(0).toLongLong()); });
    std::sort(gewählt.begin(), gewählt.end());
    return gewählt;
}

// The filtered selection from the current unfiltered one in m_zeilen: the rows named by
// gewählt, in their order. The unfiltered rows are kept (shared, not copied) for when the
// filter goes off again.
void Cursor::wähleAus(const std::vector<qint64>& gewählt, const Änderungsprotokoll::Stand& stand)
{
    m_ungefiltert = {true, stand, m_ordnung, m_zeilen};
    QVector<Zeile> auswahl;
    auswahl.reserve(qsizetype(gewählt.size()));
    for (const Zeile& z : std::as_const(m_ungefiltert.zeilen))
        if (std::binary_search(gewählt.cbegin(), gewählt.cend(), z.rowid))
            auswahl.append(z);
    m_zeilen = std::move(auswahl);
}

// The rows written through cursors since the selection was read are read again (those the
// filter no longer selects drop out) and each goes to its sorted place. False when the log
// cannot tell or so many rows changed that reading everything is cheaper.
bool Cursor::holeNach(const Änderungsprotokoll::Stand& gelesen, bool mitFilter)
{
    QVector<qint64> geändert;
    const int höchstens = std::max(32, int(m_zeilen.size()) / 8);
    if (!m_db.protokoll().seit(gelesen, m_tabelle, höchstens, geändert))
        return false;
    if (geändert.isEmpty())
        return true;
    for (qint64 rowid : geändert)
        for (int i = 0; i < m_zeilen.size(); ++i)
            if (m_zeilen[i].rowid == rowid) {
                m_zeilen.removeAt(i);
                break;
            }
    QString anweisung = QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?").arg(sqlName(m_tabelle));
    if (mitFilter)
        anweisung += QStringLiteral(" AND (%1)").arg(m_filter);
    const int n = m_felder.size();
    QVariantList werte{QVariant()};
    if (mitFilter)
        werte += m_filterWerte;
    for (qint64 rowid : geändert) {
        werte[0] = rowid;
        Zeile z;
        z.rowid = rowid;
        m_db.liesZeilen(anweisung, werte, [&](const Zeilenleser::Zeile& zeile) {
            z.werte.resize(n);
            for (int i = 0; i < n; ++i)
                z.werte[i] = zeile.wert(i + 1);
        });
        if (z.werte.isEmpty())
            continue; // no longer selected
        // Binary search with the same keys and tie-break as the full sort, so the order is
        // the one a full read would give.
        const QVector<Sortwert> neu = sortwerte(z);
        int links = 0, rechts = int(m_zeilen.size());
        while (links < rechts) {
            const int mitte = (links + rechts) / 2;
            if (vor(sortwerte(m_zeilen[mitte]).constData(), m_zeilen[mitte].rowid, neu.constData(), rowid))
                links = mitte + 1;
            else
                rechts = mitte;
        }
        m_zeilen.insert(links, std::move(z));
    }
    return true;
}

// A text's collation key is made when a comparison first reaches it: an order that starts
// with a number (the ranking by Wertung, then Name) needs the names of tied rows only.
struct Cursor::Sortwert
{
    bool leer = true;
    double zahl = 0;
    const QVariant* quelle = nullptr; // a text: the row's value (rows stay put while sorting)
    mutable std::optional<QCollatorSortKey> text;

    const QCollatorSortKey& schlüssel() const
    {
        if (!text)
            text = sortierschlüssel(quelle->toString());
        return *text;
    }
};

Cursor::Sortwert Cursor::sortwert(const Zeile& zeile, const Schlüssel& schlüssel) const
{
    const QVariant& v = zeile.werte[schlüssel.feld];
    Sortwert x;
    x.leer = v.isNull();
    if (!x.leer) {
        if (m_felder[schlüssel.feld].art == Feldinfo::Art::Text)
            x.quelle = &v;
        else
            x.zahl = v.toDouble();
    }
    return x;
}

QVector<Cursor::Sortwert> Cursor::sortwerte(const Zeile& zeile) const
{
    QVector<Sortwert> w;
    w.reserve(m_ordnung.size());
    for (const Schlüssel& s : m_ordnung)
        w.append(sortwert(zeile, s));
    return w;
}

bool Cursor::vor(const Sortwert* a, qint64 rowidA, const Sortwert* b, qint64 rowidB) const
{
    for (int k = 0; k < m_ordnung.size(); ++k) {
        const Sortwert& x = a[k];
        const Sortwert& y = b[k];
        int c = 0;
        if (x.leer || y.leer)
            c = int(!x.leer) - int(!y.leer); // empty sorts first
        else if (x.quelle)
            c = x.schlüssel().compare(y.schlüssel());
        else
            c = x.zahl < y.zahl ? -1 : (x.zahl > y.zahl ? 1 : 0);
        if (m_ordnung[k].absteigend)
            c = -c;
        if (c != 0)
            return c < 0;
    }
    return rowidA < rowidB;
}

bool Cursor::gleicheSchlüssel(const QVector<Schlüssel>& a, const QVector<Schlüssel>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const Schlüssel& x, const Schlüssel& y) { return x.feld == y.feld && x.absteigend == y.absteigend; });
}

void Cursor::sortiere()
{
    m_inOrdnung = true;
    if (m_ordnung.isEmpty()) {
        std::stable_sort(m_zeilen.begin(), m_zeilen.end(), [](const Zeile& a, const Zeile& b) { return a.rowid < b.rowid; });
        return;
    }
    // Sort keys once per row, all in one array, so comparing allocates nothing; texts compare
    // the way a German reader expects (Ä beside A).
    const QVector<Zeile>& zeilen = std::as_const(m_zeilen);
    const qsizetype k = m_ordnung.size();
    std::vector<Sortwert> schlüssel;
    schlüssel.reserve(std::size_t(zeilen.size() * k));
    std::vector<qint64> rowids;
    rowids.reserve(std::size_t(zeilen.size()));
    for (const Zeile& z : zeilen) {
        rowids.push_back(z.rowid);
        for (const Schlüssel& s : std::as_const(m_ordnung))
            schlüssel.push_back(sortwert(z, s));
    }
    std::vector<int> reihenfolge(rowids.size());
    std::iota(reihenfolge.begin(), reihenfolge.end(), 0);
    const Sortwert* werte = schlüssel.data();
    // Most comparisons are decided by the first key; a number there is compared right here,
    // and only equal or empty ones go through vor().
    const bool zahlVorn = m_felder[m_ordnung.first().feld].art != Feldinfo::Art::Text;
    const bool absteigend = m_ordnung.first().absteigend;
    std::sort(reihenfolge.begin(), reihenfolge.end(), [&](int a, int b) {
        const Sortwert& x = werte[a * k];
        const Sortwert& y = werte[b * k];
        if (zahlVorn && !x.leer && !y.leer && (x.zahl < y.zahl || x.zahl > y.zahl))
            return (x.zahl < y.zahl) != absteigend;
        return vor(werte + a * k, rowids[std::size_t(a)], werte + b * k, rowids[std::size_t(b)]);
    });
    QVector<Zeile> sortiert;
    sortiert.reserve(m_zeilen.size());
    for (int i : reihenfolge)
        sortiert.append(std::move(m_zeilen[i]));
    m_zeilen = std::move(sortiert);
}

void Cursor::prüfeOffen() const
{
    if (!m_offen)
        throw DatenbankFehler(QStringLiteral("Die Tabelle \"%1\" ist nicht geöffnet.").arg(m_tabelle));
}

void Cursor::geblättert()
{
    Q_EMIT positionGeaendert(m_zeilen.isEmpty() ? -1 : m_pos);
    melde(reaktionen.nachBlättern);
}

void Cursor::erster()
{
    m_pos = 0;
    m_bof = true;
    m_eof = m_zeilen.isEmpty();
    geblättert();
}

void Cursor::letzter()
{
    m_pos = std::max(0, int(m_zeilen.size()) - 1);
    m_eof = true;
    m_bof = m_zeilen.isEmpty();
    geblättert();
}

void Cursor::nächster()
{
    if (m_pos + 1 < m_zeilen.size()) {
        ++m_pos;
        m_bof = false;
        geblättert();
    } else {
        m_eof = true;
    }
}

void Cursor::vorheriger()
{
    if (m_pos > 0) {
        --m_pos;
        m_eof = false;
        geblättert();
    } else {
        m_bof = true;
    }
}

bool Cursor::gehezu(int nummer)
{
    if (nummer < 1 || nummer > m_zeilen.size())
        return false;
    m_pos = nummer - 1;
    m_eof = m_bof = false;
    geblättert();
    return true;
}

bool Cursor::finde(const QString& feld, const QVariant& wert)
{
    const int f = feldNummer(feld);
    if (f < 0)
        return false;
    const QVariant gesucht = normiert(f, wert);
    for (int i = 0; i < m_zeilen.size(); ++i) {
        const QVariant& v = m_zeilen[i].werte[f];
        const bool gleich = m_felder[f].art == Feldinfo::Art::Text ? v.toString() == gesucht.toString()
                                                                   : (v.isNull() == gesucht.isNull() && v.toDouble() == gesucht.toDouble());
        if (gleich)
            return gehezu(i + 1);
    }
    return false;
}

bool Cursor::findeZeile(qint64 rowid)
{
    for (int i = 0; i < m_zeilen.size(); ++i)
        if (m_zeilen[i].rowid == rowid) {
            m_pos = i;
            m_eof = m_bof = false;
            return true;
        }
    return false;
}

bool Cursor::findeNächsten(const QString& anfang)
{
    if (m_zeilen.isEmpty() || anfang.isEmpty())
        return false;
    const int f = m_ordnung.isEmpty() ? 0 : m_ordnung.first().feld;
    QCollator& collator = deutscheSortierung();
    for (int i = 0; i < m_zeilen.size(); ++i) {
        const QString t = m_zeilen[i].werte[f].toString();
        if (t.startsWith(anfang, Qt::CaseInsensitive) || collator.compare(t, anfang) >= 0)
            return gehezu(i + 1);
    }
    return false;
}

qint64 Cursor::rowid() const
{
    return m_zeilen.isEmpty() ? -1 : m_zeilen[m_pos].rowid;
}

QVariant Cursor::wert(const QString& feld) const
{
    const int f = feldNummer(feld);
    if (f < 0 || !m_offen)
        return {};
    if (m_zustand != Zustand::Lesen)
        return m_puffer.value(f);
    if (m_zeilen.isEmpty())
        return {};
    return m_zeilen[m_pos].werte[f];
}

QVariant Cursor::wertIn(int zeile, const QString& feld) const
{
    return wertIn(zeile, feldNummer(feld));
}

QVariant Cursor::wertIn(int zeile, int feld) const
{
    if (zeile < 0 || zeile >= m_zeilen.size() || feld < 0 || feld >= m_felder.size())
        return {};
    return m_zeilen[zeile].werte[feld];
}

qint64 Cursor::rowidIn(int zeile) const
{
    return (zeile < 0 || zeile >= m_zeilen.size()) ? -1 : m_zeilen[zeile].rowid;
}

QVariant Cursor::normiert(int feld, const QVariant& wert) const
{
    if (wert.isNull() || !wert.isValid())
        return {};
    const Feldinfo& f = m_felder[feld];
    switch (f.art) {
    case Feldinfo::Art::Text: {
        return aufBreite(wert.toString(), f.breite);
    }
    case Feldinfo::Art::Ganzzahl:
        return wert.toLongLong();
    case Feldinfo::Art::Kommazahl:
        return wert.toDouble();
    case Feldinfo::Art::Wahrheit:
        return qlonglong(wert.toBool() ? 1 : 0);
    }
    return wert;
}

void Cursor::anhängen()
{
    prüfeOffen();
    if (m_zustand != Zustand::Lesen)
        abbrechen();
    m_zustand = Zustand::Einfügen;
    m_puffer = QVector<QVariant>(m_felder.size());
    m_geändert = QVector<bool>(m_felder.size(), false);
    melde(reaktionen.nachEinfügen);
}

void Cursor::bearbeiten()
{
    prüfeOffen();
    if (m_zustand != Zustand::Lesen)
        return;
    if (m_zeilen.isEmpty()) {
        anhängen();
        return;
    }
    m_zustand = Zustand::Bearbeiten;
    m_puffer = m_zeilen[m_pos].werte;
    m_geändert = QVector<bool>(m_felder.size(), false);
    melde(reaktionen.nachBearbeiten);
}

void Cursor::setze(const QString& feld, const QVariant& wert)
{
    if (m_zustand == Zustand::Lesen)
        throw DatenbankFehler(QStringLiteral("Der Datensatz ist nicht im Bearbeitungsmodus."));
    const int f = feldNummer(feld);
    if (f < 0)
        throw DatenbankFehler(QStringLiteral("Das Feld \"%1\" gibt es nicht.").arg(feld));
    m_puffer[f] = normiert(f, wert);
    m_geändert[f] = true;
}

Cursor::Zeile Cursor::leseZeile(qint64 rowid) const
{
    Zeile z;
    z.rowid = rowid;
    z.werte.resize(m_felder.size());
    m_db.liesZeilen(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?").arg(sqlName(m_tabelle)), {rowid},
                    [&](const Zeilenleser::Zeile& zeile) {
                        for (int i = 0; i < z.werte.size(); ++i)
                            z.werte[i] = zeile.wert(i + 1);
                    });
    return z;
}

void Cursor::speichern()
{
    if (m_zustand == Zustand::Lesen)
        return;
    melde(reaktionen.vorSpeichern);
    QStringList namen, feldnamen;
    QVariantList werte;
    for (int i = 0; i < m_felder.size(); ++i)
        if (m_geändert[i]) {
            namen << sqlName(m_felder[i].name);
            feldnamen << m_felder[i].name;
            werte << m_puffer[i];
        }
    qint64 id = -1;
    m_db.stand(); // a change past the log before this write ends the epoch
    if (m_zustand == Zustand::Einfügen) {
        const QString anweisung = namen.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(sqlName(m_tabelle))
                                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                        .arg(sqlName(m_tabelle), namen.join(QLatin1Char(',')),
                                                             QStringList(namen.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        QSqlQuery& einfügen = vorbereitet(anweisung);
        for (int i = 0; i < werte.size(); ++i)
            einfügen.bindValue(i, werte[i]);
        if (!einfügen.exec())
            wirf(einfügen);
        id = einfügen.lastInsertId().toLongLong();
        einfügen.finish();
        m_zeilen.append(leseZeile(id));
        m_pos = m_zeilen.size() - 1;
    } else {
        id = m_zeilen[m_pos].rowid;
        if (!namen.isEmpty()) {
            QStringList zuweisungen;
            for (const QString& n : namen)
                zuweisungen << n + QStringLiteral(" = ?");
            // Bulk work posts the same fields row after row: keep the statement prepared.
            QSqlQuery& u =
                vorbereitet(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(sqlName(m_tabelle), zuweisungen.join(QLatin1Char(','))));
            for (int i = 0; i < werte.size(); ++i)
                u.bindValue(i, werte[i]);
            u.bindValue(int(werte.size()), id);
            if (!u.exec())
                wirf(u);
            u.finish();
            // The buffer holds exactly what was written; no need to read the row back.
            m_zeilen[m_pos].werte = m_puffer;
        }
    }
    // A new row counts as written whole.
    m_db.vermerke(m_tabelle, id, m_zustand == Zustand::Einfügen ? QStringList() : feldnamen);
    m_inOrdnung = false; // the row keeps its place until the next refresh
    m_zustand = Zustand::Lesen;
    m_eof = m_bof = false;
    Q_EMIT zeileGeaendert(m_pos);
    melde(reaktionen.nachSpeichern);
}

void Cursor::speichereFeld(const QString& feld, const QVector<int>& zeilen, const QVariantList& werte)
{
    prüfeOffen();
    const int f = feldNummer(feld);
    if (f < 0)
        throw DatenbankFehler(QStringLiteral("Das Feld \"%1\" gibt es nicht.").arg(feld));
    if (m_zustand != Zustand::Lesen)
        abbrechen();
    if (zeilen.isEmpty())
        return;
    // Up to date before: nothing touched the table since the last read (stand() ends the
    // epoch on a change past the log; a limit of 0 fails on the first row the log names).
    m_db.stand();
    QVector<qint64> seither;
    const bool warAktuell = m_gelesen.gültig && m_db.protokoll().seit(m_gelesen.stand, m_tabelle, 0, seither);
    for (const int zeile : zeilen)
        if (zeile < 0 || zeile >= m_zeilen.size())
            throw DatenbankFehler(QStringLiteral("Die Zeile %1 gibt es nicht.").arg(zeile + 1));
    QVector<QVariant> neu(zeilen.size());
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        neu[i] = normiert(f, werte.value(i));
    QVector<qint64> rowids(zeilen.size());
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        rowids[i] = m_zeilen[zeilen[i]].rowid;
    schreibeFeld(f, rowids, neu);
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        m_zeilen[zeilen[i]].werte[f] = neu[i];
    m_db.vermerke(m_tabelle, rowids, {m_felder[f].name});
    if (std::any_of(m_ordnung.cbegin(), m_ordnung.cend(), [f](const Schlüssel& s) { return s.feld == f; })) {
        const qint64 aktuell = rowid();
        sortiere();
        findeZeile(aktuell);
    }
    // A filter that names the field may drop rows: then the next refresh reads them.
    const bool mitFilter = m_gelesen.mitFilter && m_gelesen.filter.contains(m_felder[f].name);
    if (warAktuell && !mitFilter)
        m_gelesen.stand = m_db.stand();
    Q_EMIT datenNeu();
}

// Straight through SQLite with the statements kept prepared: a numbering posts thousands of
// rows, and Qt SQL's bookkeeping per statement would cost more than the writes. Many rows go
// in blocks of one statement each, (row id, value) pairs bound as a list of values that SQLite
// joins to the table by row id, so it is not called once per row.
void Cursor::schreibeFeld(int feld, const QVector<qint64>& rowids, const QVector<QVariant>& werte)
{
    constexpr qsizetype Block = 250;
    const QString tabelle = sqlName(m_tabelle), spalte = sqlName(m_felder[feld].name);
    const auto blockAnweisung = [&](qsizetype n) {
        QString paare;
        paare.reserve(n * 6);
        for (qsizetype i = 0; i < n; ++i)
            paare += i == 0 ? QStringLiteral("(?,?)") : QStringLiteral(",(?,?)");
        return QStringLiteral("WITH w(id, wert) AS (VALUES %3) UPDATE %1 NOT INDEXED SET %2 = w.wert FROM w WHERE %1.rowid = w.id")
            .arg(tabelle, spalte, paare);
    };
    // A row named twice gets the last of its values, as one statement per row would give it:
    // a join cannot promise which, so such a list goes row by row.
    std::vector<qint64> sortiert(rowids.cbegin(), rowids.cend());
    std::sort(sortiert.begin(), sortiert.end());
    const bool doppelt = std::adjacent_find(sortiert.cbegin(), sortiert.cend()) != sortiert.cend();
    qsizetype i = 0;
    if (rowids.size() >= Block && !doppelt) {
        const QString anweisung = blockAnweisung(Block);
        QVariantList gebunden(2 * Block);
        for (; i + Block <= rowids.size(); i += Block) {
            for (qsizetype k = 0; k < Block; ++k) {
                gebunden[2 * k] = rowids[i + k];
                gebunden[2 * k + 1] = werte[i + k];
            }
            m_db.liesZeilen(anweisung, gebunden, {});
        }
    }
    const QString einzeln = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(tabelle, spalte);
    for (; i < rowids.size(); ++i)
        m_db.liesZeilen(einzeln, {werte[i], rowids[i]}, {});
}

QSqlQuery& Cursor::vorbereitet(const QString& anweisung) const
{
    auto it = m_anweisungen.find(anweisung);
    if (it == m_anweisungen.end()) {
        if (m_anweisungen.size() > 32)
            m_anweisungen.clear();
        QSqlQuery q(m_db.sql());
        q.setForwardOnly(true);
        if (!q.prepare(anweisung))
            wirf(q);
        it = m_anweisungen.emplace(anweisung, std::move(q)).first;
    }
    return it->second;
}

void Cursor::abbrechen()
{
    m_zustand = Zustand::Lesen;
    m_puffer.clear();
    m_geändert.clear();
}

void Cursor::löschen()
{
    prüfeOffen();
    if (m_zustand == Zustand::Einfügen) {
        abbrechen();
        return;
    }
    abbrechen();
    if (m_zeilen.isEmpty())
        return;
    m_db.stand();
    QSqlQuery q(m_db.sql());
    if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(sqlName(m_tabelle))))
        wirf(q);
    const qint64 gelöscht = m_zeilen[m_pos].rowid;
    q.addBindValue(gelöscht);
    if (!q.exec())
        wirf(q);
    m_db.vermerke(m_tabelle, gelöscht);
    m_zeilen.removeAt(m_pos);
    if (m_pos >= m_zeilen.size())
        m_pos = std::max(0, int(m_zeilen.size()) - 1);
    m_eof = m_bof = m_zeilen.isEmpty();
    Q_EMIT datenNeu();
    melde(reaktionen.nachLöschen);
    geblättert();
}

void Cursor::melde(const std::function<void(Cursor&)>& reaktion)
{
    if (reaktion)
        reaktion(*this);
}

ReaktionenAussetzen::ReaktionenAussetzen(Cursor& cursor) : m_cursor(cursor), m_gemerkt(cursor.reaktionen)
{
    m_cursor.reaktionen = {};
}

ReaktionenAussetzen::~ReaktionenAussetzen()
{
    m_cursor.reaktionen = m_gemerkt;
}

void nachRollback(Cursor& cursor) noexcept
{
    try {
        cursor.abbrechen();
        if (cursor.istOffen())
            cursor.aktualisieren();
    } catch (...) {
    }
}
