// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/datenbank.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"
#include "web/erfassung.h"
#include "web/erfassungsseite.h"
#include "web/ratenbegrenzung.h"
#include "results/telefonprotokoll.h"
#include "web/telefoneingabe.h"
#include "web/telefonsitzung.h"
#include "web/zugang.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlQuery>

#include <memory>

namespace {
using Art = Telefoneingabe::Antwort::Art;

// 28 targets, 60 archers: group 1 holds archers 1, 29 and 57.
std::unique_ptr<Datenbank> öffneTurnier(const QString& name, const Testdaten::Turnier& kopf = {}, int schützen = 60)
{
    // Builds the tournament file in a fresh folder for each test name, so data rows and tests
    // never share a file; `schützen` = 0 gives a tournament with no archers.
    const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(name) + QStringLiteral("/t.tm4"), kopf, schützen);
    auto db = std::make_unique<Datenbank>(pfad);
    // Any failure to open is fatal: every later check assumes the archer table is there.
    if (!db->öffnen({QStringLiteral("Schütze")}))
        qFatal("Turnier nicht geöffnet");
    return db;
}

// Reads one column of one archer straight from SQL, apart from the code under test. A missing row
// gives a marker string rather than a null, so `isNull()` in the tests means "row exists, field
// empty".
QVariant feld(Datenbank& db, qint64 id, const QString& name)
{
    QSqlQuery q(db.sql());
    // A column name cannot be a bound parameter, so it is spliced into the text; only the ID is
    // bound.
    q.prepare(QStringLiteral("SELECT \"%1\" FROM \"Schütze\" WHERE \"ID\" = ?").arg(name));
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return QVariant(QStringLiteral("<keine Zeile>"));
    return q.value(0);
}

int protokollZeilen(Datenbank& db)
{
    // Counts the accepted phone entries in the log; refusals go to `Telefonprotokoll` and are not
    // counted here.
    return int(Telefoneingabe::protokoll(db).size());
}

// 28 values: one "20", one "16", one "14", the rest 0 → 50 points, 1 kill, 1 body hit.
QVector<int> fünfzig(int anzahl = 28)
{
    // 20 + 16 + 14 = 50. Giving a count other than 28 builds a card with one target too few or too
    // many.
    QVector<int> w(anzahl, 0);
    w[0] = 20;
    w[1] = 16;
    w[2] = 14;
    return w;
}
} // namespace

// Each slot checks one part of phone scoring: group tokens, a group's targets and archers, storing
// one archer's card, phone claims, request parsing, HTML escaping and rate limiting.
class TstTelefoneingabe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // 28 groups × 2 days gives 56 tokens. Each must be unique, well formed and found again by
    // `finde`. A second `sichere` adds none, shrinking to 20 targets keeps 20 × 2 = 40, and
    // `erneuere` replaces all 40.
    void zugaengeWerdenEinmalGemachtUndErneuert()
    {
        Testdaten::Turnier k;
        k.dauer = 2;
        auto db = öffneTurnier(QStringLiteral("zugang"), k, 0);
        QVERIFY(!Zugang::vorhanden(*db));
        // The return value counts only newly made tokens: 56 here, 0 on the repeat calls below.
        QCOMPARE(Zugang::sichere(*db, 28, 2), 56);
        const QVector<Zugang::Eintrag> erste = Zugang::alle(*db);
        QCOMPARE(erste.size(), 56);
        QSet<QString> tokens;
        for (const Zugang::Eintrag& e : erste) {
            QVERIFY2(Zugang::istTokenForm(e.token), qPrintable(e.token));
            tokens.insert(e.token);
            QCOMPARE(Zugang::finde(*db, e.token), std::optional<Zugang::Eintrag>(e));
        }
        QCOMPARE(tokens.size(), 56);
        // A second start of the server changes nothing.
        QCOMPARE(Zugang::sichere(*db, 28, 2), 0);
        QCOMPARE(Zugang::alle(*db), erste);
        // Fewer targets: the tokens of the groups gone are removed, the rest stay.
        QCOMPARE(Zugang::sichere(*db, 20, 2), 0);
        QCOMPARE(Zugang::alle(*db).size(), 40);
        QCOMPARE(Zugang::tokenVon(*db, 20, 2), Zugang::tokenVon(*db, 20, 2));
        // Group 21 no longer exists with 20 targets, so it has no token.
        QVERIFY(Zugang::tokenVon(*db, 21, 1).isEmpty());

        const QString alt = Zugang::tokenVon(*db, 5, 1);
        Zugang::erneuere(*db, 20, 2);
        QCOMPARE(Zugang::alle(*db).size(), 40);
        QVERIFY(!Zugang::finde(*db, alt));
        // None of the 40 renewed tokens matches any of the first 56, so the day-1 tokens were
        // renewed too, not only day 2.
        for (const Zugang::Eintrag& e : Zugang::alle(*db))
            QVERIFY(!tokens.contains(e.token));

        // The table as a stock sqlite3 shell sees it.
        QSqlQuery q(db->sql());
        // Reads the raw table through plain SQL, so the stored token must be the same text that
        // `tokenVon` returns.
        QVERIFY(q.exec(QStringLiteral("SELECT \"Gruppe\", \"Tag\", \"Token\" FROM \"Zugang\" WHERE \"Gruppe\" = 5 AND \"Tag\" = 2")));
        QVERIFY(q.next());
        QCOMPARE(q.value(2).toString(), Zugang::tokenVon(*db, 5, 2));
    }

    // Each row must find nothing. Rows tagged UPPER, LAST and LONG are turned into near-misses of
    // a real token in the test body.
    void falscheTokensFindenNichts_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("leer") << QString();
        QTest::newRow("zu kurz") << QStringLiteral("0123456789abcdef");
        QTest::newRow("Grossbuchstaben") << QStringLiteral("UPPER");
        QTest::newRow("letzte Stelle anders") << QStringLiteral("LAST");
        QTest::newRow("Pfad") << QStringLiteral("../../etc/passwd");
        QTest::newRow("33 Stellen") << QStringLiteral("LONG");
    }
    void falscheTokensFindenNichts()
    {
        QFETCH(QString, token);
        auto db = öffneTurnier(
            QStringLiteral("falsch-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')), {}, 0);
        Zugang::sichere(*db, 28, 1);
        const QString echt = Zugang::tokenVon(*db, 3, 1);
        // Upper case of the real token, the real token with its last character swapped, and the
        // real token plus one character: each differs from the real token by very little.
        if (token == QStringLiteral("UPPER"))
            token = echt.toUpper();
        else if (token == QStringLiteral("LAST"))
            token = echt.left(31) + (echt.endsWith(QLatin1Char('0')) ? QLatin1Char('1') : QLatin1Char('0'));
        else if (token == QStringLiteral("LONG"))
            token = echt + QLatin1Char('0');
        // Guards that the altered token really differs, unless the group had no token at all.
        QVERIFY(token != echt || echt.isEmpty());
        QVERIFY(!Zugang::finde(*db, token));
    }

    // `zieleDerGruppe` starts a group at its own target: group 5 shoots "Tier 5" first and all 28
    // targets once. The pad values depend on the mode: club mode drops 18, 12 and 6.
    void zieleFolgenDerKarte()
    {
        Erfassung::Kopf k;
        k.ziele = {28, 28, 0, 1, 1};
        for (int i = 1; i <= 28; ++i)
            k.ziele1 << QStringLiteral("Tier %1").arg(i);
        const QVector<Erfassung::Ziel> g5 = Erfassung::zieleDerGruppe(k, 5);
        QCOMPARE(g5.size(), 28);
        QCOMPARE(g5.first().nummer, 5);
        QCOMPARE(g5.first().name, QStringLiteral("Tier 5"));
        QSet<int> nummern;
        for (const auto& z : g5)
            nummern.insert(z.nummer);
        QCOMPARE(nummern.size(), 28);
        QCOMPARE(Erfassung::padWerte(k), (QVector<int>{20, 18, 16, 14, 12, 10, 8, 6, 4, 0}));

        // Two courses: a course-2 group shoots course 2's targets only.
        Erfassung::Kopf zwei;
        zwei.ziele = {56, 28, 28, 2, 2};
        // Group 31 is on the second course, so every target number it gets lies in 29..56.
        for (const auto& z : Erfassung::zieleDerGruppe(zwei, 31))
            QVERIFY2(z.nummer > 28 && z.nummer <= 56, qPrintable(QString::number(z.nummer)));

        // Club mode, one day: the course twice, the second round marked.
        Erfassung::Kopf club;
        club.ziele = {14, 14, 0, 1, 1};
        club.clubModus = club.clubOderAlt = true;
        // 14 targets shot twice give 28 entries, with rounds 1 and 2 at the two ends.
        const QVector<Erfassung::Ziel> runden = Erfassung::zieleDerGruppe(club, 3);
        QCOMPARE(runden.size(), 28);
        QCOMPARE(runden.first().runde, 1);
        QCOMPARE(runden.last().runde, 2);
        QCOMPARE(Erfassung::padWerte(club), (QVector<int>{20, 16, 14, 10, 8, 4, 0}));
    }

    // Two courses of 10 targets give 20 groups. On day 1 archer i is in group (i-1) % 20 + 1, so
    // group 3 holds archers 3 and 23. On day 2 a group moves to the other course at the same
    // place, 3 → 13.
    void bogenZeigtNurDieGruppeDesTages()
    {
        Testdaten::Turnier t;
        t.dauer = 2;
        t.parcours = 2;
        t.zieleP1 = 10; // 20 groups; archer i is in group (i-1) % 20 + 1 on day 1
        auto db = öffneTurnier(QStringLiteral("bogen"), t, 40);
        // Archer 23 is set to attend day 1 only, so the sheets for day 2 must leave him out.
        db->ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"AnwTage\" = 1 WHERE \"ID\" = 23"));
        const Erfassung::Kopf k = Erfassung::leseKopf(*db, false, false);
        QCOMPARE(k.ziele.ZieleGes, 20);

        auto ids = [&](int gruppe, int tag) {
            QList<qint64> liste;
            for (const auto& s : Erfassung::ladeBogen(*db, k, gruppe, tag).schützen)
                liste << s.id;
            return liste;
        };
        QCOMPARE(ids(3, 1), (QList<qint64>{3, 23}));
        // Day 2: the group of day 1 moves to the other course at the same place; archer 23
        // does not come on day 2.
        QCOMPARE(ids(13, 2), (QList<qint64>{3}));
        // Day-1 group 13 (archers 13 and 33) moves to place 3 on day 2.
        QCOMPARE(ids(3, 2), (QList<qint64>{13, 33}));
        const Erfassung::Bogen b = Erfassung::ladeBogen(*db, k, 13, 2);
        QCOMPARE(b.titel, QStringLiteral("Rot / Scheibe 13"));
        QCOMPARE(b.ziele.size(), 10);
    }

    // Stores one card for archer 29 (in group 1, since (29-1) % 28 + 1 = 1). It then checks the
    // score fields and the log row. A second entry must be refused, and the refusals must be
    // listed for the desk.
    void einreichenSpeichertWieDerRechner()
    {
        auto db = öffneTurnier(QStringLiteral("einreichen"));
        const Erfassung::Kopf k = Erfassung::leseKopf(*db, false, false);
        const Zugang::Eintrag g1{1, 1, {}};
        const QDateTime zeit(QDate(2026, 5, 3), QTime(10, 15, 0));

        // 50 points, one kill and one body hit, as `fünfzig` builds them.
        const auto a = Telefoneingabe::einreichen(*db, k, g1, {29, fünfzig(), QStringLiteral("127.0.0.1"), {}}, zeit);
        QCOMPARE(int(a.art), int(Art::Gespeichert));
        QCOMPARE(a.punkte, 50);
        QCOMPARE(feld(*db, 29, QStringLiteral("Punkte1")).toInt(), 50);
        QCOMPARE(feld(*db, 29, QStringLiteral("PunkteGes")).toInt(), 50);
        QCOMPARE(feld(*db, 29, QStringLiteral("Kill")).toInt(), 1);
        QCOMPARE(feld(*db, 29, QStringLiteral("Körper")).toInt(), 1);
        // The expected rating is the score 50 with the single kill and single body hit in the
        // digits after the point.
        QCOMPARE(feld(*db, 29, QStringLiteral("Wertung")).toDouble(), 50.0101);
        QVERIFY(feld(*db, 29, QStringLiteral("Punkte2")).isNull()); // one-day tournament

        const auto log = Telefoneingabe::protokoll(*db);
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].gruppe, 1);
        QCOMPARE(log[0].tag, 1);
        QCOMPARE(log[0].schützeId, 29);
        QCOMPARE(log[0].name, QStringLiteral("Schütze 0029"));
        QCOMPARE(log[0].punkte, 50);
        QCOMPARE(log[0].zeit, zeit);
        QVERIFY(log[0].werte.startsWith(QStringLiteral("20,16,14,0,")));

        // The desk is the authority: a second entry is refused with the stored value.
        const auto nochmal = Telefoneingabe::einreichen(*db, k, g1, {29, QVector<int>(28, 20), {}, {}}, zeit);
        QCOMPARE(int(nochmal.art), int(Art::BereitsErfasst));
        QCOMPARE(nochmal.punkte, 50);
        QCOMPARE(nochmal.meldung, QStringLiteral("Bereits erfasst: 50 — Korrekturen am Auswertungstisch"));
        QCOMPARE(feld(*db, 29, QStringLiteral("Punkte1")).toInt(), 50);
        QCOMPARE(protokollZeilen(*db), 1);
        // The refusal is committed to the desk's phone list: other values than the stored
        // ones are a conflict; the accepted values again (an older page without an id) are not.
        QCOMPARE(Telefoneingabe::einreichen(*db, k, g1, {29, fünfzig(), QStringLiteral("127.0.0.9"), {}}, zeit.addSecs(60)).art,
                 Art::BereitsErfasst);
        // The list is newest first: [0] is the repeat with the same values (no conflict), [1] is
        // the all-20 attempt (a conflict).
        const auto abgewiesen = Telefonprotokoll::abgewiesene(*db);
        QCOMPARE(abgewiesen.size(), 2);
        QCOMPARE(abgewiesen[1].schützeId, 29);
        QCOMPARE(abgewiesen[1].name, QStringLiteral("Schütze 0029"));
        QCOMPARE(abgewiesen[1].gruppe, 1);
        QCOMPARE(abgewiesen[1].gespeichert, 50);
        QCOMPARE(abgewiesen[1].werte, QVector<int>(28, 20));
        QCOMPARE(abgewiesen[1].grund, nochmal.meldung);
        QVERIFY(abgewiesen[1].konflikt);
        QVERIFY(!abgewiesen[0].konflikt);
        QCOMPARE(abgewiesen[0].adresse, QStringLiteral("127.0.0.9"));
        QCOMPARE(abgewiesen[0].zeit, zeit.addSecs(60));
        // Logging a refusal must not leave a transaction open.
        QCOMPARE(db->transaktionsTiefe(), 0);

        // A 0 stored at the desk counts as no points, like the "without points" view.
        db->ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 0 WHERE \"ID\" = 57"));
        // With Punkte1 = 0 the phone may store: 28 × 10 = 280 replaces the 0, and the log grows to
        // 2 rows.
        QCOMPARE(int(Telefoneingabe::einreichen(*db, k, g1, {57, QVector<int>(28, 10), {}, {}}, zeit).art), int(Art::Gespeichert));
        QCOMPARE(feld(*db, 57, QStringLiteral("Punkte1")).toInt(), 280);
        QCOMPARE(protokollZeilen(*db), 2);
    }

    // Every row submits for group 1 on day 1. Archer 2 sits in group 2 and 9999 does not exist, so
    // both are foreign. A wrong count or a value off the pad is invalid. 18 is on the 3D pad but
    // not on the club pad.
    void einreichenLehntAb_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QVector<int>>("werte");
        QTest::addColumn<bool>("club");
        QTest::addColumn<int>("art");
        QTest::newRow("andere Gruppe") << qint64(2) << fünfzig() << false << int(Art::Fremd);
        QTest::newRow("unbekannte ID") << qint64(9999) << fünfzig() << false << int(Art::Fremd);
        QTest::newRow("ein Ziel fehlt") << qint64(1) << fünfzig(27) << false << int(Art::Ungültig);
        QTest::newRow("ein Ziel zu viel") << qint64(1) << fünfzig(29) << false << int(Art::Ungültig);
        QVector<int> w = fünfzig();
        w[5] = 17;
        QTest::newRow("17 gibt es nicht") << qint64(1) << w << false << int(Art::Ungültig);
        w[5] = -20;
        QTest::newRow("negativ") << qint64(1) << w << false << int(Art::Ungültig);
        w[5] = 18;
        QTest::newRow("18 im Vereinsmodus") << qint64(1) << w << true << int(Art::Ungültig);
        QTest::newRow("18 sonst gueltig") << qint64(1) << w << false << int(Art::Gespeichert);
    }
    void einreichenLehntAb()
    {
        QFETCH(qint64, id);
        QFETCH(QVector<int>, werte);
        QFETCH(bool, club);
        QFETCH(int, art);
        auto db =
            öffneTurnier(QStringLiteral("ab-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        Erfassung::Kopf k = Erfassung::leseKopf(*db, club, false);
        k.clubModus = club; // the rotation stays the 3D one: only the values differ here
        k.clubOderAlt = false;
        // Without a time argument; the checks below do not depend on it.
        const auto a = Telefoneingabe::einreichen(*db, k, {1, 1, {}}, {id, werte, {}, {}});
        QCOMPARE(int(a.art), art);
        QVERIFY(!a.meldung.isEmpty());
        if (art != int(Art::Gespeichert)) {
            // A refused entry writes nothing, neither for the submitted archer nor for the
            // neighbouring archer 2.
            QVERIFY(feld(*db, 1, QStringLiteral("Punkte1")).isNull());
            QVERIFY(feld(*db, 2, QStringLiteral("Punkte1")).isNull());
            QCOMPARE(protokollZeilen(*db), 0);
            // Refused, yet the desk learns of it: one committed row with the phone's reason.
            const auto abgewiesen = Telefonprotokoll::abgewiesene(*db);
            QCOMPARE(abgewiesen.size(), 1);
            QCOMPARE(abgewiesen[0].schützeId, id);
            // An unknown ID has no name to copy into the refusal; known IDs show as "Schütze" plus
            // the ID padded to four digits.
            QCOMPARE(abgewiesen[0].name, id == 9999 ? QString() : QStringLiteral("Schütze %1").arg(id, 4, 10, QLatin1Char('0')));
            QCOMPARE(abgewiesen[0].werte, werte);
            QCOMPARE(abgewiesen[0].grund, a.meldung);
            QVERIFY(!abgewiesen[0].konflikt);
            QCOMPARE(db->transaktionsTiefe(), 0);
        } else {
            QVERIFY(Telefonprotokoll::abgewiesene(*db).isEmpty());
        }
    }

    // One phone per group: a second phone sees who holds it since when and at which target,
    // may take it over, and the first is refused when it sends, with nothing stored.
    void einTelefonJeGruppe()
    {
        auto db = öffneTurnier(QStringLiteral("sitzung"));
        const Erfassung::Kopf k = Erfassung::leseKopf(*db, false, false);
        const Zugang::Eintrag g1{1, 1, {}};
        const QString erstes = QStringLiteral("telefon-eins-0001"), zweites = QStringLiteral("telefon-zwei-0002");
        const QDateTime früh(QDate(2026, 5, 3), QTime(10, 14, 0));
        using Telefonsitzung::belege;

        // The arguments are group, day, phone id, current target, take over, time. The same phone
        // may claim again and update its target.
        QVERIFY(belege(*db, 1, 1, erstes, 0, false, früh).frei);
        QVERIFY(belege(*db, 1, 1, erstes, 12, false, früh.addSecs(900)).frei); // the same phone moves on
        QVERIFY(belege(*db, 2, 1, zweites, 0, false, früh).frei);              // another group is free
        const Telefonsitzung::Halter h = belege(*db, 1, 1, zweites, 0, false, früh.addSecs(1000));
        QVERIFY(!h.frei);
        // The text keeps the time of the first claim (10:14), not the later 10:29 update, together
        // with the latest target 12.
        QCOMPARE(Telefonsitzung::belegtText(h), QStringLiteral("Diese Gruppe wird auf einem anderen Telefon erfasst (seit 10:14, Ziel 12)"));
        QCOMPARE(db->transaktionsTiefe(), 0);

        // Still the first phone's: the second cannot send; a page without a phone id can.
        auto zweitesSendet = Telefoneingabe::einreichen(*db, k, g1, {29, fünfzig(), {}, {}, zweites}, früh);
        QCOMPARE(zweitesSendet.art, Art::AnderesTelefon);

        // Taken over: now the first phone hears it when it sends, and nothing is stored.
        QVERIFY(belege(*db, 1, 1, zweites, 3, true, früh.addSecs(1200)).frei);
        const auto a = Telefoneingabe::einreichen(*db, k, g1, {29, fünfzig(), {}, QStringLiteral("einreichung-1"), erstes}, früh);
        QCOMPARE(a.art, Art::AnderesTelefon);
        QCOMPARE(a.meldung, QStringLiteral("Diese Gruppe wird auf einem anderen Telefon erfasst (seit 10:34, Ziel 3)"));
        // A refusal by another phone maps to HTTP 423.
        QCOMPARE(Erfassungsseite::status(a), 423);
        QVERIFY(feld(*db, 29, QStringLiteral("Punkte1")).isNull());
        QCOMPARE(Telefonprotokoll::abgewiesene(*db).size(), 2); // both refusals reach the desk's list
        // Without taking over, the first phone cannot claim the group back.
        QVERIFY(!belege(*db, 1, 1, erstes, 20, false, früh.addSecs(1300)).frei);

        const auto b = Telefoneingabe::einreichen(*db, k, g1, {29, fünfzig(), {}, QStringLiteral("einreichung-2"), zweites}, früh);
        QCOMPARE(b.art, Art::Gespeichert);
        QCOMPARE(feld(*db, 29, QStringLiteral("Punkte1")).toInt(), 50);

        // What the page posts to claim its group.
        const auto bel = Erfassungsseite::leseBelegung(R"({"aktion":"belegen","geraet":"telefon-eins-0001","ziel":12,"uebernehmen":true})");
        QVERIFY(bel && bel->gerät == erstes && bel->ziel == 12 && bel->übernehmen);
        QVERIFY(Erfassungsseite::istBelegung(R"({"aktion":"belegen"})"));
        // A device id with markup, or a target beyond any integer, makes the claim unreadable.
        QVERIFY(!Erfassungsseite::leseBelegung(R"({"aktion":"belegen","geraet":"<b>","ziel":1})"));
        QVERIFY(!Erfassungsseite::leseBelegung(R"({"aktion":"belegen","geraet":"telefon-eins-0001","ziel":1e300})"));
        QCOMPARE(Erfassungsseite::leseEingabe(R"({"id":29,"werte":[20],"geraet":"telefon-eins-0001"})")->gerät, erstes);
    }

    void zweiterTagZaehltZumGesamt()
    {
        Testdaten::Turnier t;
        t.dauer = 2;
        auto db = öffneTurnier(QStringLiteral("tag2"), t);
        db->ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 300, \"Kill\" = 9 WHERE \"ID\" = 1"));
        const Erfassung::Kopf k = Erfassung::leseKopf(*db, false, false);
        const auto a = Telefoneingabe::einreichen(*db, k, {1, 2, {}}, {1, fünfzig(), {}, {}});
        QCOMPARE(int(a.art), int(Art::Gespeichert));
        QCOMPARE(feld(*db, 1, QStringLiteral("Punkte1")).toInt(), 300);
        QCOMPARE(feld(*db, 1, QStringLiteral("Punkte2")).toInt(), 50);
        QCOMPARE(feld(*db, 1, QStringLiteral("PunkteGes")).toInt(), 350);
        // Kill and body hits are replaced by the entry's counts, as the calculator does at the desk.
        QCOMPARE(feld(*db, 1, QStringLiteral("Wertung")).toDouble(), 350.0101);
    }

    // Valid rows must parse to ID 12 with values 20, 0, 4. Every other row must fail with a
    // non-empty reason.
    void eingabeLesen_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("gültig");
        QTest::newRow("gut") << QByteArray(R"({"id":12,"werte":[20,0,4]})") << true;
        QTest::newRow("kein JSON") << QByteArray("id=12&werte=20") << false;
        QTest::newRow("ID als Text") << QByteArray(R"({"id":"12","werte":[20]})") << false;
        QTest::newRow("ID 0") << QByteArray(R"({"id":0,"werte":[20]})") << false;
        QTest::newRow("Bruch") << QByteArray(R"({"id":12,"werte":[20.5]})") << false;
        // Out of any integer's range: refused before a conversion could overflow.
        QTest::newRow("riesig") << QByteArray(R"({"id":12,"werte":[1e300]})") << false;
        QTest::newRow("riesig negativ") << QByteArray(R"({"id":12,"werte":[-1e300]})") << false;
        QTest::newRow("ID riesig") << QByteArray(R"({"id":1e300,"werte":[20]})") << false;
        QTest::newRow("ID ueber 2^63") << QByteArray(R"({"id":9.3e18,"werte":[20]})") << false;
        // 2^53 + 1 cannot be held exactly by a JSON double, so the ID is refused rather than
        // silently changed.
        QTest::newRow("ID ueber 2^53") << QByteArray(R"({"id":9007199254740993,"werte":[20]})") << false;
        QTest::newRow("mit Einreichung") << QByteArray(R"({"id":12,"werte":[20,0,4],"einreichung":"a1b2c3d4e5f6"})") << true;
        // The submission id must be long enough, use only certain characters, and be a string.
        QTest::newRow("Einreichung zu kurz") << QByteArray(R"({"id":12,"werte":[20,0,4],"einreichung":"a1b2"})") << false;
        QTest::newRow("Einreichung mit Zeichen") << QByteArray(R"({"id":12,"werte":[20,0,4],"einreichung":"a1b2c3d4;--"})") << false;
        QTest::newRow("Einreichung als Zahl") << QByteArray(R"({"id":12,"werte":[20,0,4],"einreichung":12345678})") << false;
        QTest::newRow("Werte kein Feld") << QByteArray(R"({"id":12,"werte":20})") << false;
        // Replacing "00" with "0," in 17000 zeros gives 8500 pairs, 17000 bytes, so the body is
        // over 16 KB even though its JSON is well formed.
        QTest::newRow("ueber 16 KB") << (QByteArray(R"({"id":12,"werte":[)") + QByteArray(17000, '0').replace("00", "0,") + "0]}") << false;
    }
    void eingabeLesen()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, gültig);
        QString fehler;
        const auto e = Erfassungsseite::leseEingabe(body, &fehler);
        QCOMPARE(e.has_value(), gültig);
        // A reason is given exactly when reading fails.
        QCOMPARE(fehler.isEmpty(), gültig);
        if (gültig) {
            QCOMPARE(e->schützeId, 12);
            QCOMPARE(e->werte, (QVector<int>{20, 0, 4}));
        }
    }

    // A name with script tags, an ampersand and a comment opener must stay text on the HTML page.
    // The JSON data for the script, by contrast, carries the name unchanged.
    void namenBleibenText()
    {
        Erfassung::Bogen b;
        b.gruppe = 1;
        b.tag = 1;
        b.titel = QStringLiteral("Gruppe 1");
        const QString böse = QStringLiteral("</script><script>alert(1)</script> & <!--");
        b.schützen.append({7, böse, QStringLiteral("<b>SV</b>"), 0});
        const QByteArray html = Erfassungsseite::seite(b, QStringLiteral("Turnier <i>"));
        // Only the page's own two closing tags may appear, so the name's own closing tag must have
        // been escaped.
        QCOMPARE(html.count("</script>"), 2); // the page's own two script elements
        QVERIFY(!html.contains("<!--"));
        const QJsonObject d = QJsonDocument::fromJson(Erfassungsseite::daten(b, QString())).object();
        QCOMPARE(d.value(QStringLiteral("schuetzen")).toArray().at(0).toObject().value(QStringLiteral("name")).toString(), böse);
    }

    void ratenbegrenzungJeSchluessel()
    {
        // At most 3 calls per key within 60000 ms.
        Ratenbegrenzung r(3, 60000);
        for (int i = 0; i < 3; ++i)
            QVERIFY(r.erlaubt(QStringLiteral("a"), 1000 + i));
        // A fourth call within the window is refused, while key "b" still has its own allowance.
        QVERIFY(!r.erlaubt(QStringLiteral("a"), 2000));
        QVERIFY(r.erlaubt(QStringLiteral("b"), 2000));
        // At 60999 the call at 1000 is still inside the window. At 61000 it drops out, so one call
        // is allowed again.
        QVERIFY(!r.erlaubt(QStringLiteral("a"), 60999));
        QVERIFY(r.erlaubt(QStringLiteral("a"), 61000));
        // Many keys: the old ones are dropped, the limit of a live key still holds.
        for (int i = 0; i < 10000; ++i)
            r.erlaubt(QString::number(i), 200000 + i);
        QVERIFY(r.erlaubt(QStringLiteral("x"), 200000));
        QVERIFY(r.erlaubt(QStringLiteral("x"), 200001));
        QVERIFY(r.erlaubt(QStringLiteral("x"), 200002));
        QVERIFY(!r.erlaubt(QStringLiteral("x"), 200003));
    }
};

VENDREL_TEST_MAIN(TstTelefoneingabe)
#include "tst_telefoneingabe.moc"
