// SPDX-License-Identifier: GPL-3.0-or-later
#include "registration/csvimport.h"

#include "core/datenbankmeldung.h"
#include "core/listenfeld.h"
#include "registration/poolregeln.h"
#include "registration/stapelimport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>

#include <algorithm>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes keep
// their Latin-1 control characters.
constexpr char16_t cp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString ausWindows1252(const QByteArray& daten)
{
    QString s(daten.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < daten.size(); ++i) {
        const auto b = static_cast<unsigned char>(daten.at(i));
        s[i] = (b >= 0x80 && b <= 0x9F) ? QChar(cp1252[b - 0x80]) : QChar(b);
    }
    return s;
}

// Qt passes a surrogate without its partner through from UTF-16; it is no character and
// cannot be stored as UTF-8, so it becomes the replacement character like any other
// undecodable unit, and the line around it is imported.
QString ohneEinzelneSurrogate(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString dekodiere(QStringConverter::Encoding art, QByteArrayView daten)
{
    QStringDecoder d(art, QStringConverter::Flag::Stateless);
    return ohneEinzelneSurrogate(d.decode(daten));
}

QString großerAnfang(const QString& feld)
{
    QString f = feld;
    if (!f.isEmpty() && f.at(0) >= QLatin1Char('a') && f.at(0) <= QLatin1Char('z'))
        f[0] = QChar(f.at(0).unicode() - 'a' + 'A');
    return f.trimmed();
}

// Is there a registration of exactly this name? One prepared, indexed query per call.
class NamensPrüfung
{
public:
    explicit NamensPrüfung(const Cursor& schütze) : m_q(schütze.datenbank().sql())
    {
        const int f = schütze.feldNummer(QStringLiteral("Name"));
        m_breite = f < 0 ? 0 : schütze.felder().at(f).breite;
        m_q.setForwardOnly(true);
        if (!m_q.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE \"Name\" = ? LIMIT 1").arg(sqlName(schütze.tabelle()))))
            throw DatenbankFehler(Datenbankmeldung::text(m_q.lastError()));
    }
    bool gibt(const QString& name)
    {
        m_q.addBindValue(aufBreite(name, m_breite));
        if (!m_q.exec())
            throw DatenbankFehler(Datenbankmeldung::text(m_q.lastError()));
        const bool ja = m_q.next();
        m_q.finish();
        return ja;
    }

private:
    QSqlQuery m_q;
    int m_breite = 0;
};

// Savepoint around one line (or the whole staged write), so a failure leaves nothing of it
// behind. The three statements are prepared once per import.
class Sicherungspunkt
{
public:
    Sicherungspunkt(Datenbank* db, const char* name)
    {
        if (!db)
            return;
        const char* texte[] = {"SAVEPOINT ", "RELEASE ", "ROLLBACK TO "};
        for (int i = 0; i < 3; ++i) {
            m_q[i].emplace(db->sql());
            if (!m_q[i]->prepare(QString::fromLatin1(texte[i]) + QString::fromLatin1(name)))
                throw DatenbankFehler(Datenbankmeldung::text(m_q[i]->lastError()));
        }
    }
    void setzen() { führeAus(0); }
    void freigeben() { führeAus(1); }
    void zurück()
    {
        führeAus(2);
        führeAus(1);
    }

private:
    void führeAus(int i)
    {
        if (!m_q[i])
            return;
        if (!m_q[i]->exec())
            throw DatenbankFehler(Datenbankmeldung::text(m_q[i]->lastError()));
        m_q[i]->finish();
    }
    std::optional<QSqlQuery> m_q[3];
};

// Control characters (NUL, ...) never occur in a registration file; they mean a binary file
// or one in an encoding that was not recognised (UTF-16 without byte-order mark).
bool hatSteuerzeichen(const QString& zeile)
{
    return std::any_of(zeile.cbegin(), zeile.cend(), [](QChar c) { return c.unicode() < 0x20 && c != QLatin1Char('\t'); });
}

// The lines one after the other, each its own lookups and writes, inside the transactions
// the caller opened. Returns true when a line failed at the database.
bool einzeln(const QStringList& zeilen, Cursor& schütze, Cursor& turnier, Cursor* pool, Datenbank* poolDb,
             const std::function<void(int)>& schritt, ImportErgebnis& e)
{
    NamensPrüfung registriert(schütze);
    Sicherungspunkt punkt(&schütze.datenbank(), "zeile"), poolPunkt(poolDb, "zeile");
    QStringList klassen = textZuListe(turnier.text(QStringLiteral("Klassen")));
    QStringList bogen = textZuListe(turnier.text(QStringLiteral("Bogen")));
    for (int i = 0; i < zeilen.size(); ++i) {
        const Importzeile z = PrüfeImportZeile(zeilen.at(i));
        if (!z.satz) {
            e.abbruchZeile = i + 1;
            e.grund = z.grund;
            break;
        }
        const TDatenRecord* r = &*z.satz;
        punkt.setzen();
        poolPunkt.setzen();
        try {
            const bool vorhanden = registriert.gibt(r->Name) || registriert.gibt(ExtName(r->Name).trimmed());
            const std::optional<QString> ausPool = pool ? PoolName(*pool, r->Name) : std::nullopt;
            if (!vorhanden) {
                schütze.anhängen();
                schütze.setze(QStringLiteral("Name"), ausPool.value_or(r->Name));
                schütze.setze(QStringLiteral("Verein"), r->Verein);
                schütze.setze(QStringLiteral("Bogen"), r->Bogen);
                schütze.setze(QStringLiteral("Klasse"), r->Klasse);
                schütze.setze(QStringLiteral("Gruppe"), QVariant());
                schütze.setze(QStringLiteral("Neu"), true);
                schütze.speichern();
                ++e.neu;
            }
            if (ErgänzeListe(bogen, r->Bogen)) {
                turnier.bearbeiten();
                turnier.setze(QStringLiteral("Bogen"), listeZuText(bogen));
                turnier.speichern();
            }
            if (ErgänzeListe(klassen, r->Klasse)) {
                turnier.bearbeiten();
                turnier.setze(QStringLiteral("Klassen"), listeZuText(klassen));
                turnier.speichern();
            }
            if (pool)
                UpdatePool(*pool, r->Name, r->Verein, r->Klasse, r->Bogen);
            punkt.freigeben();
            poolPunkt.freigeben();
        } catch (const DatenbankFehler& f) {
            e.abbruchZeile = i + 1;
            e.grund = f.meldung();
            for (Sicherungspunkt* p : {&punkt, &poolPunkt}) {
                try {
                    p->zurück();
                } catch (const DatenbankFehler&) {
                    // the savepoint went with the failure; the outer commit reports it
                }
            }
            turnier.abbrechen();
            schütze.abbrechen();
            return true;
        }
        ++e.verarbeitet;
        if (schritt)
            schritt(i + 1);
    }
    return false;
}

// The staged import: all lines checked first, then one set of statements per table. A
// database error takes the staged writes back, and the lines are imported one by one, so
// the failing line gets its own outcome as before. Returns true when a line failed at the
// database; when even the savepoint went with the failure, nothing can stay.
bool gestapelt(const QStringList& zeilen, Cursor& schütze, Cursor& turnier, Cursor* pool, Datenbank* poolDb,
               const std::function<void(int)>& schritt, ImportErgebnis& e)
{
    QVector<TDatenRecord> sätze;
    int abbruch = 0;
    QString grund;
    for (int i = 0; i < zeilen.size(); ++i) {
        Importzeile z = PrüfeImportZeile(zeilen.at(i));
        if (!z.satz) {
            abbruch = i + 1;
            grund = z.grund;
            break;
        }
        sätze << std::move(*z.satz);
    }
    Datenbank& db = schütze.datenbank();
    Sicherungspunkt punkt(&db, "stapel"), poolPunkt(poolDb, "stapel");
    punkt.setzen();
    poolPunkt.setzen();
    try {
        ImportiereGestapelt(sätze, schütze, turnier, pool, schritt, e);
        punkt.freigeben();
        poolPunkt.freigeben();
    } catch (const DatenbankFehler& f) {
        turnier.abbrechen();
        schütze.abbrechen();
        bool zurück = true;
        for (Sicherungspunkt* p : {&punkt, &poolPunkt}) {
            try {
                p->zurück();
            } catch (const DatenbankFehler&) {
                zurück = false;
            }
        }
        e.verarbeitet = 0;
        e.neu = 0;
        if (!zurück) {
            // SQLite rolled a transaction back on its own (a full disk): the first line's
            // write is the one that failed, and nothing of the import stays.
            e.gespeichert = false;
            e.abbruchZeile = 1;
            e.grund = f.meldung();
            return true;
        }
        db.neueEpoche();
        if (poolDb)
            poolDb->neueEpoche();
        // The tournament row in memory still holds the class lists of the staged writes.
        for (Cursor* c : {&turnier, pool})
            if (c && c->istOffen())
                c->aktualisieren();
        return einzeln(zeilen, schütze, turnier, pool, poolDb, schritt, e);
    }
    e.abbruchZeile = abbruch;
    e.grund = grund;
    return false;
}

using Arbeit = bool (*)(const QStringList&, Cursor&, Cursor&, Cursor*, Datenbank*, const std::function<void(int)>&, ImportErgebnis&);

// One transaction per file around the work, and the result settled as the caller sees it.
ImportErgebnis importiere(Arbeit arbeit, const QStringList& zeilen, Cursor& schütze, Cursor& turnier, Cursor* pool,
                          const std::function<void(int)>& schritt)
{
    ImportErgebnis e;
    e.zeilen = int(zeilen.size());
    Datenbank& db = schütze.datenbank();
    Datenbank* poolDb = pool && pool->istOffen() ? &pool->datenbank() : nullptr;
    try {
        Transaktion tx(db);
        std::optional<Transaktion> poolTx;
        if (poolDb)
            poolTx.emplace(*poolDb);
        const bool zeileScheiterteAnDatenbank = arbeit(zeilen, schütze, turnier, pool, poolDb, schritt, e);
        if (e.gespeichert) {
            try {
                tx.bestätigen();
            } catch (const DatenbankFehler& f) {
                // Nothing reached the file. After a failing line SQLite may have rolled back
                // on its own, and the commit then only says so: that line's reason is the one.
                if (!zeileScheiterteAnDatenbank)
                    e.grund = f.meldung();
                e.gespeichert = false;
                e.verarbeitet = 0;
                e.neu = 0;
                if (e.abbruchZeile == 0)
                    e.abbruchZeile = e.zeilen + 1;
            }
        }
        if (poolTx && e.gespeichert)
            poolTx->bestätigen();
    } catch (const DatenbankFehler& f) {
        if (e.abbruchZeile == 0)
            e.abbruchZeile = e.verarbeitet + 1;
        e.grund = f.meldung();
    }
    // The cursors may hold rows of a rolled-back line, and the staged writes bypass them;
    // read them afresh.
    for (Cursor* c : {&schütze, &turnier, pool})
        if (c && c->istOffen()) {
            try {
                c->aktualisieren();
            } catch (const DatenbankFehler&) {
            }
        }
    return e;
}
} // namespace

bool ErgänzeListe(QStringList& liste, const QString& wert)
{
    const QString w = wert.trimmed();
    if (liste.contains(w))
        return false;
    liste << w;
    return true;
}

QString ImportText(const QByteArray& daten)
{
    if (daten.startsWith("\xEF\xBB\xBF"))
        return dekodiere(QStringConverter::Utf8, QByteArrayView(daten).sliced(3));
    if (daten.startsWith("\xFF\xFE"))
        return dekodiere(QStringConverter::Utf16LE, QByteArrayView(daten).sliced(2));
    if (daten.startsWith("\xFE\xFF"))
        return dekodiere(QStringConverter::Utf16BE, QByteArrayView(daten).sliced(2));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(daten);
    if (!utf8.hasError())
        return text;
    return ausWindows1252(daten);
}

QStringList ImportZeilen(const QString& text)
{
    return textZuListe(text);
}

Importzeile PrüfeImportZeile(const QString& zeile)
{
    Importzeile z;
    if (hatSteuerzeichen(zeile))
        z.grund = QStringLiteral("Die Zeile enthält Steuerzeichen; die Datei ist keine Textdatei oder falsch kodiert.");
    else if (!(z.satz = LeseImportZeile(zeile)))
        z.grund = zeile.count(QLatin1Char(';')) < 9 ? QStringLiteral("Die Zeile hat weniger als zehn Felder.")
                                                    : QStringLiteral("Vor- oder Nachname fehlt.");
    return z;
}

std::optional<TDatenRecord> LeseImportZeile(const QString& zeile)
{
    const QStringList f = zeile.split(QLatin1Char(';'));
    if (f.size() < 10 || f.at(0).isEmpty() || f.at(1).isEmpty())
        return std::nullopt;
    TDatenRecord r;
    r.Name = großerAnfang(f.at(1)) + QLatin1Char(' ') + großerAnfang(f.at(0));
    r.Klasse = f.at(7);
    r.Bogen = f.at(8);
    r.Verein = f.at(9);
    return r;
}

ImportErgebnis ImportiereZeilen(const QStringList& zeilen, Cursor& schütze, Cursor& turnier, Cursor* pool,
                                const std::function<void(int)>& schritt)
{
    return importiere(&gestapelt, zeilen, schütze, turnier, pool, schritt);
}

ImportErgebnis ImportiereZeilenEinzeln(const QStringList& zeilen, Cursor& schütze, Cursor& turnier, Cursor* pool,
                                       const std::function<void(int)>& schritt)
{
    return importiere(&einzeln, zeilen, schütze, turnier, pool, schritt);
}
