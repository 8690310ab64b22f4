// SPDX-License-Identifier: GPL-3.0-or-later
#include "registration/anmelderegeln.h"
#include "registration/poolregeln.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QSqlQuery>

#include <memory>

namespace {
// A pool file with the given (Name, Verein, Klasse, Bogen) rows and a cursor on it.
struct PoolDatei
{
    // Declared before the cursor, so it outlives it: members are destroyed in reverse order.
    std::unique_ptr<Datenbank> db;
    std::unique_ptr<Cursor> pool;

    // Each row is read with QStringList::value, so a row given only a name stores null strings for
    // club, class and bow.
    explicit PoolDatei(const QList<QStringList>& einträge)
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("pool")) + QStringLiteral("/3D-Vendrel.cfg");
        Testdaten::pool(pfad, 0);
        db = std::make_unique<Datenbank>(pfad);
        if (!db->öffnen({QStringLiteral("Pool")}))
            qFatal("pool");
        for (const QStringList& e : einträge)
            db->ausführen(QStringLiteral("INSERT INTO \"Pool\" VALUES (?,?,?,?)"), {e.value(0), e.value(1), e.value(2), e.value(3)});
        pool = std::make_unique<Cursor>(*db, QStringLiteral("Pool"));
        pool->setzeIndex(QStringLiteral("ByName"));
        pool->öffnen();
    }
    // Every row in stored order, straight from the file.
    QList<QStringList> zeilen() const
    {
        // Reads straight from the database, bypassing the cursor and its ByName order.
        QSqlQuery q(db->sql());
        q.exec(QStringLiteral("SELECT Name, Verein, Klasse, Bogen FROM Pool ORDER BY rowid"));
        QList<QStringList> z;
        while (q.next())
            z << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
        return z;
    }
};

// A tournament file with the given header and fixture archers, plus a Schütze cursor sorted ByName
// that the registration functions work on.
struct TurnierDatei
{
    std::unique_ptr<Datenbank> db;
    std::unique_ptr<Cursor> schütze;

    explicit TurnierDatei(const Testdaten::Turnier& kopf = {}, int schützen = 0)
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("turnier")) + QStringLiteral("/t.tm4");
        Testdaten::turnier(pfad, kopf, schützen);
        db = std::make_unique<Datenbank>(pfad);
        if (!db->öffnen({QStringLiteral("Schütze")}))
            qFatal("turnier");
        schütze = std::make_unique<Cursor>(*db, QStringLiteral("Schütze"));
        schütze->setzeIndex(QStringLiteral("ByName"));
        schütze->öffnen();
    }
    // Names in cursor order (ByName index), unlike PoolDatei::zeilen, which uses stored order.
    QStringList namen() const
    {
        QStringList n;
        for (int i = 0; i < schütze->anzahl(); ++i)
            n << schütze->wertIn(i, QStringLiteral("Name")).toString();
        return n;
    }
};

// StationsLink whose sende fails without counting while an is false. Otherwise it counts the
// attempt, fails while the count is below annehmenAb, and from then on records the record and
// succeeds.
class FalscheStation : public StationsLink
{
public:
    bool an = false;
    int annehmenAb = 1; // the attempt that gets through
    int versuche = 0;
    QList<TNetzwerkRecord> gesendet;
    bool verbunden() const override { return an; }
    bool sende(const TNetzwerkRecord& r) override
    {
        if (!an)
            return false;
        // Example: with annehmenAb = 51, attempts 1 to 50 fail and attempt 51 succeeds.
        if (++versuche < annehmenAb)
            return false;
        gesendet << r;
        return true;
    }
    bool timerLäuft() const override { return false; }
    void setzeTimer(bool) override {}
    void neuStarten() override {}
};

// An Anmeldung with fixed club, class and bow; only the name and the two day flags vary between
// tests.
Anmeldung anmeldung(const QString& name, bool tag1 = true, bool tag2 = true)
{
    Anmeldung a;
    a.name = name;
    a.verein = QStringLiteral("SV Nord");
    a.klasse = QStringLiteral("Herren");
    a.bogen = QStringLiteral("Compound");
    a.tag1 = tag1;
    a.tag2 = tag2;
    return a;
}
} // namespace

class TestPoolregeln : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // ExtName moves the first word to the end. Every case-sensitive occurrence of that word is
    // removed, so "Ann Annabelle" gives "abelle Ann", while "ann Annabelle" only swaps. A single
    // word leaves a leading space.
    void extName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("getauscht");
        QTest::newRow("zwei Wörter") << QStringLiteral("Müller Hans") << QStringLiteral("Hans Müller");
        QTest::newRow("drei Wörter") << QStringLiteral("Maier Anna Lena") << QStringLiteral("Anna Lena Maier");
        QTest::newRow("Teil eines Worts") << QStringLiteral("Ann Annabelle") << QStringLiteral("abelle Ann");
        QTest::newRow("ein Wort") << QStringLiteral("Müller") << QStringLiteral(" Müller");
        QTest::newRow("Groß/klein zählt") << QStringLiteral("ann Annabelle") << QStringLiteral("Annabelle ann");
    }
    void extName()
    {
        QFETCH(QString, name);
        QFETCH(QString, getauscht);
        QCOMPARE(ExtName(name), getauscht);
    }

    // GrosseAnfangsbuchstaben capitalises each space-separated word's first letter and keeps the
    // rest. An umlaut at the start stays lowercase, and a hyphen does not start a new word.
    void grosseAnfangsbuchstaben_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("klein") << QStringLiteral("hans müller") << QStringLiteral("Hans Müller");
        QTest::newRow("Umlaut bleibt") << QStringLiteral("ärger anna") << QStringLiteral("ärger Anna");
        QTest::newRow("sonst unverändert") << QStringLiteral("mAIER hans") << QStringLiteral("MAIER Hans");
        QTest::newRow("leer") << QStringLiteral("   ") << QStringLiteral("   ");
        QTest::newRow("Bindestrich") << QStringLiteral("anna-lena s") << QStringLiteral("Anna-lena S");
    }
    void grosseAnfangsbuchstaben()
    {
        QFETCH(QString, name);
        QFETCH(QString, ergebnis);
        QCOMPARE(GrosseAnfangsbuchstaben(name), ergebnis);
    }

    // Updating with the swapped form of an existing name ("Hans Müller" against "Müller Hans")
    // changes nothing in the pool.
    void updatePoolVertauschterNameAendertNichts()
    {
        PoolDatei p({{QStringLiteral("Müller Hans"), QStringLiteral("SV Alt"), QStringLiteral("Herren"), QStringLiteral("Blank")}});
        const auto vorher = p.zeilen();
        UpdatePool(*p.pool, QStringLiteral("Hans Müller"), QStringLiteral("SV Neu"), QStringLiteral("Damen"), QStringLiteral("Compound"));
        QCOMPARE(p.zeilen(), vorher);
    }

    void updatePoolAendertNurDenErsten()
    {
        // Name and club are trimmed before matching and storing. With two equal names, only the
        // first in stored order gets the new values.
        PoolDatei p({{QStringLiteral("Hans Müller"), QStringLiteral("A")}, {QStringLiteral("Hans Müller"), QStringLiteral("B")}});
        UpdatePool(*p.pool, QStringLiteral(" Hans Müller "), QStringLiteral(" SV Neu "), QStringLiteral("Herren"), QStringLiteral("Blank"));
        const auto z = p.zeilen();
        QCOMPARE(z.at(0),
                 (QStringList{QStringLiteral("Hans Müller"), QStringLiteral("SV Neu"), QStringLiteral("Herren"), QStringLiteral("Blank")}));
        QCOMPARE(z.at(1).at(1), QStringLiteral("B"));
    }

    void updatePoolHaengtUngekuerztAnUndSchneidetAufFeldbreite()
    {
        // A new entry is appended with name and club untrimmed, while class and bow are cut to 10
        // characters ("Jugendklasse" becomes "Jugendklas"). A name of only spaces adds nothing.
        PoolDatei p({});
        UpdatePool(*p.pool, QStringLiteral("Eva Roth "), QStringLiteral(" SV Süd"), QStringLiteral("Jugendklasse"),
                   QStringLiteral("Langbogen12"));
        QCOMPARE(p.zeilen(), (QList<QStringList>{{QStringLiteral("Eva Roth "), QStringLiteral(" SV Süd"), QStringLiteral("Jugendklas"),
                                                  QStringLiteral("Langbogen1")}}));
        UpdatePool(*p.pool, QStringLiteral("   "), QStringLiteral("x"), QString(), QString());
        QCOMPARE(p.zeilen().size(), 1);
    }

    // Quotes, SQL, wildcards, the mark and over-long names are stored as they are (cut to
    // the width) and found again, so a second update changes the entry instead of adding one.
    void updatePoolBoeseNamen_data()
    {
        // The first row "%_ Maier" must stay untouched, so % and _ in a name act as plain
        // characters, not wildcards. Names are cut to 50 characters; 300 × "ä" is stored as 50,
        // and the second update finds that row again.
        QTest::addColumn<QString>("name");
        QTest::newRow("Anführungszeichen") << QStringLiteral("O'Brien \"Jim\"");
        QTest::newRow("SQL") << QStringLiteral("x'); DROP TABLE Pool; --");
        QTest::newRow("Platzhalter") << QStringLiteral("%_ Maier%");
        QTest::newRow("Marke und Umlaute") << QStringLiteral("Jürgen Groß¹");
        QTest::newRow("300 Zeichen") << QString(300, QChar(0x00E4));
    }
    void updatePoolBoeseNamen()
    {
        QFETCH(QString, name);
        PoolDatei p({{QStringLiteral("%_ Maier"), QStringLiteral("Fremd")}});
        UpdatePool(*p.pool, name, QStringLiteral("V1"), QStringLiteral("K"), QStringLiteral("B"));
        UpdatePool(*p.pool, name, QStringLiteral("V2"), QStringLiteral("K"), QStringLiteral("B"));
        const auto z = p.zeilen();
        QCOMPARE(z.size(), 2);
        QCOMPARE(z.at(0).at(1), QStringLiteral("Fremd"));
        QCOMPARE(z.at(1).at(0), name.left(50));
        QCOMPARE(z.at(1).at(1), QStringLiteral("V2"));
        QCOMPARE(PoolName(*p.pool, name), std::optional<QString>(name.left(50)));
    }

    void poolName_data()
    {
        // PoolName returns the stored name only when exactly one entry matches, either directly or
        // in swapped form. Two equal entries, a missing name or different case give no result.
        QTest::addColumn<QStringList>("pool");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ergebnis"); // empty = not found
        const QString mh = QStringLiteral("Maier Hans");
        QTest::newRow("genau einer") << QStringList{mh} << mh << mh;
        QTest::newRow("vertauscht") << QStringList{mh} << QStringLiteral("Hans Maier") << mh;
        QTest::newRow("zwei gleiche") << QStringList{mh, mh} << mh << QString();
        QTest::newRow("zwei gleiche vertauscht") << QStringList{mh, mh} << QStringLiteral("Hans Maier") << QString();
        QTest::newRow("fehlt") << QStringList{mh} << QStringLiteral("Max Maier") << QString();
        QTest::newRow("Groß/klein") << QStringList{mh} << QStringLiteral("maier hans") << QString();
    }
    void poolName()
    {
        QFETCH(QStringList, pool);
        QFETCH(QString, name);
        QFETCH(QString, ergebnis);
        QList<QStringList> e;
        for (const QString& n : pool)
            e << QStringList{n};
        PoolDatei p(e);
        const auto r = PoolName(*p.pool, name);
        QCOMPARE(r.value_or(QString()), ergebnis);
        QCOMPARE(r.has_value(), !ergebnis.isEmpty());
    }

    void updatePoolAnmeldungOhneTauschpruefung()
    {
        // Unlike UpdatePool, a swapped match does not block: "Hans Müller" is added beside "Müller
        // Hans" and the call returns true. The second call matches after trimming, returns false
        // and stores "SV X". The cursor stays unfiltered and sees both rows.
        PoolDatei p({{QStringLiteral("Müller Hans"), QStringLiteral("SV Alt")}});
        QVERIFY(UpdatePoolAnmeldung(*p.pool, QStringLiteral("Hans Müller"), QStringLiteral("SV Neu"), QStringLiteral("H"),
                                    QStringLiteral("C")));
        QVERIFY(!UpdatePoolAnmeldung(*p.pool, QStringLiteral("Hans Müller "), QStringLiteral(" SV X "), QStringLiteral("H"),
                                     QStringLiteral("C")));
        QCOMPARE(p.zeilen().size(), 2);
        QCOMPARE(p.zeilen().at(1).at(1), QStringLiteral("SV X"));
        QVERIFY(!p.pool->gefiltert());
        QCOMPARE(p.pool->anzahl(), 2);
    }

    void eindeutigerName()
    {
        // Rowid -1 saves a new archer. Each repeat of a taken name gets one more Namensmarke
        // appended, so three saves give 0, 1 and 2 marks.
        TurnierDatei t;
        for (int i = 0; i < 3; ++i)
            SpeichereAnmeldung(*t.schütze, anmeldung(QStringLiteral("Maier Max")), -1, 28, false);
        const QString m = QString(Namensmarke);
        QCOMPARE(t.namen(),
                 (QStringList{QStringLiteral("Maier Max"), QStringLiteral("Maier Max") + m, QStringLiteral("Maier Max") + m + m}));
        // Case matters: "maier max" is another name.
        QCOMPARE(EindeutigerName(*t.schütze, QStringLiteral("maier max"), -1), QStringLiteral("maier max"));
        // A name at the field width makes room for the mark instead of repeating itself.
        const QString lang(300, QLatin1Char('x'));
        // The Name field holds 100 UTF-16 units. The first 300-character name is cut to 100, and
        // the duplicate becomes 99 characters plus the mark.
        const auto a = SpeichereAnmeldung(*t.schütze, anmeldung(lang), -1, 28, false);
        const auto b = SpeichereAnmeldung(*t.schütze, anmeldung(lang), -1, 28, false);
        QCOMPARE(a.name, lang.left(100));
        QCOMPARE(b.name, lang.left(99) + m);
        // A character beyond the 16-bit range is kept or dropped whole, never half of it.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x8F\xB9");
        // Worked example: 99 "B" plus the emoji's 2 units is 101, so the emoji is dropped whole.
        // For d, 98 + 2 fits exactly. For e, that prefix is taken, so the emoji goes to make room
        // for the mark.
        const auto c = SpeichereAnmeldung(*t.schütze, anmeldung(QString(99, QLatin1Char('B')) + emoji), -1, 28, false);
        QCOMPARE(c.name, QString(99, QLatin1Char('B')));
        const auto d = SpeichereAnmeldung(*t.schütze, anmeldung(QString(98, QLatin1Char('B')) + emoji + QLatin1Char('x')), -1, 28, false);
        QCOMPARE(d.name, QString(98, QLatin1Char('B')) + emoji);
        const auto e = SpeichereAnmeldung(*t.schütze, anmeldung(QString(98, QLatin1Char('B')) + emoji + QLatin1Char('y')), -1, 28, false);
        QCOMPARE(e.name, QString(98, QLatin1Char('B')) + m);
        // Each stored name survives a UTF-8 round trip, so no half of a surrogate pair was kept.
        for (const QString& n : t.namen())
            QCOMPARE(QString::fromUtf8(n.toUtf8()), n);
    }

    void bearbeitenBehaeltMarkeUndAendertNurDenBearbeiteten()
    {
        TurnierDatei t;
        SpeichereAnmeldung(*t.schütze, anmeldung(QStringLiteral("Maier Max")), -1, 28, false);
        const auto zweiter = SpeichereAnmeldung(*t.schütze, anmeldung(QStringLiteral("Maier Max")), -1, 28, false);
        const auto eva = SpeichereAnmeldung(*t.schütze, anmeldung(QStringLiteral("Eva Roth")), -1, 28, false);
        QCOMPARE(NameOhneMarke(zweiter.name), QStringLiteral("Maier Max"));
        // Saved unchanged from the edit form ("Maier Max"): keeps its mark.
        const auto wieder = SpeichereAnmeldung(*t.schütze, anmeldung(NameOhneMarke(zweiter.name)), zweiter.rowid, 28, false);
        QCOMPARE(wieder.name, zweiter.name);
        QCOMPARE(wieder.id, zweiter.id);
        // Renamed onto another archer: only the edited one changes.
        const auto umbenannt = SpeichereAnmeldung(*t.schütze, anmeldung(QStringLiteral("Eva Roth")), zweiter.rowid, 28, false);
        QCOMPARE(umbenannt.name, QStringLiteral("Eva Roth") + Namensmarke);
        // Eva's own row still holds plain "Eva Roth", and the count stays 3, so the edit added no
        // row.
        QVERIFY(t.schütze->findeZeile(eva.rowid));
        QCOMPARE(t.schütze->text(QStringLiteral("Name")), QStringLiteral("Eva Roth"));
        QCOMPARE(t.schütze->anzahl(), 3);
    }

    void nameOhneMarke_data()
    {
        // NameOhneMarke strips every trailing mark but leaves a mark at the start.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ergebnis");
        const QString m = QString(Namensmarke);
        QTest::newRow("ohne") << QStringLiteral("Maier Max") << QStringLiteral("Maier Max");
        QTest::newRow("zwei") << QStringLiteral("Maier Max") + m + m << QStringLiteral("Maier Max");
        QTest::newRow("am Anfang") << m + QStringLiteral("Max") << m + QStringLiteral("Max");
    }
    void nameOhneMarke()
    {
        QFETCH(QString, name);
        QFETCH(QString, ergebnis);
        QCOMPARE(NameOhneMarke(name), ergebnis);
    }

    void tage_data()
    {
        // AnwTage is 1, 2 or 12 for both days, and 0 is stored as NULL; the print flags follow the
        // days. With einTag set, any chosen day becomes day 1 only.
        QTest::addColumn<bool>("einTag");
        QTest::addColumn<bool>("tag1");
        QTest::addColumn<bool>("tag2");
        QTest::addColumn<int>("anwTage");
        QTest::addColumn<bool>("druck1");
        QTest::addColumn<bool>("druck2");
        QTest::newRow("Tag 1") << false << true << false << 1 << true << false;
        QTest::newRow("Tag 2") << false << false << true << 2 << false << true;
        QTest::newRow("beide") << false << true << true << 12 << true << true;
        QTest::newRow("keiner") << false << false << false << 0 << false << false;
        QTest::newRow("ein Tag, beide") << true << true << true << 1 << true << false;
        QTest::newRow("ein Tag, Tag 2") << true << false << true << 1 << true << false;
    }
    void tage()
    {
        QFETCH(bool, einTag);
        QFETCH(bool, tag1);
        QFETCH(bool, tag2);
        QFETCH(int, anwTage);
        QFETCH(bool, druck1);
        QFETCH(bool, druck2);
        TurnierDatei t;
        // Each new registration is marked Neu and has no Gruppe.
        const auto g = SpeichereAnmeldung(*t.schütze, anmeldung(QStringLiteral("Eva"), tag1, tag2), -1, 28, einTag);
        QCOMPARE(g.anwTage, anwTage);
        QCOMPARE(t.schütze->istNull(QStringLiteral("AnwTage")), anwTage == 0);
        QCOMPARE(t.schütze->wahr(QStringLiteral("SZ_Druck1")), druck1);
        QCOMPARE(t.schütze->wahr(QStringLiteral("SZ_Druck2")), druck2);
        QVERIFY(t.schütze->wahr(QStringLiteral("Neu")));
        QVERIFY(t.schütze->istNull(QStringLiteral("Gruppe")));
    }

    void gruppeJenseitsZieleGesWirdGeleert()
    {
        // Of 40 fixture archers, the one in group 40 is saved with limit 30, so its Gruppe becomes
        // NULL and the result reports 0. The one in group 30 keeps 30, so only groups above the
        // limit are cleared.
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 40;
        TurnierDatei t(kopf, 40); // the last archer has group 40
        t.schütze->finde(QStringLiteral("Gruppe"), 40);
        const qint64 zeile = t.schütze->rowid();
        t.schütze->finde(QStringLiteral("Gruppe"), 30);
        const qint64 dreißig = t.schütze->rowid();
        auto a = anmeldung(QStringLiteral("Schütze 0040"));
        const auto g = SpeichereAnmeldung(*t.schütze, a, zeile, 30, true);
        QCOMPARE(g.gruppe, 0);
        QVERIFY(t.schütze->findeZeile(zeile));
        QVERIFY(t.schütze->istNull(QStringLiteral("Gruppe")));
        QCOMPARE(t.schütze->wahr(QStringLiteral("Neu")), true); // unchanged from the fixture
        a.name = QStringLiteral("Schütze 0030");
        QCOMPARE(SpeichereAnmeldung(*t.schütze, a, dreißig, 30, true).gruppe, 30);
    }

    void stationsRecords()
    {
        // AnmeldungsRecord copies id, name and parcours, sets Gruppe to 0 when it exceeds the
        // limit (31 > 30), and sets ZieleP1 and ZieleGes to -1. LöschRecord puts "Delete" into
        // Name and the id into ID.
        GespeicherteAnmeldung g;
        g.id = 7;
        g.name = QStringLiteral("Eva Roth");
        g.gruppe = 31;
        g.parcours = 2;
        const TNetzwerkRecord r = AnmeldungsRecord(g, 30);
        QCOMPARE(r.Befehl, QStringLiteral("Anmeldung"));
        QCOMPARE(r.Name, g.name);
        QCOMPARE(r.ID, 7);
        QCOMPARE(r.Gruppe, 0);
        QCOMPARE(r.Parcours, 2);
        QCOMPARE(r.ZieleP1, -1);
        QCOMPARE(r.ZieleGes, -1);
        g.gruppe = 30;
        QCOMPARE(AnmeldungsRecord(g, 30).Gruppe, 30);
        const TNetzwerkRecord d = LöschRecord(9);
        QCOMPARE(d.Name, QStringLiteral("Delete"));
        QCOMPARE(d.ID, 9);
        QCOMPARE(d.Gruppe, -1);

        // SendeAnStation makes no attempt while the link reports no connection. Otherwise it tries
        // up to 51 times: acceptance on attempt 51 succeeds, while acceptance from 52 fails after
        // 51 attempts.
        FalscheStation s;
        QVERIFY(!SendeAnStation(s, r));
        QCOMPARE(s.versuche, 0);
        s.an = true;
        s.annehmenAb = 51;
        QVERIFY(SendeAnStation(s, r));
        QCOMPARE(s.gesendet, QList<TNetzwerkRecord>{r});
        s.versuche = 0;
        s.annehmenAb = 52;
        QVERIFY(!SendeAnStation(s, r));
        QCOMPARE(s.versuche, 51);
    }

    void alleAnwesend()
    {
        // AnwTage starts as 1, 2, 0 and NULL. AlleAnwesend sets only rows with 0 or NULL to 12
        // with both print flags, returns 2 changed rows and reports progress 1 to 4, one step per
        // row. The cursor's filter is kept.
        TurnierDatei t({}, 4);
        QList<QVariant> tage = {1, 2, 0, QVariant()};
        for (int i = 0; i < 4; ++i)
            t.db->ausführen(QStringLiteral("UPDATE \"Schütze\" SET AnwTage = ?, SZ_Druck1 = 0, SZ_Druck2 = 0 WHERE ID = ?"),
                            {tage[i], i + 1});
        t.schütze->setzeFilter(QStringLiteral("\"ID\" > ?"), {0});
        t.schütze->setzeGefiltert(true);
        QList<int> schritte;
        QCOMPARE(AlleAnwesend(*t.schütze, [&](int n) { schritte << n; }), 2);
        QCOMPARE(schritte, (QList<int>{1, 2, 3, 4}));
        QVERIFY(t.schütze->gefiltert());
        QSqlQuery q(t.db->sql());
        q.exec(QStringLiteral("SELECT AnwTage, SZ_Druck1, SZ_Druck2 FROM \"Schütze\" ORDER BY ID"));
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1/%2/%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
        QCOMPARE(r, (QStringList{QStringLiteral("1/0/0"), QStringLiteral("2/0/0"), QStringLiteral("12/1/1"), QStringLiteral("12/1/1")}));
    }

    void letzterTreffer()
    {
        // LetzterTreffer returns the index of the last matching entry, or -1. With true it ignores
        // case and surrounding spaces, so " herren" finds index 1; with false it needs an exact
        // match. "Ärger" and "ärger" never match.
        const QStringList e = {QStringLiteral("Herren"), QStringLiteral("HERREN "), QStringLiteral("Damen")};
        QCOMPARE(LetzterTreffer(e, QStringLiteral(" herren"), true), 1);
        QCOMPARE(LetzterTreffer(e, QStringLiteral("Herren"), false), 0);
        QCOMPARE(LetzterTreffer(e, QStringLiteral("Jugend"), true), -1);
        QCOMPARE(LetzterTreffer({QStringLiteral("Ärger")}, QStringLiteral("ärger"), true), -1);
    }

    void fehlendeAngaben()
    {
        // FehlendeAngabe checks name, then bow, then class, returns the first missing one's
        // message, and returns an empty string once all three are set.
        Anmeldung a;
        QCOMPARE(FehlendeAngabe(a), QStringLiteral("Der Name des Schützen fehlt."));
        a.name = QStringLiteral("Eva");
        QCOMPARE(FehlendeAngabe(a), QStringLiteral("Die Bogenklasse fehlt."));
        a.bogen = QStringLiteral("Blank");
        QCOMPARE(FehlendeAngabe(a), QStringLiteral("Die Schützenklasse fehlt."));
        a.klasse = QStringLiteral("Herren");
        QCOMPARE(FehlendeAngabe(a), QString());
    }
};

VENDREL_TEST_MAIN(TestPoolregeln)
#include "tst_poolregeln.moc"
