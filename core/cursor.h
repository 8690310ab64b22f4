// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/datenbank.h"

#include <QObject>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <map>
#include <vector>

// Editing state of a cursor (outside the class: moc cannot read umlauts in enumerators).
enum class CursorZustand { Lesen, Bearbeiten, Einfügen };

// One field of a table as the schema declares it. Texts are cut to breite characters when
// written (0 = no limit).
struct Feldinfo
{
    enum class Art { Text, Ganzzahl, Kommazahl, Wahrheit };
    QString name;
    Art art = Art::Text;
    int breite = 0;
};

// A cursor on one table of an open database: an index (sort order), an optional filter,
// a current record, and append/edit/post/delete. The first refresh reads the whole
// selection (filter + order); field reads come from memory and writes go to the file by
// row id.
//
// Posting keeps the record at its place in the selection; a refresh brings the selection up
// to date and sorts it. When only rows written through cursors of this connection changed
// since the last read, a refresh reads just those rows again and moves each to its sorted
// place; it reads the whole selection when the filter changed or the file changed any other
// way. The unfiltered selection is kept while a filter is on, so switching the filter off
// again needs no full read either; and a filter switched on or changed while it is at hand
// picks its rows from it by id, unless it selects only a handful. A cursor that is not open counts 0 records and reads
// every field as empty.
class Cursor : public QObject
{
    Q_OBJECT
public:
    using Zustand = CursorZustand;

    // Reactions, run around the operations named. Bulk operations suspend them with
    // ReaktionenAussetzen.
    struct Reaktionen
    {
        std::function<void(Cursor&)> nachÖffnen, vorSchließen, nachSchließen;
        std::function<void(Cursor&)> vorSpeichern, nachSpeichern, nachEinfügen, nachBearbeiten, nachLöschen;
        std::function<void(Cursor&)> nachBlättern;
    };

    Cursor(Datenbank& db, const QString& tabelle, QObject* parent = nullptr);
    ~Cursor() override;

    void öffnen();
    // Opens this cursor on vorlage's table with vorlage's index, filter, selection and current
    // record, taken from memory instead of the file. Its next refresh brings it up to date
    // the way vorlage's would. vorlage must be open and not editing.
    void öffnenWie(const Cursor& vorlage);
    void schließen();
    bool istOffen() const { return m_offen; }
    Datenbank& datenbank() const { return m_db; }
    QString tabelle() const { return m_tabelle; }
    const QVector<Feldinfo>& felder() const { return m_felder; }
    int feldNummer(const QString& feld) const;
    // The text as the field stores it: cut to the field's width (see aufBreite).
    QString aufFeldbreite(const QString& feld, const QString& text) const;

    // Index by name, case-insensitive ("byName" finds "ByName"); empty = stored order.
    // Returns false (order unchanged) when the table has no such index.
    bool setzeIndex(const QString& name);
    QString index() const { return m_indexName; }
    QStringList indexNamen() const;

    // Filter: a WHERE expression written by the program with '?' for every value, which is
    // bound, never spliced into the text. Takes effect on the next refresh.
    void setzeFilter(const QString& ausdruck, const QVariantList& werte = {});
    QString filter() const { return m_filter; }
    QVariantList filterWerte() const { return m_filterWerte; }
    void setzeGefiltert(bool an);
    bool gefiltert() const { return m_gefiltert; }

    // Re-reads the selection; stays on the same record when it is still selected.
    void aktualisieren();

    int anzahl() const { return m_zeilen.size(); }
    int nummer() const { return m_zeilen.isEmpty() ? 0 : m_pos + 1; } // 1-based
    bool istLeer() const { return m_zeilen.isEmpty(); }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void erster();
    void letzter();
    void nächster();
    void vorheriger();
    bool gehezu(int nummer);
    bool finde(const QString& feld, const QVariant& wert);
    bool findeZeile(qint64 rowid);
    // First-letter search: moves to the first record whose first index field starts with
    // anfang (case-insensitive), else to the first one sorting after it.
    bool findeNächsten(const QString& anfang);

    qint64 rowid() const;
    QVariant wert(const QString& feld) const;
    QString text(const QString& feld) const { return wert(feld).toString(); }
    qint64 zahl(const QString& feld) const { return wert(feld).toLongLong(); }
    double kommazahl(const QString& feld) const { return wert(feld).toDouble(); }
    bool wahr(const QString& feld) const { return wert(feld).toLongLong() != 0; }
    bool istNull(const QString& feld) const { return wert(feld).isNull(); }

    // Rows of the selection without moving the cursor (for grids and reports).
    QVariant wertIn(int zeile, const QString& feld) const;
    QVariant wertIn(int zeile, int feldNummer) const;
    qint64 rowidIn(int zeile) const;

    Zustand zustand() const { return m_zustand; }
    void anhängen();
    // On an empty table an edit creates the first record.
    void bearbeiten();
    // Sets a field of the record being edited; an empty QVariant stores empty (null).
    void setze(const QString& feld, const QVariant& wert);
    void speichern();
    void abbrechen();
    void löschen();
    // Bulk post of one field: row zeilen[i] of the selection (0-based) gets werte[i], stored
    // as setze() would store it. One statement kept prepared in SQLite, no reactions, rows keep their place
    // (the order is sorted again only when the field is one of its keys). The caller holds
    // the transaction. A cursor that was up to date stays so without reading again.
    void speichereFeld(const QString& feld, const QVector<int>& zeilen, const QVariantList& werte);

    // A statement on this cursor's connection, prepared once and kept while the cursor is
    // open (for bulk work that asks the same question row after row). Values are bound by
    // position; call finish() after reading.
    QSqlQuery& vorbereitet(const QString& anweisung) const;

    Reaktionen reaktionen;

Q_SIGNALS:
    void datenNeu();                // selection re-read or reset
    void zeileGeaendert(int zeile); // one row of the selection changed
    void positionGeaendert(int zeile);

private:
    struct Zeile
    {
        qint64 rowid = 0;
        QVector<QVariant> werte;
    };
    struct Schlüssel
    {
        int feld;
        bool absteigend;
    };

    // Sort keys of one row for the current order (texts as collation keys).
    struct Sortwert;
    Sortwert sortwert(const Zeile& zeile, const Schlüssel& schlüssel) const;
    QVector<Sortwert> sortwerte(const Zeile& zeile) const;
    // a and b point to the sort keys of two rows (one per field of the order).
    bool vor(const Sortwert* a, qint64 rowidA, const Sortwert* b, qint64 rowidB) const;

    static bool gleicheSchlüssel(const QVector<Schlüssel>& a, const QVector<Schlüssel>& b);

    void ladeSchema();
    void sortiere();
    void liesAlles(bool mitFilter);
    bool holeNach(const Änderungsprotokoll::Stand& gelesen, bool mitFilter);
    static bool handvoll(qsizetype gewählt, qsizetype alle);
    bool holeUngefiltertNach();
    std::vector<qint64> gefilterteRowids() const;
    void wähleAus(const std::vector<qint64>& gewählt, const Änderungsprotokoll::Stand& stand);
    Zeile leseZeile(qint64 rowid) const;
    void schreibeFeld(int feld, const QVector<qint64>& rowids, const QVector<QVariant>& werte);
    QVariant normiert(int feld, const QVariant& wert) const;
    void melde(const std::function<void(Cursor&)>& reaktion);
    void geblättert();
    void prüfeOffen() const;

    Datenbank& m_db;
    QString m_tabelle;
    QVector<Feldinfo> m_felder;
    QMap<QString, QVector<Schlüssel>> m_indizes; // key: lower-case name
    QMap<QString, QString> m_indexSchreibweise;  // lower-case -> declared name
    QString m_indexName;
    QVector<Schlüssel> m_ordnung;
    QString m_filter;
    QVariantList m_filterWerte;
    bool m_gefiltert = false;
    bool m_offen = false;
    QVector<Zeile> m_zeilen;
    bool m_inOrdnung = true; // m_zeilen is sorted by m_ordnung (a post may leave its row out of place)
    int m_pos = 0;
    bool m_eof = true;
    bool m_bof = true;
    Zustand m_zustand = Zustand::Lesen;
    QVector<QVariant> m_puffer;
    QVector<bool> m_geändert;
    mutable std::map<QString, QSqlQuery> m_anweisungen;

    // What the selection in memory was read with.
    struct Gelesen
    {
        bool gültig = false;
        Änderungsprotokoll::Stand stand;
        bool mitFilter = false;
        QString filter;
        QVariantList werte;
    } m_gelesen;
    // The unfiltered selection, kept while a filter is on.
    struct Ungefiltert
    {
        bool gültig = false;
        Änderungsprotokoll::Stand stand;
        QVector<Schlüssel> ordnung;
        QVector<Zeile> zeilen;
    } m_ungefiltert;
    bool m_kleineAuswahl = false; // the last filter selected a handful of the unfiltered rows
};

// Suspends every reaction of a cursor for a scope and puts them back on every way out,
// exceptions included.
class ReaktionenAussetzen
{
public:
    explicit ReaktionenAussetzen(Cursor& cursor);
    ~ReaktionenAussetzen();
    ReaktionenAussetzen(const ReaktionenAussetzen&) = delete;
    ReaktionenAussetzen& operator=(const ReaktionenAussetzen&) = delete;

private:
    Cursor& m_cursor;
    Cursor::Reaktionen m_gemerkt;
};

// A text cut to at most breite UTF-16 units (0 = no limit) without splitting a character:
// a surrogate pair that would be cut in half goes as a whole.
QString aufBreite(const QString& text, int breite);

// The quoted SQL name of a table or field.
QString sqlName(const QString& name);

// After a rolled-back transaction: drops a pending edit and reads the rows again, so the
// cursor shows what the file holds. Errors are swallowed: the one that caused the rollback
// is the one to report.
void nachRollback(Cursor& cursor) noexcept;
