// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/datenbank.h"
#include "desk/mainfrm.h"
#include "groups/tgruppenfrm.h"
#include "tests/groups/gruppentest.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>

namespace {
using Gruppentest::einträge;
using Gruppentest::wähle;

// Two courses of ten targets, 30 archers; archer n starts in group n (round robin).
QString zweiParcours(const QString& name)
{
    // Each test calls this with its own folder name, so the tournament file it builds belongs to
    // that test alone.
    const QString pfad = Testumgebung::neuerOrdner(name) + QStringLiteral("/t.tm4");
    Testdaten::Turnier kopf;
    kopf.dauer = 2;
    kopf.parcours = 2;
    kopf.zieleP1 = 10;
    return Testdaten::turnier(pfad, kopf, 30);
}

void tippe(QListWidget* liste, const QString& ziffern)
{
    liste->setFocus();
    QTest::keyClicks(liste, ziffern);
    QTest::keyClick(liste, Qt::Key_Return);
}
} // namespace

class TestGruppenauswahl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every slot, so that each Gruppentest::Aufbau can open the group window.
    void initTestCase() { Gruppentest::registriereGruppenfenster(); }

    // The keyboard's move ends in the same row and the same record as a drop.
    void tastaturWieAblage_data()
    {
        // Each row gives the digits typed, the object name of the list expected to receive the
        // archer, and the group expected in the file. "0" goes to the list named Liste.
        QTest::addColumn<QString>("ziffern");
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<int>("gruppe");
        QTest::newRow("course 1") << "7"
                                  << "G7" << 7;
        QTest::newRow("course 2") << "14"
                                  << "G14" << 14;
        QTest::newRow("0: without group") << "0"
                                          << "Liste" << 0;
    }

    void tastaturWieAblage()
    {
        QFETCH(QString, ziffern);
        QFETCH(QString, ziel);
        QFETCH(int, gruppe);
        const QString pfad = zweiParcours(QStringLiteral("tastatur"));
        Gruppentest::Aufbau a(pfad);
        TGruppenFRM& f = *a.fenster;
        // The setFocus calls and the closing hasFocus check only behave as in use once the main
        // window is active.
        QVERIFY(QTest::qWaitForWindowActive(a.main.get()));

        // By drop: archer 4.
        QVERIFY(wähle(f.box(4), QStringLiteral("Schütze 0004")));
        // The target list comes first and the source list second. Archer 4 moves from board 4 to
        // the list named by ziel.
        f.ListeDragDrop(f.findChild<QListWidget*>(ziel), f.box(4));
        // By keyboard: archer 3, typed digits and Enter.
        QVERIFY(wähle(f.box(3), QStringLiteral("Schütze 0003")));
        tippe(f.box(3), ziffern);

        // Archers 3 and 4 start in groups 3 and 4. Equal rows afterwards show that both moves
        // stored the same values.
        QCOMPARE(Gruppentest::zeile(pfad, 3), Gruppentest::zeile(pfad, 4));
        // The third field is the course, derived from the group. For example, "14" gives 14 > 10,
        // which is course 2, and "7" gives course 1.
        QCOMPARE(Gruppentest::zeile(pfad, 3).value(2).toInt(), gruppe > 10 ? 2 : 1);
        // For row "0" the stored value may be empty; toInt turns that into 0 as well.
        QCOMPARE(Gruppentest::zeile(pfad, 3).value(1).toInt(), gruppe);
        // Each move sends one record. The drop happened first, so it is at index 0 and the
        // keyboard move is at index 1.
        QCOMPARE(a.link.gesendet.size(), 2);
        const TNetzwerkRecord& drop = a.link.gesendet[0];
        const TNetzwerkRecord& taste = a.link.gesendet[1];
        QCOMPARE(taste.ID, 3);
        QCOMPARE(taste.Name, QStringLiteral("Schütze 0003"));
        QCOMPARE(taste.Befehl, drop.Befehl);
        QCOMPARE(taste.Gruppe, gruppe);
        QCOMPARE(drop.Gruppe, gruppe);
        QCOMPARE(taste.Parcours, drop.Parcours);
        QCOMPARE(taste.ZieleP1, drop.ZieleP1);
        QCOMPARE(taste.ZieleGes, drop.ZieleGes);
        // The keyboard move also updates the target list on screen, not only the file.
        QVERIFY(einträge(f.findChild<QListWidget*>(ziel)).contains(QStringLiteral("Schütze 0003")));
        // Work goes on in the same list.
        QVERIFY(f.box(3)->hasFocus());
    }

    void tastaturOhneZielAendertNichts()
    {
        const QString pfad = zweiParcours(QStringLiteral("ohneziel"));
        Gruppentest::Aufbau a(pfad);
        TGruppenFRM& f = *a.fenster;
        QVERIFY(QTest::qWaitForWindowActive(a.main.get()));
        QVERIFY(wähle(f.box(5), QStringLiteral("Schütze 0005")));
        tippe(f.box(5), QStringLiteral("21")); // there are 20 groups
        // Archer 5 still sits in its starting group 5.
        QCOMPARE(Gruppentest::zeile(pfad, 5).value(0).toInt(), 5);
        QVERIFY(a.link.gesendet.isEmpty());
        // The check on size() ensures the loop below runs at least once, so an empty status bar
        // cannot let the test pass.
        QVERIFY(a.main->statusBar()->findChildren<QLabel*>().size() > 0);
        bool gemeldet = false;
        for (const QLabel* l : a.main->statusBar()->findChildren<QLabel*>())
            gemeldet |= l->text() == QStringLiteral("Die Gruppe 21 gibt es nicht.");
        QVERIFY(gemeldet);
        // Escape drops typed digits: Enter alone then does nothing.
        f.box(5)->setFocus();
        QTest::keyClicks(f.box(5), QStringLiteral("3"));
        // The digits are held in the list until Enter or Escape.
        QCOMPARE(static_cast<GruppenListe*>(f.box(5))->zielEingabe(), QStringLiteral("3"));
        QTest::keyClick(f.box(5), Qt::Key_Escape);
        QTest::keyClick(f.box(5), Qt::Key_Return);
        QCOMPARE(Gruppentest::zeile(pfad, 5).value(0).toInt(), 5);
    }

    void mehrereAufEinmal()
    {
        const QString pfad = zweiParcours(QStringLiteral("mehrere"));
        Gruppentest::Aufbau a(pfad);
        TGruppenFRM& f = *a.fenster;
        // Group 1 holds archers 1 and 21; both go to group 5 in one drop.
        for (const char* n : {"Schütze 0001", "Schütze 0021"})
            f.box(1)->findItems(QString::fromUtf8(n), Qt::MatchExactly).first()->setSelected(true);
        f.ListeDragDrop(f.box(5), f.box(1));
        // Both rows read group 5, GruppeTag1 5 and course 1.
        QCOMPARE(Gruppentest::zeile(pfad, 1), (QVariantList{5, 5, 1}));
        QCOMPARE(Gruppentest::zeile(pfad, 21), (QVariantList{5, 5, 1}));
        // Archer 11 starts in group 11, not on board 1. It must not move along with the others.
        QCOMPARE(Gruppentest::zeile(pfad, 11).value(0).toInt(), 11);
        // One record per moved archer, in the order 1 then 21.
        QCOMPARE(a.link.gesendet.size(), 2);
        QCOMPARE(a.link.gesendet[0].ID, 1);
        QCOMPARE(a.link.gesendet[1].ID, 21);
        QCOMPARE(f.box(1)->count(), 0);

        // Ctrl+A selects the whole board; the keyboard moves them all off course 1.
        QVERIFY(QTest::qWaitForWindowActive(a.main.get()));
        f.box(5)->setFocus();
        f.box(5)->setCurrentRow(0);
        QTest::keyClick(f.box(5), Qt::Key_A, Qt::ControlModifier);
        // Board 5 now holds four archers: 5 and 25 from the start, plus 1 and 21 from the drop.
        QCOMPARE(f.box(5)->selectedItems().size(), 4);
        tippe(f.box(5), QStringLiteral("0"));
        QCOMPARE(f.box(5)->count(), 0);
        // Every one of the 30 archers had a group, so the list without group holds exactly the
        // four moved here.
        QCOMPARE(f.Liste()->count(), 4);
        // Two records from the drop plus four from this keyboard move.
        QCOMPARE(a.link.gesendet.size(), 6);
    }

    void angabenUndSortierung()
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("sortierung")) + QStringLiteral("/t.tm4");
        // An empty header and no archers. The three rows below are the whole table, and none of
        // them has a group.
        Testdaten::turnier(pfad, {}, 0);
        {
            // The block ends db's lifetime before the window opens the same file.
            Datenbank db(pfad);
            db.öffnen({QStringLiteral("Schütze")});
            for (const QStringList& z :
                 {QStringList{"Zorn, Uli", "SV Ahorn", "Herren", "Blank"}, QStringList{"Abel, Eva", "BSC Zell", "Damen", "Compound"},
                  QStringList{"Mai, Jo", "Öko Schützen", "Jugend", "Langbogen"}})
                db.ausführen(QStringLiteral("INSERT INTO \"Schütze\" (\"Name\", \"Verein\", \"Klasse\", \"Bogen\") VALUES (?, ?, ?, ?)"),
                             {z[0], z[1], z[2], z[3]});
        }
        Gruppentest::Aufbau a(pfad);
        TGruppenFRM& f = *a.fenster;
        const QStringList eingabe{QStringLiteral("Zorn, Uli"), QStringLiteral("Abel, Eva"), QStringLiteral("Mai, Jo")};
        QCOMPARE(einträge(f.Liste()), eingabe); // table order stays the default
        // The tooltip joins Verein, Klasse and Bogen with line breaks.
        QCOMPARE(f.Liste()->item(0)->toolTip(), QStringLiteral("Verein: SV Ahorn\nKlasse: Herren\nBogen: Blank"));
        f.Sortierung()->setCurrentText(QStringLiteral("Verein"));
        // Sorted by Verein: "BSC Zell", "Öko Schützen", "SV Ahorn". Ö ranks with O, between B and
        // S.
        QCOMPARE(einträge(f.Liste()), (QStringList{QStringLiteral("Abel, Eva"), QStringLiteral("Mai, Jo"), QStringLiteral("Zorn, Uli")}));
        f.Sortierung()->setCurrentText(QStringLiteral("Klasse"));
        // Sorted by Klasse: Damen, Herren, Jugend.
        QCOMPARE(einträge(f.Liste()), (QStringList{QStringLiteral("Abel, Eva"), QStringLiteral("Zorn, Uli"), QStringLiteral("Mai, Jo")}));
        f.Sortierung()->setCurrentText(QStringLiteral("Eingabe"));
        // "Eingabe" restores table order.
        QCOMPARE(einträge(f.Liste()), eingabe);
        // A board's names carry the same tooltip.
        QVERIFY(wähle(f.Liste(), QStringLiteral("Mai, Jo")));
        f.ListeDragDrop(f.box(2), f.Liste());
        QCOMPARE(f.box(2)->item(0)->toolTip(), QStringLiteral("Verein: Öko Schützen\nKlasse: Jugend\nBogen: Langbogen"));
    }
};

VENDREL_TEST_MAIN(TestGruppenauswahl)
#include "tst_gruppenauswahl.moc"
