// SPDX-License-Identifier: GPL-3.0-or-later
// A refreshed cursor shows exactly what a cursor opened afresh shows, whatever changed the
// file in between: its own posts, another cursor's, plain statements, a second connection,
// a rolled-back transaction, compaction, filters switched on and off, other orders; so does
// a cursor opened from another one's memory, and an order chosen again right after a post.
#include "core/cursor.h"
#include "core/datenbank.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QFile>
#include <QRandomGenerator>

namespace {
// Every row of the selection in order: row id and every field ("NULL" for empty).
QStringList inhalt(const Cursor& c)
{
    QStringList zeilen;
    for (int i = 0; i < c.anzahl(); ++i) {
        QStringList z{QString::number(c.rowidIn(i))};
        for (int f = 0; f < c.felder().size(); ++f) {
            const QVariant v = c.wertIn(i, f);
            z << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        zeilen << z.join(QLatin1Char('|'));
    }
    return zeilen;
}

// Read through a connection of its own, which has no change log to go by.
QStringList frisch(Datenbank& db, const Cursor& wie)
{
    Datenbank eigene(db.pfad(), Datenbank::Modus::NurLesen);
    if (!eigene.öffnen({}))
        return {QStringLiteral("nicht geöffnet")};
    Cursor c(eigene, wie.tabelle());
    c.setzeIndex(wie.index());
    c.setzeFilter(wie.filter(), wie.filterWerte());
    c.setzeGefiltert(wie.gefiltert());
    c.öffnen();
    return inhalt(c);
}

// Names that sort close together, with umlauts, case and equal names (ties go by row id).
const char* const namen[] = {"Ärger Anna", "arger Bert", "Müller", "Mueller", "müller", "Zorn", "Schütze 0003", "", "Öhm"};
} // namespace

class TestCursorAbgleich : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gleichtDemFrischenLesen_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<quint32>("saat");
        QTest::newRow("ByName") << QStringLiteral("ByName") << 1u;
        QTest::newRow("ByWertung absteigend") << QStringLiteral("ByWertung") << 2u;
        QTest::newRow("ByGruppe mit leeren") << QStringLiteral("ByGruppe") << 3u;
        QTest::newRow("gespeicherte Reihenfolge") << QString() << 4u;
        QTest::newRow("ByParcoursGruppe") << QStringLiteral("ByParcoursGruppe") << 5u;
    }
    void gleichtDemFrischenLesen()
    {
        QFETCH(QString, index);
        QFETCH(quint32, saat);
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("abgleich")) + QStringLiteral("/t.tm4");
        Testdaten::Turnier kopf;
        kopf.dauer = 2;
        kopf.parcours = 2;
        Testdaten::turnier(pfad, kopf, 60);
        Datenbank db(pfad), zweite(pfad);
        QVERIFY(db.öffnen({}));
        QVERIFY(zweite.öffnen({}));
        // Hundreds of single commits: no need to wait for the disk in this test.
        db.ausführen(QStringLiteral("PRAGMA synchronous = OFF"));
        zweite.ausführen(QStringLiteral("PRAGMA synchronous = OFF"));
        Cursor schreiber(db, QStringLiteral("Schütze")), leser(db, QStringLiteral("Schütze"));
        schreiber.setzeIndex(QStringLiteral("ByName"));
        leser.setzeIndex(index);
        schreiber.öffnen();
        leser.öffnen();
        QRandomGenerator zufall(saat);
        auto zeile = [&](Cursor& c) { return c.gehezu(1 + int(zufall.bounded(quint32(std::max(1, c.anzahl()))))); };
        auto name = [&] { return QString::fromUtf8(namen[zufall.bounded(quint32(std::size(namen)))]); };
        auto fülle = [&](Cursor& c) {
            c.setze(QStringLiteral("Name"), name());
            c.setze(QStringLiteral("Wertung"), zufall.bounded(4) == 0 ? QVariant() : QVariant(zufall.bounded(5) * 10.5));
            c.setze(QStringLiteral("Gruppe"), zufall.bounded(3) == 0 ? QVariant() : QVariant(int(zufall.bounded(8))));
            c.setze(QStringLiteral("Parcours"), int(1 + zufall.bounded(2)));
        };
        // Opened from the reader's memory now and then, and kept up to date like the others.
        Cursor kopie(db, QStringLiteral("Schütze"));
        constexpr int Arten = 15;
        QStringList schritte;
        for (int schritt = 0; schritt < 160; ++schritt) {
            const int art = int(zufall.bounded(Arten));
            schritte << QString::number(art);
            switch (art) {
            case 0:
            case 1:
            case 2: // own post: the row moves in the order
                if (zeile(schreiber)) {
                    schreiber.bearbeiten();
                    fülle(schreiber);
                    schreiber.speichern();
                }
                break;
            case 3:
                schreiber.anhängen();
                fülle(schreiber);
                schreiber.speichern();
                break;
            case 4:
                if (zeile(schreiber))
                    schreiber.löschen();
                break;
            case 5: // the reading cursor posts itself
                if (zeile(leser)) {
                    leser.bearbeiten();
                    fülle(leser);
                    leser.speichern();
                }
                break;
            case 6: // a plain statement past the cursors
                db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Name\" = ? WHERE rowid = (SELECT MIN(rowid) FROM \"Schütze\")"),
                             {name()});
                break;
            case 7: // another connection
                zweite.ausführen(
                    QStringLiteral("UPDATE \"Schütze\" SET \"Wertung\" = ? WHERE rowid = (SELECT MAX(rowid) FROM \"Schütze\")"),
                    {double(zufall.bounded(100))});
                break;
            case 8: { // posts that are rolled back
                Transaktion tx(db);
                for (int i = 0; i < 3; ++i)
                    if (zeile(schreiber)) {
                        schreiber.bearbeiten();
                        fülle(schreiber);
                        schreiber.speichern();
                    }
                schreiber.anhängen();
                fülle(schreiber);
                schreiber.speichern();
                leser.aktualisieren(); // read inside the transaction, before the rollback
                break;
            }
            case 9: // filter on or off, or another filter while on (each picked from the kept unfiltered rows)
                leser.setzeFilter(QStringLiteral("\"Gruppe\" > ? OR \"Name\" = ?"), {int(zufall.bounded(6)), name()});
                if (!leser.gefiltert() || zufall.bounded(3) != 0)
                    leser.setzeGefiltert(!leser.gefiltert());
                break;
            case 10: // another order while filtered or not
                leser.setzeIndex(zufall.bounded(2) ? index : QStringLiteral("ByWertung"));
                break;
            case 11: // many rows at once
                for (int i = 0; i < 40; ++i)
                    if (zeile(schreiber)) {
                        schreiber.bearbeiten();
                        fülle(schreiber);
                        schreiber.speichern();
                    }
                break;
            case 12:
                if (zufall.bounded(4) == 0)
                    db.kompaktieren();
                break;
            case 13: // a cursor opened from memory is the reader as it stands
                kopie.öffnenWie(leser);
                QCOMPARE(inhalt(kopie), inhalt(leser));
                QCOMPARE(kopie.nummer(), leser.nummer());
                QCOMPARE(kopie.gefiltert(), leser.gefiltert());
                break;
            case 14: // the same order chosen again after a post, before any refresh
                if (zeile(schreiber)) {
                    schreiber.bearbeiten();
                    fülle(schreiber);
                    schreiber.speichern();
                    schreiber.setzeIndex(schreiber.index());
                    QCOMPARE(inhalt(schreiber), frisch(db, schreiber));
                }
                break;
            }
            leser.aktualisieren();
            schreiber.aktualisieren();
            if (kopie.istOffen())
                kopie.aktualisieren();
            const QString wo = QStringLiteral("Schritt %1, Folge %2").arg(schritt).arg(schritte.join(QLatin1Char(',')));
            QVERIFY2(inhalt(leser) == frisch(db, leser), qPrintable(wo));
            QVERIFY2(inhalt(schreiber) == frisch(db, schreiber), qPrintable(wo));
            if (kopie.istOffen())
                QVERIFY2(inhalt(kopie) == frisch(db, kopie), qPrintable(wo));
        }
        // The run went through every kind of change.
        for (int art = 0; art < Arten; ++art)
            QVERIFY(schritte.contains(QString::number(art)));
    }

    // Bulk posts of one field (a sort key, a field the filter names, a plain one), by the
    // cursor that reads or by another, between single posts: the refreshed cursors equal a
    // fresh read, and the writing cursor equals it even before its refresh.
    void sammelSpeichernGleichtDemFrischenLesen()
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("sammel")) + QStringLiteral("/t.tm4");
        Testdaten::turnier(pfad, {}, 60);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({}));
        db.ausführen(QStringLiteral("PRAGMA synchronous = OFF"));
        Cursor schreiber(db, QStringLiteral("Schütze")), leser(db, QStringLiteral("Schütze"));
        schreiber.setzeIndex(QStringLiteral("ByWertung"));
        leser.setzeIndex(QStringLiteral("ByName"));
        leser.setzeFilter(QStringLiteral("\"Gruppe\" > ?"), {2});
        schreiber.öffnen();
        leser.öffnen();
        QRandomGenerator zufall(7);
        const QStringList felder{QStringLiteral("Wertung"), QStringLiteral("Gruppe"), QStringLiteral("Platz")};
        for (int schritt = 0; schritt < 60; ++schritt) {
            Cursor& c = zufall.bounded(2) ? schreiber : leser;
            const QString feld = felder[int(zufall.bounded(3))];
            QVector<int> zeilen;
            QVariantList werte;
            for (int i = 0; i < c.anzahl(); ++i)
                if (zufall.bounded(3) == 0) {
                    zeilen << i;
                    werte << (zufall.bounded(5) == 0 ? QVariant() : QVariant(int(zufall.bounded(8))));
                }
            {
                Transaktion tx(db);
                c.speichereFeld(feld, zeilen, werte);
                tx.bestätigen();
            }
            const QString wo = QStringLiteral("Schritt %1, %2").arg(schritt).arg(feld);
            if (feld != QStringLiteral("Gruppe") || !c.gefiltert())
                QVERIFY2(inhalt(c) == frisch(db, c), qPrintable(wo));
            if (zufall.bounded(3) == 0 && schreiber.gehezu(1 + int(zufall.bounded(quint32(std::max(1, schreiber.anzahl())))))) {
                schreiber.bearbeiten();
                schreiber.setze(QStringLiteral("Wertung"), double(zufall.bounded(8)));
                schreiber.speichern();
            }
            if (zufall.bounded(4) == 0)
                leser.setzeGefiltert(!leser.gefiltert());
            leser.aktualisieren();
            schreiber.aktualisieren();
            QVERIFY2(inhalt(leser) == frisch(db, leser), qPrintable(wo));
            QVERIFY2(inhalt(schreiber) == frisch(db, schreiber), qPrintable(wo));
        }
    }

    // A bulk post of hundreds of rows (written in blocks) stores every kind of value as single
    // posts store it: texts cut to the field's width, with quotes and umlauts, flags as 0/1,
    // numbers, empties; a row named twice keeps its last value.
    void grossesSammelSpeichernGleichtEinzelnem_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<bool>("doppelt");
        QTest::newRow("Text") << QStringLiteral("Name") << false;
        QTest::newRow("Kommazahl, Sortierfeld") << QStringLiteral("Wertung") << false;
        QTest::newRow("Ganzzahl") << QStringLiteral("Platz") << false;
        QTest::newRow("Wahrheit") << QStringLiteral("SZ_Druck1") << false;
        QTest::newRow("Zeile doppelt") << QStringLiteral("Platz") << true;
    }
    void grossesSammelSpeichernGleichtEinzelnem()
    {
        QFETCH(QString, feld);
        QFETCH(bool, doppelt);
        const QString ordner = Testumgebung::neuerOrdner(QStringLiteral("sammelgross"));
        const QString sammel = ordner + QStringLiteral("/s.tm4"), einzeln = ordner + QStringLiteral("/e.tm4");
        Testdaten::turnier(sammel, {}, 700);
        QVERIFY(QFile::copy(sammel, einzeln));
        // Every kind of value in turn, whatever the field's type: the cursor turns each into it.
        const auto wert = [](int i) -> QVariant {
            switch (i % 6) {
            case 0:
                return QVariant();
            case 1:
                return i;
            case 2:
                return i + 0.25;
            case 3:
                return QString(QStringLiteral("O'Brien \"Ärger\" %1 ").arg(i) + QString(120, QLatin1Char('x')));
            case 4:
                return true;
            default:
                return QStringLiteral("%1").arg(i * 7);
            }
        };
        QVector<int> zeilen;
        QVariantList werte;
        for (int i = 0; i < 680; ++i) {
            zeilen << (i * 3) % 700;
            werte << wert(i);
        }
        if (doppelt) {
            zeilen << zeilen.first();
            werte << 4711;
        }
        Datenbank db(sammel), vergleich(einzeln);
        QVERIFY(db.öffnen({}));
        QVERIFY(vergleich.öffnen({}));
        Cursor c(db, QStringLiteral("Schütze")), e(vergleich, QStringLiteral("Schütze"));
        c.setzeIndex(QStringLiteral("ByID"));
        e.setzeIndex(QStringLiteral("ByID"));
        c.öffnen();
        e.öffnen();
        {
            Transaktion tx(db);
            c.speichereFeld(feld, zeilen, werte);
            tx.bestätigen();
        }
        {
            Transaktion tx(vergleich);
            for (qsizetype i = 0; i < zeilen.size(); ++i) {
                QVERIFY(e.gehezu(zeilen[i] + 1));
                e.bearbeiten();
                e.setze(feld, werte[i]);
                e.speichern();
            }
            tx.bestätigen();
        }
        const QStringList erwartet = frisch(vergleich, e);
        QCOMPARE(inhalt(c), erwartet);
        QCOMPARE(frisch(db, c), erwartet);
    }

    // A refresh stays on the record it was on, also when that record moved.
    void bleibtAufDemDatensatz()
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("position")) + QStringLiteral("/t.tm4");
        Testdaten::turnier(pfad, {}, 10);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({}));
        Cursor c(db, QStringLiteral("Schütze"));
        c.setzeIndex(QStringLiteral("ByName"));
        c.öffnen();
        QVERIFY(c.gehezu(3));
        const qint64 id = c.rowid();
        c.bearbeiten();
        c.setze(QStringLiteral("Name"), QStringLiteral("Zuletzt"));
        c.speichern();
        c.aktualisieren();
        QCOMPARE(c.rowid(), id);
        QCOMPARE(c.nummer(), 10);
        QCOMPARE(c.text(QStringLiteral("Name")), QStringLiteral("Zuletzt"));
    }
};

VENDREL_TEST_MAIN(TestCursorAbgleich)
#include "tst_cursorabgleich.moc"
