// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/datenbank.h"
#include "desk/mainfrm.h"
#include "groups/gruppenregeln.h"
#include "groups/tgruppenfrm.h"
#include "tests/groups/gruppentest.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStatusBar>

#include <memory>

namespace {
using Gruppentest::einträge;
using Gruppentest::wähle;
// Holds the raw QVariants, so an empty column can be told apart from 0.
struct Zeile
{
    QVariant gruppe, tag1, parcours;
};

// Reads Gruppe, GruppeTag1 and Parcours of the first row with this name in rowid order. If no row
// matches, all three are null QVariants.
Zeile zeileVon(const QString& pfad, const QString& name)
{
    Datenbank db(pfad);
    db.öffnen({QStringLiteral("Schütze")});
    QSqlQuery q(db.sql());
    q.prepare(QStringLiteral("SELECT \"Gruppe\", \"GruppeTag1\", \"Parcours\" FROM \"Schütze\" WHERE \"Name\" = ? ORDER BY rowid"));
    q.addBindValue(name);
    q.exec();
    if (!q.next())
        return {};
    return {q.value(0), q.value(1), q.value(2)};
}

// Each call opens its own Datenbank and runs one statement against the Schütze table.
void sql(const QString& pfad, const QString& anweisung, const QVariantList& werte = {})
{
    Datenbank db(pfad);
    db.öffnen({QStringLiteral("Schütze")});
    db.ausführen(anweisung, werte);
}

using Aufbau = Gruppentest::Aufbau;
} // namespace

class TestGruppenfenster : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Gruppentest::registriereGruppenfenster(); }

    void ungueltigeGruppenWerdenGeleertUndGelistet()
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("ungueltig")) + QStringLiteral("/t.tm4");
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 10;
        // One course of ten targets with 40 archers. Round robin puts archers n, n+10, n+20 and
        // n+30 on board n.
        Testdaten::turnier(pfad, kopf, 40);
        // Three archers without a valid group: 0, empty, and beyond the ten targets.
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = 0, \"GruppeTag1\" = 0 WHERE \"Name\" = 'Schütze 0005'"));
        // Gruppe is empty while GruppeTag1 holds 3; the archer is still listed without a group.
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = NULL, \"GruppeTag1\" = 3 WHERE \"Name\" = 'Schütze 0002'"));
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = 11, \"GruppeTag1\" = 11 WHERE \"Name\" = 'Schütze 0031'"));

        Aufbau a(pfad);
        QVERIFY(a.fenster);
        QVERIFY(a.fenster->isVisible());
        QVERIFY(a.fenster->ScrollBox1()->isVisible());
        // Table order, not sorted.
        QCOMPARE(einträge(a.fenster->Liste()),
                 (QStringList{QStringLiteral("Schütze 0002"), QStringLiteral("Schütze 0005"), QStringLiteral("Schütze 0031")}));
        // The label shows the archers without a group over the total: 3 of 40.
        QCOMPARE(a.fenster->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Ohne Gruppe (3 / 40)"));
        for (const char* n : {"Schütze 0002", "Schütze 0005", "Schütze 0031"}) {
            const Zeile z = zeileVon(pfad, QString::fromUtf8(n));
            // Opening the window also writes the cleared values back to the file, in both columns.
            QVERIFY2(z.gruppe.isNull() && z.tag1.isNull(), n);
        }
        // Board 1 holds archers 1, 11, 21 (round robin), sorted; 31 was taken out.
        QCOMPARE(einträge(a.fenster->box(1)),
                 (QStringList{QStringLiteral("Schütze 0001"), QStringLiteral("Schütze 0011"), QStringLiteral("Schütze 0021")}));
        // Board 5 lost archer 5, who was set to group 0, and keeps 15, 25 and 35.
        QCOMPARE(einträge(a.fenster->box(5)),
                 (QStringList{QStringLiteral("Schütze 0015"), QStringLiteral("Schütze 0025"), QStringLiteral("Schütze 0035")}));
        // With ten targets no board 11 is created.
        QCOMPARE(a.fenster->box(11), nullptr);
        QCOMPARE(a.main->findChild<QLabel*>(QStringLiteral("TopPanel"))->text(), QStringLiteral("Kolventa"));
        // Showing the window starts looking for a station.
        QVERIFY(a.link.timerLäuft());
    }

    void boardsSortGermanAndNamesKeepQuotes()
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("sortierung")) + QStringLiteral("/t.tm4");
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 4;
        // Four boards and an empty table. The four inserts below all go to board 2 on course 1.
        Testdaten::turnier(pfad, kopf, 0);
        const QStringList namen = {QStringLiteral("Zander, Uwe"), QStringLiteral("Öhler, Eva"), QStringLiteral("Adler, Jan"),
                                   QStringLiteral("Hans \"Hansi\" O'Brien")};
        for (const QString& n : namen)
            sql(pfad, QStringLiteral("INSERT INTO \"Schütze\" (\"Name\", \"Gruppe\", \"GruppeTag1\", \"Parcours\") VALUES (?, 2, 2, 1)"),
                {n});
        Aufbau a(pfad);
        // German order puts Ö with O, so Öhler falls between Hans and Zander. The quotes in a name
        // do not disturb the order.
        QCOMPARE(einträge(a.fenster->box(2)), (QStringList{QStringLiteral("Adler, Jan"), QStringLiteral("Hans \"Hansi\" O'Brien"),
                                                           QStringLiteral("Öhler, Eva"), QStringLiteral("Zander, Uwe")}));

        // A name with quotes is matched as text.
        QVERIFY(wähle(a.fenster->box(2), QStringLiteral("Hans \"Hansi\" O'Brien")));
        a.fenster->ListeDragDrop(a.fenster->box(3), a.fenster->box(2));
        // The quoted name reached the file through the drop, and the row now holds group 3.
        QCOMPARE(zeileVon(pfad, QStringLiteral("Hans \"Hansi\" O'Brien")).gruppe.toInt(), 3);
        QCOMPARE(einträge(a.fenster->box(3)), QStringList{QStringLiteral("Hans \"Hansi\" O'Brien")});
    }

    void drop_data()
    {
        QTest::addColumn<QString>("ziel");
        QTest::addColumn<bool>("verbunden");
        QTest::addColumn<QVariant>("gruppe");
        QTest::addColumn<QVariant>("tag1");
        QTest::addColumn<int>("parcours");
        // The last column gives the group expected in the sent record.
        QTest::addColumn<int>("gesendeteGruppe"); // -1: nothing sent
        // A board on course 1: group 4 is stored in both columns, on course 1, and 4 is sent.
        QTest::newRow("course 1 board") << "G4" << true << QVariant(4) << QVariant(4) << 1 << 4;
        // Board 11 lies on course 2, so the stored course becomes 2.
        QTest::newRow("course 2 board") << "G11" << true << QVariant(11) << QVariant(11) << 2 << 11;
        // The rebuild after the drop stores the 0 of GruppeTag1 as empty, like every row
        // without a group.
        QTest::newRow("without group") << "Liste" << true << QVariant() << QVariant() << 1 << 0;
        // With the link down the file changes, but nothing is sent.
        QTest::newRow("link down: stored only") << "G12" << false << QVariant(12) << QVariant(12) << 2 << -1;
    }

    void drop()
    {
        QFETCH(QString, ziel);
        QFETCH(bool, verbunden);
        QFETCH(QVariant, gruppe);
        QFETCH(QVariant, tag1);
        QFETCH(int, parcours);
        QFETCH(int, gesendeteGruppe);

        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("drop")) + QStringLiteral("/t.tm4");
        Testdaten::Turnier kopf;
        kopf.dauer = 2;
        kopf.parcours = 2;
        kopf.zieleP1 = 10;
        Testdaten::turnier(pfad, kopf, 30); // archer 3 starts in group 3
        Aufbau a(pfad);
        // Sets the link's connected flag, which decides whether the window sends a record after
        // storing.
        a.link.m_verbunden = verbunden;
        const QString name = QStringLiteral("Schütze 0003");
        QVERIFY(wähle(a.fenster->box(3), name));
        QListWidget* zielListe = a.fenster->findChild<QListWidget*>(ziel);
        QVERIFY(zielListe);
        a.fenster->ListeDragDrop(zielListe, a.fenster->box(3));

        const Zeile z = zeileVon(pfad, name);
        // Null-ness is compared first because toInt turns an empty value into 0, which would hide
        // the difference between empty and 0.
        QCOMPARE(z.gruppe.isNull(), gruppe.isNull());
        if (!gruppe.isNull())
            QCOMPARE(z.gruppe.toInt(), gruppe.toInt());
        QCOMPARE(z.tag1.isNull(), tag1.isNull());
        QCOMPARE(z.tag1.toInt(), tag1.toInt());
        QCOMPARE(z.parcours.toInt(), parcours);
        QVERIFY(einträge(zielListe).contains(name));
        QVERIFY(!einträge(a.fenster->box(3)).contains(name));

        if (gesendeteGruppe < 0) {
            QVERIFY(a.link.gesendet.isEmpty());
        } else {
            QCOMPARE(a.link.gesendet.size(), 1);
            const TNetzwerkRecord& r = a.link.gesendet.first();
            QCOMPARE(r.Befehl, QStringLiteral("Anmeldung"));
            QCOMPARE(r.Name, name);
            QCOMPARE(r.ID, 3);
            QCOMPARE(r.Gruppe, gesendeteGruppe);
            // A record sent for a single move carries zeros in Parcours, ZieleP1 and ZieleGes.
            QCOMPARE(r.Parcours, 0);
            QCOMPARE(r.ZieleP1, 0);
            QCOMPARE(r.ZieleGes, 0);
        }
    }

    void dropsThatDoNothing()
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("nichts")) + QStringLiteral("/t.tm4");
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 6;
        // Six targets and twelve archers: board n holds archers n and n+6, so board 2 has 2 and 8,
        // and board 4 has 4 and 10.
        Testdaten::turnier(pfad, kopf, 12);
        // Two rows with one name: the first in table order is the one moved.
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Name\" = 'Doppelt' WHERE \"ID\" IN (2, 9)"));
        Aufbau a(pfad);
        TGruppenFRM& f = *a.fenster;

        QVERIFY(wähle(f.box(2), QStringLiteral("Schütze 0008")));
        f.ListeDragDrop(f.box(2), f.box(2)); // onto itself
        QLabel fremd;
        // The source is a QLabel, not a list.
        f.ListeDragDrop(f.box(4), &fremd); // not a list
        f.box(5)->setCurrentItem(nullptr);
        f.box(5)->clearSelection();
        f.ListeDragDrop(f.box(4), f.box(5)); // nothing selected
        QCOMPARE(zeileVon(pfad, QStringLiteral("Schütze 0008")).gruppe.toInt(), 2);
        // Board 4 still holds only its two starting archers, so none of the three drops added
        // anyone.
        QCOMPARE(einträge(f.box(4)).size(), 2);
        QVERIFY(a.link.gesendet.isEmpty());
        // Drag-over refuses a list onto itself and accepts a different list.
        QVERIFY(!f.ListeDragOver(f.box(2), f.box(2)));
        QVERIFY(f.ListeDragOver(f.box(1), f.box(2)));

        // The row behind a name was deleted meanwhile: nothing stored, nothing sent, lists rebuilt.
        QVERIFY(wähle(f.box(1), QStringLiteral("Schütze 0001")));
        // The row is deleted behind the window's back, after the name was selected.
        sql(pfad, QStringLiteral("DELETE FROM \"Schütze\" WHERE \"ID\" = 1"));
        f.ListeDragDrop(f.box(6), f.box(1));
        QVERIFY(a.link.gesendet.isEmpty());
        // After the rebuild the name is on neither board, because its row no longer exists.
        QVERIFY(!einträge(f.box(1)).contains(QStringLiteral("Schütze 0001")));
        QVERIFY(!einträge(f.box(6)).contains(QStringLiteral("Schütze 0001")));

        QVERIFY(wähle(f.box(2), QStringLiteral("Doppelt")));
        // Both rows named Doppelt match the name. The first by rowid, ID 2, is the one moved.
        f.ListeDragDrop(f.box(5), f.box(2));
        Datenbank db(pfad);
        db.öffnen({QStringLiteral("Schütze")});
        QSqlQuery q(db.sql());
        q.exec(QStringLiteral("SELECT \"ID\", \"Gruppe\" FROM \"Schütze\" WHERE \"Name\" = 'Doppelt' ORDER BY rowid"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toInt(), 5);
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toInt(), 3); // the second keeps its group
    }

    void tafelkopf_data()
    {
        QTest::addColumn<int>("parcours");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("aqua");
        // Captions of empty boards are not bold, as the rows below show.
        QTest::addColumn<int>("schrift"); // 0 black, 1 yellow, 2 red
        QTest::addColumn<bool>("fett");
        // With one course a caption shows neither a course name nor a count.
        QTest::newRow("one course, no count") << 1 << 3 << 4 << "Scheibe 3" << false << 0 << true;
        QTest::newRow("one course, empty") << 1 << 3 << 0 << "Scheibe 3" << false << 0 << false;
        // With two courses a course-1 caption starts with the first name passed and adds the count
        // in brackets, but only when the count is above 0.
        QTest::newRow("course 1 counted") << 2 << 10 << 5 << "Gelb Scheibe 10 (5)" << false << 0 << true;
        QTest::newRow("course 1 empty") << 2 << 4 << 0 << "Gelb Scheibe 4" << false << 0 << false;
        // Six archers give a yellow caption and seven a red one.
        QTest::newRow("six are yellow") << 2 << 2 << 6 << "Gelb Scheibe 2 (6)" << false << 1 << true;
        QTest::newRow("seven are red") << 2 << 2 << 7 << "Gelb Scheibe 2 (7)" << false << 2 << true;
        // Board 11 is past the first ten, so it takes the second name, an aqua ground and no
        // count. With seven archers it still gets the red font.
        QTest::newRow("course 2 never counts") << 2 << 11 << 7 << "Rot Scheibe 11" << true << 2 << true;
    }

    void tafelkopf()
    {
        QFETCH(int, parcours);
        QFETCH(int, n);
        QFETCH(int, anzahl);
        QFETCH(QString, text);
        QFETCH(bool, aqua);
        QFETCH(int, schrift);
        QFETCH(bool, fett);
        // The first value is 20 with two courses and 10 with one, and the second is always 10.
        // Board numbers above 10 therefore fall on the second course.
        GruppenKopf k{parcours == 2 ? 20 : 10, 10, parcours, QStringLiteral("Gelb"), QStringLiteral("Rot")};
        // The qualifier reaches the free function; an unqualified name inside the class would find
        // this slot, which is also called tafelkopf.
        const Tafelkopf t = ::tafelkopf(n, anzahl, k);
        QCOMPARE(t.text, text);
        QCOMPARE(t.grund == Tafelgrund::Aqua, aqua);
        QCOMPARE(int(t.schrift), schrift);
        QCOMPARE(t.fett, fett);
    }

    void captionsAndColoursOnTheWindow()
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("farben")) + QStringLiteral("/t.tm4");
        Testdaten::Turnier kopf;
        kopf.dauer = 2;
        kopf.parcours = 2;
        kopf.zieleP1 = 10;
        Testdaten::turnier(pfad, kopf, 0);
        // Board 1 receives seven archers, board 2 receives six, and board 11 on course 2 receives
        // one.
        for (int i = 1; i <= 7; ++i)
            sql(pfad, QStringLiteral("INSERT INTO \"Schütze\" (\"Name\", \"Gruppe\", \"GruppeTag1\", \"Parcours\") VALUES (?, ?, ?, 1)"),
                {QStringLiteral("Sieben %1").arg(i), 1, 1});
        for (int i = 1; i <= 6; ++i)
            sql(pfad, QStringLiteral("INSERT INTO \"Schütze\" (\"Name\", \"Gruppe\", \"GruppeTag1\", \"Parcours\") VALUES (?, ?, ?, 1)"),
                {QStringLiteral("Sechs %1").arg(i), 2, 2});
        sql(pfad,
            QStringLiteral("INSERT INTO \"Schütze\" (\"Name\", \"Gruppe\", \"GruppeTag1\", \"Parcours\") VALUES ('Allein', 11, 11, 2)"));
        Aufbau a(pfad);
        TGruppenFRM& f = *a.fenster;
        const auto farbeAn = [](QLabel* l) {
            l->ensurePolished();
            // Samples a pixel inside the rendered label to read the background it actually paints.
            return l->grab().toImage().pixelColor(2, 2);
        };
        QCOMPARE(f.kopf(1)->text(), QStringLiteral("Gelb Scheibe 1 (7)"));
        QCOMPARE(f.kopf(1)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(f.kopf(2)->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        QCOMPARE(farbeAn(f.kopf(2)), QColor(166, 202, 240));
        QCOMPARE(f.kopf(11)->text(), QStringLiteral("Rot Scheibe 11"));
        QCOMPARE(farbeAn(f.kopf(11)), QColor(0, 255, 255));
        QVERIFY(f.kopf(11)->font().bold());
        QCOMPARE(f.kopf(20)->text(), QStringLiteral("Rot Scheibe 20"));
        // A screen reader finds each board by its caption.
        for (int n : {1, 11, 20})
            QCOMPARE(QAccessible::queryAccessibleInterface(f.box(n))->text(QAccessible::Name), f.kopf(n)->text());

        // Board 11 empties: black, regular, no count.
        QVERIFY(wähle(f.box(11), QStringLiteral("Allein")));
        f.ListeDragDrop(f.Liste(), f.box(11));
        QCOMPARE(f.kopf(11)->text(), QStringLiteral("Rot Scheibe 11"));
        QVERIFY(!f.kopf(11)->font().bold());
        QCOMPARE(f.kopf(11)->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        // Fourteen archers in all (7 + 6 + 1), and only Allein is without a group now.
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Ohne Gruppe (1 / 14)"));

        // Board 1 from seven to six: red turns yellow.
        QVERIFY(wähle(f.box(1), QStringLiteral("Sieben 1")));
        f.ListeDragDrop(f.box(3), f.box(1));
        QCOMPARE(f.kopf(1)->text(), QStringLiteral("Gelb Scheibe 1 (6)"));
        QCOMPARE(f.kopf(1)->palette().color(QPalette::WindowText), QColor(255, 255, 0));
        // Board 3 was empty and now shows a count of 1.
        QCOMPARE(f.kopf(3)->text(), QStringLiteral("Gelb Scheibe 3 (1)"));

        // Lets pending layout and paint events run before the screenshot.
        QApplication::processEvents();
        Testumgebung::bildschirmfoto(a.main.get(), QStringLiteral("gruppenfenster_zwei_parcours"));
    }

    void layoutFocusAndWheel()
    {
        // At width 893, five boards fit in a row. Columns are 173 px apart from x = 4, rows start
        // at y = 24 and y = 198. Index 5, the sixth board, opens the second row.
        QCOMPARE(Tafel::proZeile(893), 5);
        QCOMPARE(Tafel::position(5, 893), QPoint(4, 198));
        QCOMPARE(Tafel::position(4, 893), QPoint(4 * 173 + 4, 24));
        // A width too small for one board yields 0 per row, and every board then goes into the
        // first row.
        QCOMPARE(Tafel::proZeile(199), 0);
        QCOMPARE(Tafel::position(9, 199), QPoint(9 * 173 + 4, 24)); // all in one row

        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("layout")) + QStringLiteral("/t.tm4");
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 40;
        Testdaten::turnier(pfad, kopf, 0);
        Aufbau a(pfad);
        TGruppenFRM& f = *a.fenster;
        f.ScrollBox1()->setFixedWidth(893);
        QApplication::processEvents();
        // Board 6 has index 5, so it takes the place computed above.
        QCOMPARE(f.box(6)->pos(), QPoint(4, 198));
        // The caption sits 20 px above its board.
        QCOMPARE(f.kopf(6)->pos(), QPoint(4, 178));
        // Board 5 has index 4: 4 × 173 + 4 = 696 on the first row.
        QCOMPARE(f.box(5)->pos(), QPoint(696, 24));

        QVERIFY(QTest::qWaitForWindowActive(a.main.get()));
        QEvent enter(QEvent::Enter);
        // The mouse entering a caption hands focus to the scroll area.
        QApplication::sendEvent(f.kopf(3), &enter);
        QVERIFY(f.ScrollBox1()->hasFocus());

        QScrollBar* bar = f.ScrollBox1()->verticalScrollBar();
        // 40 boards at five per row give eight rows, far more than the visible height.
        QVERIFY(bar->maximum() > 400);
        bar->setValue(0);
        const auto rad = [&](QWidget* w, int delta) {
            QWheelEvent e(QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &e);
        };
        // One wheel notch down over a board's list scrolls the outer area by 174, one row pitch,
        // instead of scrolling the list.
        rad(f.box(1)->viewport(), -120);
        QCOMPARE(bar->value(), 174);
        // Over the scroll area itself the notch scrolls one row pitch further, from 174 to 348.
        rad(f.ScrollBox1()->viewport(), -120);
        QCOMPARE(bar->value(), 348);
        // One notch up over a caption scrolls back by one row pitch.
        rad(f.kopf(2), 120);
        QCOMPARE(bar->value(), 174);
    }

    void closingClearsTitleAndStatus()
    {
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("schliessen")) + QStringLiteral("/t.tm4");
        Testdaten::turnier(pfad, {}, 3);
        Aufbau a(pfad);
        // The QPointer turns null once the window is deleted.
        QPointer<TGruppenFRM> f = a.fenster;
        a.main->setzeStatus(QStringLiteral("etwas"));
        // Closing the module windows deletes the group window and clears the TopPanel text and the
        // status message.
        a.main->SchließeAlleModulfenster();
        QVERIFY(!f);
        QCOMPARE(a.main->findChild<QLabel*>(QStringLiteral("TopPanel"))->text(), QString());
        QCOMPARE(Gruppentest::gruppenfenster(*a.main), nullptr);
        const auto labels = a.main->statusBar()->findChildren<QLabel*>();
        // No status label may still show the text set before closing.
        for (const QLabel* l : labels)
            QVERIFY(l->text() != QStringLiteral("etwas"));
    }
};

VENDREL_TEST_MAIN(TestGruppenfenster)
#include "tst_gruppenfenster.moc"
