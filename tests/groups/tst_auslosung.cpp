// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/datenbank.h"
#include "desk/mainfrm.h"
#include "groups/auslosung.h"
#include "groups/auslosungfrm.h"
#include "groups/gruppenverlauf.h"
#include "groups/tgruppenfrm.h"
#include "tests/groups/gruppentest.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <map>
#include <set>

namespace {
// Builds one archer for the draw with the generated name "S<id>". The group defaults to 0, which
// the tests use for an archer not yet placed.
Losteilnehmer schütze(int id, const QString& verein, const QString& bogen = QStringLiteral("Compound"), int gruppe = 0)
{
    Losteilnehmer t;
    t.id = id;
    t.name = QStringLiteral("S%1").arg(id);
    t.verein = verein;
    t.bogen = bogen;
    t.gruppe = gruppe;
    return t;
}

// vereine[i] archers of club i, bows cycling through `bögen`.
QVector<Losteilnehmer> feld(const QVector<int>& vereine, const QStringList& bögen = {QStringLiteral("Compound")})
{
    // IDs run on from 1 across all clubs. With vereine {4, 4} and two bows, IDs 1 to 8 alternate:
    // even IDs take bögen[0] and odd ones bögen[1], so each club of four gets two of each bow.
    QVector<Losteilnehmer> t;
    int id = 1;
    for (int v = 0; v < vereine.size(); ++v)
        for (int k = 0; k < vereine[v]; ++k, ++id)
            t << schütze(id, QStringLiteral("Verein %1").arg(QChar(u'A' + v)), bögen[id % bögen.size()]);
    return t;
}

// Puts every target on course 1 (zieleP1 equals zieleGes); the seed defaults to 1.
Losregeln regeln(int ziele, std::uint32_t seed = 1)
{
    Losregeln r;
    r.zieleGes = ziele;
    r.zieleP1 = ziele;
    r.seed = seed;
    return r;
}

// Opens a separate Datenbank on the file for each statement, so a test can change a row while a
// window has the same file open, as the history test does for archer 1.
void sql(const QString& pfad, const QString& anweisung, const QVariantList& werte = {})
{
    Datenbank db(pfad);
    db.öffnen({QStringLiteral("Schütze")});
    db.ausführen(anweisung, werte);
}

// Sixteen archers of four clubs without a group, present on day 1 (IDs 1..16); one of a
// fifth club who keeps group 3 (ID 17); one not present and without group (ID 18).
QString turnierZumAuslosen(const QString& name, int parcours)
{
    // Each test gets its own new folder, so tournaments built by different tests never share a
    // file.
    const QString pfad = Testumgebung::neuerOrdner(name) + QStringLiteral("/t.tm4");
    Testdaten::Turnier kopf;
    kopf.zieleP1 = 4;
    kopf.parcours = parcours;
    kopf.dauer = parcours;
    Testdaten::turnier(pfad, kopf, 0);
    // Class, bow and course 1 are fixed in the statement; only ID, name, club, AnwTage and the two
    // group columns vary per row.
    const QString einfügen = QStringLiteral("INSERT INTO \"Schütze\" (\"ID\", \"Name\", \"Verein\", \"Klasse\", \"Bogen\", \"AnwTage\", "
                                            "\"Gruppe\", \"GruppeTag1\", \"Parcours\") VALUES (?, ?, ?, 'Herren', 'Compound', ?, ?, ?, 1)");
    // Names are zero-padded ("Schütze 01" to "Schütze 16") and clubs are formed as (i - 1) / 4:
    // IDs 1 to 4 go to Verein 0, 5 to 8 to Verein 1, and so on. Both group columns stay null.
    for (int i = 1; i <= 16; ++i)
        sql(pfad, einfügen,
            {i, QStringLiteral("Schütze %1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Verein %1").arg((i - 1) / 4), 12, QVariant(),
             QVariant()});
    // Archer 17 has both Gruppe and GruppeTag1 set to 3, which the window tests expect to survive
    // every draw and undo.
    sql(pfad, einfügen, {17, QStringLiteral("Fest"), QStringLiteral("Verein 9"), 12, 3, 3});
    // Archer 18 has a null AnwTage and no group, so he never appears in the preview or the draw.
    sql(pfad, einfügen, {18, QStringLiteral("Abwesend"), QStringLiteral("Verein 0"), QVariant(), QVariant(), QVariant()});
    return pfad;
}

// Maps each group number to the indices of its archers, relying on e.gruppe running parallel to t.
// Because std::map keeps keys sorted, its size is the number of distinct groups used.
std::map<int, QVector<int>> gruppenVon(const QVector<Losteilnehmer>& t, const Losergebnis& e)
{
    std::map<int, QVector<int>> g;
    for (int i = 0; i < t.size(); ++i)
        g[e.gruppe[i]] << i;
    return g;
}

} // namespace

// Qt Test runs these private slots in declaration order. initTestCase runs once, before any of
// them.
class TestAuslosung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Registers the group window once so that the window tests can open it.
    void initTestCase() { Gruppentest::registriereGruppenfenster(); }

    // Fields whose best spread is known: the draw must reach it for every seed.
    void besteVerteilung_data()
    {
        // Each row gives the club sizes, the bows cycled by feld, the target count, the bow rule
        // and the optimum values the draw must reach.
        QTest::addColumn<QVector<int>>("vereine");
        QTest::addColumn<QStringList>("bögen");
        QTest::addColumn<int>("ziele");
        QTest::addColumn<bool>("bogenZusammen");
        QTest::addColumn<int>("paare");    // fewest same-club pairs possible
        QTest::addColumn<int>("gemischt"); // fewest groups mixing bow classes
        const QStringList eins{QStringLiteral("Compound")};
        const QStringList zwei{QStringLiteral("Compound"), QStringLiteral("Langbogen")};
        // 16 archers from four clubs on four targets means one archer of each club per target, so
        // the optimum is no pairs at all.
        QTest::newRow("4 clubs x 4 on 4 targets") << QVector<int>{4, 4, 4, 4} << eins << 4 << false << 0 << 0;
        QTest::newRow("same with bow rule on") << QVector<int>{4, 4, 4, 4} << eins << 4 << true << 0 << 0;
        // Six of one club on three targets: two of them share each group, no more.
        QTest::newRow("one big club") << QVector<int>{6, 3, 3} << eins << 3 << false << 3 << 0;
        // Two bow classes of eight on four targets: two pure groups each, and the four
        // clubs (two archers per bow class each) still spread.
        QTest::newRow("bows together, clubs spread") << QVector<int>{4, 4, 4, 4} << zwei << 4 << true << 0 << 0;
        // Nine archers on two targets form groups of 5 and 4. Each club of three must place two on
        // one target, which gives one pair per club and 3 in total.
        QTest::newRow("uneven: 9 on 2 targets") << QVector<int>{3, 3, 3} << eins << 2 << false << 3 << 0;
    }

    void besteVerteilung()
    {
        QFETCH(QVector<int>, vereine);
        QFETCH(QStringList, bögen);
        QFETCH(int, ziele);
        QFETCH(bool, bogenZusammen);
        QFETCH(int, paare);
        QFETCH(int, gemischt);
        const QVector<Losteilnehmer> t = feld(vereine, bögen);
        // Twenty seeds are tried so that reaching the optimum cannot depend on one lucky shuffle.
        // A failing seed is printed by QVERIFY2.
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            Losregeln r = regeln(ziele, seed);
            r.bogenZusammen = bogenZusammen;
            const Losergebnis e = lose(t, r);
            QVERIFY(e.ok);
            QCOMPARE(e.vereinsPaare, paare);
            QCOMPARE(e.gemischteGruppen, gemischt);
            const auto g = gruppenVon(t, e);
            QCOMPARE(int(g.size()), ziele); // every target used, sizes differ by one at most
            // Starts at 1000, above any group size these fields can produce, so the first group
            // sets the minimum.
            int kleinste = 1000, größte = 0;
            for (const auto& [nr, m] : g) {
                // Group numbers must lie within 1..ziele; numbering starts at 1, not 0.
                QVERIFY(nr >= 1 && nr <= ziele);
                kleinste = std::min(kleinste, int(m.size()));
                größte = std::max(größte, int(m.size()));
            }
            QVERIFY2(größte - kleinste <= 1, qPrintable(QString::number(seed)));
        }
    }

    void gleichmaessigUndGrenzen()
    {
        // 225 archers on 56 targets: 4 or 5 in every group.
        QVector<Losteilnehmer> t;
        // The archers are spread over 30 clubs by i % 30. Since 225 = 56 × 4 + 1, exactly one
        // group has five.
        for (int i = 1; i <= 225; ++i)
            t << schütze(i, QStringLiteral("Verein %1").arg(i % 30));
        Losergebnis e = lose(t, regeln(56));
        QVERIFY(e.ok);
        const auto g = gruppenVon(t, e);
        QCOMPARE(int(g.size()), 56);
        for (const auto& [nr, m] : g)
            QVERIFY(m.size() == 4 || m.size() == 5);

        // A wished size fills fewer targets, spread over the course.
        Losregeln r = regeln(28);
        r.jeGruppe = 5;
        // With jeGruppe 5, twenty archers need four targets. On 28 targets they are spaced 28 / 4
        // = 7 apart, which gives 1, 8, 15 and 22.
        const QVector<Losteilnehmer> zwanzig = t.mid(0, 20);
        e = lose(zwanzig, r);
        QVERIFY(e.ok);
        const auto vier = gruppenVon(zwanzig, e);
        std::set<int> genutzt;
        for (const auto& [nr, m] : vier) {
            genutzt.insert(nr);
            QCOMPARE(m.size(), 5);
        }
        QCOMPARE(genutzt, (std::set<int>{1, 8, 15, 22}));

        // Too many for the targets: a German reason, nothing drawn.
        r = regeln(4);
        r.höchstens = 6;
        // 25 archers against 4 × 6 = 24 places is one too many, so the draw must refuse and give
        // the German message word for word.
        e = lose(t.mid(0, 25), r);
        QVERIFY(!e.ok);
        QCOMPARE(e.fehler, QStringLiteral("25 Schützen passen nicht auf 4 Scheiben mit höchstens 6 Schützen je Gruppe."));
        // An empty field must also fail; only the presence of a reason is checked, not its
        // wording.
        e = lose({}, regeln(4));
        QVERIFY(!e.ok);
        QVERIFY(!e.fehler.isEmpty());
    }

    void zweiParcours()
    {
        // Targets 1 to 4 form course 1 and targets 5 to 8 form course 2.
        Losregeln r = regeln(8);
        r.zieleP1 = 4;
        r.zweiParcours = true;
        QVector<Losteilnehmer> t = feld({4, 4, 4, 4});
        // Two archers keep a group on course 2 and are drawn again; one is not drawn at all.
        t[0].gruppe = 6;
        t[5].gruppe = 7;
        t[9].gruppe = 2;
        t[9].auslosen = false;
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            r.seed = seed;
            const Losergebnis e = lose(t, r);
            QVERIFY(e.ok);
            QVERIFY(e.gruppe[0] >= 5 && e.gruppe[0] <= 8);
            QVERIFY(e.gruppe[5] >= 5 && e.gruppe[5] <= 8);
            QCOMPARE(e.gruppe[9], 2);
            int kurs1 = 0;
            for (int g : e.gruppe)
                kurs1 += g <= 4 ? 1 : 0;
            QCOMPARE(kurs1, 8); // both courses filled evenly
            QCOMPARE(e.vereinsPaare, 0);
        }

        // Two bow classes of eight, nobody placed yet: each class keeps to one course.
        const QVector<Losteilnehmer> bögen = feld({4, 4, 4, 4}, {QStringLiteral("Compound"), QStringLiteral("Langbogen")});
        // r still carries zweiParcours and seed 10, the values the loop above left in it. Even IDs
        // are Compound and odd ones Langbogen, eight of each.
        const Losergebnis e = lose(bögen, r);
        QVERIFY(e.ok);
        QCOMPARE(e.gemischteGruppen, 0);
        QCOMPARE(e.vereinsPaare, 0);
        // Collects the courses used by each bow; a set of size 1 means the whole bow class stayed
        // on one course.
        std::map<QString, std::set<int>> kurseJeBogen;
        for (int i = 0; i < bögen.size(); ++i)
            kurseJeBogen[bögen[i].bogen].insert(e.gruppe[i] <= 4 ? 1 : 2);
        QCOMPARE(kurseJeBogen[QStringLiteral("Compound")].size(), size_t(1));
        QCOMPARE(kurseJeBogen[QStringLiteral("Langbogen")].size(), size_t(1));
    }

    void gleicherSeedGleichesLos()
    {
        QVector<Losteilnehmer> t;
        // Sixty archers from nine clubs; every fourth one is Langbogen and the rest Blank, so both
        // the club rule and the bow rule have work to do.
        for (int i = 1; i <= 60; ++i)
            t << schütze(i, QStringLiteral("Verein %1").arg(i % 9), i % 4 == 0 ? QStringLiteral("Langbogen") : QStringLiteral("Blank"));
        const Losergebnis a = lose(t, regeln(14, 7));
        const Losergebnis b = lose(t, regeln(14, 7));
        QVERIFY(a.ok);
        QCOMPARE(a.gruppe, b.gruppe);
        bool andere = false;
        // The loop stops at the first seed among 8 to 11 whose result differs from seed 7's.
        for (std::uint32_t seed = 8; seed < 12 && !andere; ++seed)
            andere = lose(t, regeln(14, seed)).gruppe != a.gruppe;
        QVERIFY(andere);
    }

    void fensterUebernimmtUndNimmtZurueck_data()
    {
        QTest::addColumn<int>("parcours");
        QTest::newRow("one course") << 1;
        QTest::newRow("two courses") << 2;
    }

    void fensterUebernimmtUndNimmtZurueck()
    {
        QFETCH(int, parcours);
        const QString pfad = turnierZumAuslosen(QStringLiteral("fenster"), parcours);
        Gruppentest::Aufbau a(pfad);
        TGruppenFRM& f = *a.fenster;
        auto* rückgängig = f.findChild<QPushButton*>(QStringLiteral("BT_Rueckgaengig"));
        // Undo starts disabled because nothing has been done yet.
        QVERIFY(!rückgängig->isEnabled());

        QTest::mouseClick(f.findChild<QPushButton*>(QStringLiteral("BT_Auslosen")), Qt::LeftButton);
        auto* dialog = f.findChild<TAuslosungFRM*>();
        QVERIFY(dialog);
        // QTRY_VERIFY waits until the dialog is shown, rather than checking only once right after
        // the click.
        QTRY_VERIFY(dialog->isVisible());
        // The default draw of four clubs of four on four targets, all Compound, reaches the best
        // result, hence this wording.
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("LB_Qualitaet"))->text(),
                 QStringLiteral("Keine Gruppe mit zwei Schützen desselben Vereins, keine Gruppe mit mehreren Bogenklassen"));
        auto* vorschau = dialog->findChild<QTreeWidget*>(QStringLiteral("TV_Vorschau"));
        // Top-level preview items stand for groups and their children for archers, so counting
        // children counts names. Archer 18, who is absent, is not among them.
        int namen = 0;
        for (int i = 0; i < vorschau->topLevelItemCount(); ++i)
            namen += vorschau->topLevelItem(i)->childCount();
        QCOMPARE(namen, 17); // the drawn sixteen and the one who keeps his group
        if (parcours == 1)
            Testumgebung::bildschirmfotoMitDialog(*a.main, dialog, QStringLiteral("auslosung_vorschau"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BT_Uebernehmen")), Qt::LeftButton);
        // Waits until the dialog is no longer a child of the window after Übernehmen.
        QTRY_VERIFY(!f.findChild<TAuslosungFRM*>());

        // Stored as a drop stores, one record per changed archer, as a drop sends it.
        QCOMPARE(a.link.gesendet.size(), 16);
        std::set<int> gruppen;
        for (const TNetzwerkRecord& r : std::as_const(a.link.gesendet)) {
            QCOMPARE(r.Befehl, QStringLiteral("Anmeldung"));
            QCOMPARE(r.Parcours, 0);
            // The columns read back are Gruppe, GruppeTag1 and Parcours, in the order they appear
            // in the check for archer 17. The stored course follows from the group: above 4 means
            // course 2.
            const QVariantList z = Gruppentest::zeile(pfad, r.ID);
            QCOMPARE(z.value(0).toInt(), r.Gruppe);
            QCOMPARE(z.value(1).toInt(), r.Gruppe);
            QCOMPARE(z.value(2).toInt(), r.Gruppe > 4 ? 2 : 1);
            gruppen.insert(r.Gruppe);
        }
        QCOMPARE(*gruppen.begin() <= 4, true);
        // The highest group lies above target 4 only in the two-course row.
        QCOMPARE(*gruppen.rbegin() > 4, parcours == 2); // both courses filled
        QCOMPARE(Gruppentest::zeile(pfad, 17), (QVariantList{3, 3, 1}));
        QVERIFY(Gruppentest::zeile(pfad, 18).value(0).isNull());
        // Only archer 18 remains in the list of archers without a group.
        QCOMPARE(f.Liste()->count(), 1);
        QVERIFY(rückgängig->isEnabled());

        // "Rückgängig" puts the groups back and tells the station.
        a.link.gesendet.clear();
        QTest::mouseClick(rückgängig, Qt::LeftButton);
        QCOMPARE(a.link.gesendet.size(), 16);
        for (const TNetzwerkRecord& r : std::as_const(a.link.gesendet)) {
            QCOMPARE(r.Gruppe, 0);
            const QVariantList z = Gruppentest::zeile(pfad, r.ID);
            QVERIFY(z.value(0).isNull() && z.value(1).isNull());
            QCOMPARE(z.value(2).toInt(), 1);
        }
        // The sixteen go back to the list and join archer 18; archer 17 keeps his group.
        QCOMPARE(f.Liste()->count(), 17);
        QVERIFY(!rückgängig->isEnabled());
    }

    // Draw, one move, a move of two: Strg+Z walks back one step at a time and Strg+Umschalt+Z
    // forward again; each step is sent as a drop sends it; the tooltips name the steps.
    void verlaufSchrittFuerSchritt()
    {
        const QString pfad = turnierZumAuslosen(QStringLiteral("verlauf"), 1);
        Gruppentest::Aufbau a(pfad);
        TGruppenFRM& f = *a.fenster;
        auto* rückgängig = f.findChild<QPushButton*>(QStringLiteral("BT_Rueckgaengig"));
        auto* wiederholen = f.findChild<QPushButton*>(QStringLiteral("BT_Wiederholen"));
        QVERIFY(wiederholen);
        // Reads both tooltips together, because most steps change both of them.
        const auto tipps = [&] { return QStringList{rückgängig->toolTip(), wiederholen->toolTip()}; };
        QCOMPARE(tipps(), (QStringList{"Nichts rückgängig zu machen", "Nichts zu wiederholen"}));
        const auto gruppeVon = [&](int id) { return Gruppentest::zeile(pfad, id).value(0).toInt(); };
        // Drains the sent records into a map from ID to group and clears the link, so each check
        // sees only the last step. If an ID is sent twice, the later record wins.
        const auto gesendet = [&] {
            QMap<int, int> m;
            for (const TNetzwerkRecord& r : std::as_const(a.link.gesendet))
                m.insert(r.ID, r.Gruppe);
            a.link.gesendet.clear();
            return m;
        };

        QVector<Gruppenstand> los;
        // (i - 1) % 4 + 1 places 1, 5, 9 and 13 in group 1, 2, 6, 10 and 14 in group 2, and so on.
        for (int i = 1; i <= 16; ++i)
            los << gruppenstand(i, (i - 1) % 4 + 1, 4);
        // Takes the draw through the same path as the dialog's Übernehmen, so it becomes one undo
        // step.
        f.übernehmeAuslosung(los);
        QCOMPARE(gesendet().size(), 16);
        QCOMPARE(tipps(), (QStringList{"Rückgängig: Auslosung, 16 Schützen", "Nichts zu wiederholen"}));

        Gruppentest::wähle(f.box(1), QStringLiteral("Schütze 01"));
        // Archer 01 is moved from box 1 to box 2; the target is passed first and the source
        // second.
        f.ListeDragDrop(f.box(2), f.box(1));
        QCOMPARE(gesendet(), (QMap<int, int>{{1, 2}}));
        QCOMPARE(rückgängig->toolTip(), QStringLiteral("Rückgängig: Verschieben nach Gruppe 2, Schütze 01"));

        // Box 3 holds archers 3, 7, 11, 15 and Fest. Only 3 and Fest are selected and dropped onto
        // the list of archers without a group.
        f.box(3)->clearSelection();
        for (const char* n : {"Schütze 03", "Fest"})
            f.box(3)->findItems(QString::fromUtf8(n), Qt::MatchExactly).value(0)->setSelected(true);
        QCOMPARE(f.box(3)->selectedItems().size(), 2);
        f.ListeDragDrop(f.Liste(), f.box(3));
        QCOMPARE(gesendet(), (QMap<int, int>{{3, 0}, {17, 0}}));
        QCOMPARE(rückgängig->toolTip(), QStringLiteral("Rückgängig: Verschieben ohne Gruppe, 2 Schützen"));
        // The list now holds archer 18 plus the two that were just dropped.
        QCOMPARE(f.Liste()->count(), 3);

        // The main window must be active for the Ctrl+Z shortcut to arrive.
        a.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a.main.get()));
        f.Liste()->setFocus();
        QTest::keyClick(f.Liste(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(gesendet(), (QMap<int, int>{{3, 3}, {17, 3}}));
        // Undoing the move restores Fest's row exactly, GruppeTag1 included.
        QCOMPARE(Gruppentest::zeile(pfad, 17), (QVariantList{3, 3, 1}));
        QCOMPARE(tipps(),
                 (QStringList{"Rückgängig: Verschieben nach Gruppe 2, Schütze 01", "Wiederholen: Verschieben ohne Gruppe, 2 Schützen"}));
        // The status bar names the step that was just undone, while the tooltip already names the
        // next one.
        QCOMPARE(a.main->status(), QStringLiteral("Rückgängig: Verschieben ohne Gruppe, 2 Schützen"));
        QTest::keyClick(f.Liste(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(gesendet(), (QMap<int, int>{{1, 1}}));
        QCOMPARE(gruppeVon(1), 1);
        // The draw taken back too: everyone drawn is without a group again, "Fest" keeps his.
        rückgängig->click();
        // Undoing the draw sends all sixteen again and leaves the undo button disabled, because no
        // step is left.
        QCOMPARE(gesendet().size(), 16);
        QCOMPARE(f.Liste()->count(), 17);
        QVERIFY(!rückgängig->isEnabled());
        QCOMPARE(wiederholen->toolTip(), QStringLiteral("Wiederholen: Auslosung, 16 Schützen"));

        // Forward again, step by step, to the state after the move of one.
        QTest::keyClick(f.Liste(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(gesendet().size(), 16);
        // After the redo, archer 5 is back in group 1, since (5 - 1) % 4 + 1 = 1.
        QCOMPARE(gruppeVon(5), 1);
        wiederholen->click();
        QCOMPARE(gesendet(), (QMap<int, int>{{1, 2}}));
        QCOMPARE(gruppeVon(1), 2);
        QCOMPARE(wiederholen->toolTip(), QStringLiteral("Wiederholen: Verschieben ohne Gruppe, 2 Schützen"));

        // A change from the station since is not overwritten: archer 1 was moved there to
        // group 4, so taking back his move leaves him there and sends nothing.
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = 4, \"GruppeTag1\" = 4 WHERE \"ID\" = 1"));
        // Undo compares against the current file, so archer 1's new group 4 is left as it is.
        rückgängig->click();
        QVERIFY(gesendet().isEmpty());
        QCOMPARE(gruppeVon(1), 4);

        // A new step drops the steps taken back.
        Gruppentest::wähle(f.box(2), QStringLiteral("Schütze 02"));
        // After this step the redo button is disabled even though one step had been undone.
        f.ListeDragDrop(f.box(3), f.box(2));
        QCOMPARE(tipps(), (QStringList{"Rückgängig: Verschieben nach Gruppe 3, Schütze 02", "Nichts zu wiederholen"}));
        QVERIFY(!wiederholen->isEnabled());

        // At 1366 x 768 the status texts of this window stand whole in the status bar.
        a.main->resize(1366, 768);
        // Lets the resize lay out the status bar before its width is measured.
        QApplication::processEvents();
        auto* status = a.main->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
        // The text must match main's status and fit in the label without being cut.
        const auto passt = [&] {
            return status->text() == a.main->status() &&
                   status->fontMetrics().horizontalAdvance(status->text()) <= status->contentsRect().width();
        };
        los.clear();
        for (int i = 1; i <= 16; ++i)
            los << gruppenstand(i, i % 4 + 1, 4);
        f.übernehmeAuslosung(los);
        rückgängig->click();
        QCOMPARE(a.main->status(), QStringLiteral("Rückgängig: Auslosung, 15 Schützen")); // archer 2 was in group 3 already
        QVERIFY2(passt(), qPrintable(status->text()));
        Gruppentest::wähle(f.box(2), QStringLiteral("Schütze 06"));
        f.box(2)->setFocus();
        // Typing digits on a selected archer shows a hint to move him to that group with Enter.
        QTest::keyClicks(f.box(2), QStringLiteral("12"));
        QCOMPARE(a.main->status(), QStringLiteral("Nach Gruppe 12 mit Eingabetaste"));
        QVERIFY2(passt(), qPrintable(status->text()));
        Testumgebung::bildschirmfoto(a.main.get(), QStringLiteral("gruppen-verlauf"));
    }

    void nurGeaenderteWerdenGeschrieben()
    {
        const QString pfad = turnierZumAuslosen(QStringLiteral("geaendert"), 1);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.öffnen();
        QVector<Gruppenstand> vorher;
        // 17 keeps group 3; 1 and 2 get groups.
        const auto records = schreibeGruppen(s, {gruppenstand(17, 3, 4), gruppenstand(1, 2, 4), gruppenstand(2, 4, 4)}, &vorher);
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[0].ID, 1);
        QCOMPARE(records[0].Gruppe, 2);
        QCOMPARE(records[1].Gruppe, 4);
        QCOMPARE(vorher.size(), 2);
        QVERIFY(vorher[0].gruppe.isNull());
        // Writing vorher back is the undo. Archer 1's group is null again.
        QCOMPARE(schreibeGruppen(s, vorher).size(), 2);
        QVERIFY(Gruppentest::zeile(pfad, 1).value(0).isNull());

        // Nobody left without a group: the dialog says so and stores nothing.
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = 1 WHERE \"ID\" <= 16"));
        s.aktualisieren();
        TAuslosungFRM dialog(leseLoszeilen(s), GruppenKopf{4, 4, 1, {}, {}}, 1);
        QVERIFY(!dialog.ergebnis().ok);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("LB_Info"))->text(), QStringLiteral("Es gibt keine Schützen zum Auslosen."));
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("BT_Uebernehmen"))->isEnabled());
        // With nothing to draw, the dialog offers no assignment to take over.
        QVERIFY(dialog.zuteilung().isEmpty());
        // All present archers: drawn again, the same way for the same seed.
        dialog.findChild<QRadioButton*>(QStringLiteral("RB_Alle"))->setChecked(true);
        QVERIFY(dialog.ergebnis().ok);
        const auto erste = dialog.ergebnis().gruppe;
        dialog.NeuAuslosenClick();
        // Drawing anew moves the seed from 1 to 2, and lose() then draws with it.
        QCOMPARE(dialog.seed(), 2u);
        dialog.lose();
        const auto zweite = dialog.ergebnis().gruppe;
        // A new dialog on the same rows starts again at seed 1 and must repeat the first result.
        TAuslosungFRM nochmal(leseLoszeilen(s), GruppenKopf{4, 4, 1, {}, {}}, 1);
        nochmal.findChild<QRadioButton*>(QStringLiteral("RB_Alle"))->setChecked(true);
        QCOMPARE(nochmal.ergebnis().gruppe, erste);
        QVERIFY(zweite.size() == erste.size());
    }

    void qualitaetsText()
    {
        Losergebnis e;
        e.vereinsGruppen = 2;
        e.gemischteGruppen = 1;
        Losregeln r;
        r.bogenZusammen = false;
        // With the bow rule off, the one mixed group is not mentioned at all.
        QCOMPARE(::qualitätsText(e, r), QStringLiteral("2 Gruppen mit zwei Schützen desselben Vereins"));
        r.bogenZusammen = true;
        e.vereinsGruppen = 0;
        // With the bow rule on, both parts appear, joined by a comma. Zero reads as "Keine Gruppe"
        // and one takes the singular "1 Gruppe".
        QCOMPARE(::qualitätsText(e, r),
                 QStringLiteral("Keine Gruppe mit zwei Schützen desselben Vereins, 1 Gruppe mit mehreren Bogenklassen"));
    }
};

// The moc output is included here because the class declaring Q_OBJECT is defined in this source
// file.
VENDREL_TEST_MAIN(TestAuslosung)
#include "tst_auslosung.moc"
