// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "core/pfade.h"
#include "registration/cursormodell.h"
#include "registration/historyfrm.h"
#include "registration/installation.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include <memory>

namespace {
// Fixture: a pool file filled with the given names, each with club "SV " plus the name's first
// letter, class Herren and bow Blank. It then builds a main window and opens the History editor
// through HistoryBearbeitenClick.
struct Editor
{
    std::unique_ptr<TMainFRM> main;
    THistoryFRM* fenster = nullptr;
    QTableView* grid = nullptr;

    explicit Editor(const QStringList& namen)
    {
        QDir().mkpath(Pfade::einstellungsOrdner());
        QFile::remove(Pfade::poolDatei());
        Testdaten::pool(Pfade::poolDatei(), 0);
        {
            // The Datenbank lives only inside this block, so its lifetime ends before TMainFRM is
            // created.
            Datenbank db(Pfade::poolDatei());
            db.öffnen({});
            for (const QString& n : namen)
                db.ausführen(QStringLiteral("INSERT INTO Pool VALUES (?, ?, 'Herren', 'Blank')"),
                             {n, QString(QStringLiteral("SV ") + n.left(1))});
        }
        main = std::make_unique<TMainFRM>();
        installiereAnmeldung(*main);
        // The protocol is cleared after the main window is built, so gezeigt() records only what
        // opening the editor shows.
        Dialoge::leereProtokoll();
        HistoryBearbeitenClick(*main);
        fenster = main->findChild<THistoryFRM*>();
        fenster->show();
        grid = fenster->findChild<QTableView*>(QStringLiteral("HistoryGrid"));
    }
    // Looks up a button by object name; findChild returns null when no such child exists.
    QPushButton* knopf(const char* n) const { return fenster->findChild<QPushButton*>(QString::fromLatin1(n)); }
    // Ctrl+left-click on the centre of a row's first cell. It toggles that row in the
    // multi-selection that the delete button's text counts.
    void strgKlick(int zeile) const
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, grid->visualRect(grid->model()->index(zeile, 0)).center());
    }
    // Pool names in insertion (rowid) order, read with SQL instead of through the grid model.
    QStringList namen() const
    {
        QSqlQuery q(main->PoolDB()->sql());
        q.exec(QStringLiteral("SELECT Name FROM Pool ORDER BY rowid"));
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
};
} // namespace

class TestHistory : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zeigen()
    {
        // With one entry, the title reads "(1 Einträge)" and delete stays disabled until a row is
        // selected. Save and the name edit are hidden outside edit mode, columns 2 and 3 are
        // hidden, and the header of column 0 is blue.
        Editor e({QStringLiteral("Roth Eva")});
        QCOMPARE(Dialoge::gezeigt().value(0).art, QStringLiteral("History bearbeiten"));
        QCOMPARE(e.fenster->windowTitle(), QStringLiteral("History bearbeiten (1 Einträge)"));
        QVERIFY(!e.knopf("BtDelete")->isEnabled());
        QVERIFY(e.knopf("BtSave")->isHidden());
        QVERIFY(e.fenster->findChild<QLineEdit*>(QStringLiteral("NameEdit"))->isHidden());
        QVERIFY(e.grid->isColumnHidden(2) && e.grid->isColumnHidden(3));
        QCOMPARE(e.grid->model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QVERIFY(e.grid->viewport()->toolTip().startsWith(QStringLiteral("Mehrfach Auswahl mit [STRG] und linker Maustaste")));
    }

    void ohnePooldatei()
    {
        // The pool file is removed after registration is installed but before the click. The
        // editor then does not open: its action is disabled and no dialog is shown.
        TMainFRM main;
        installiereAnmeldung(main);
        QFile::remove(Pfade::poolDatei());
        Dialoge::leereProtokoll();
        HistoryBearbeitenClick(main);
        QVERIFY(!main.aktion(QStringLiteral("HistoryEdit"))->isEnabled());
        QVERIFY(Dialoge::gezeigt().isEmpty());
    }

    void mehrfachauswahlUndLoeschen()
    {
        Editor e({QStringLiteral("Alt Anna"), QStringLiteral("Berg Bea"), QStringLiteral("Christ Carl"), QStringLiteral("Dorn Dora")});
        // The tester checks the grid model's consistency for the rest of the test and reports
        // failures through QtTest.
        QAbstractItemModelTester prüfer(e.grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A plain click only moves the current row.
        QTest::mouseClick(e.grid->viewport(), Qt::LeftButton, {}, e.grid->visualRect(e.grid->model()->index(1, 0)).center());
        // A plain click on row 1 selects nothing for deletion. nummer() then reads 2, so it counts
        // rows from 1.
        QCOMPARE(e.knopf("BtDelete")->text(), QStringLiteral("Einträge löschen"));
        QCOMPARE(e.fenster->History()->nummer(), 2);
        e.strgKlick(0);
        QCOMPARE(e.knopf("BtDelete")->text(), QStringLiteral("1 Eintrag löschen"));
        QVERIFY(e.knopf("BtDelete")->isEnabled());
        e.strgKlick(2);
        e.strgKlick(3);
        QCOMPARE(e.knopf("BtDelete")->text(), QStringLiteral("3 Einträge löschen"));
        Testumgebung::bildschirmfoto(e.fenster, QStringLiteral("history"));
        // Escape clears the multi-selection: the label returns to plain text and the button is
        // disabled, while the window stays open.
        QTest::keyClick(e.grid, Qt::Key_Escape);
        QCOMPARE(e.knopf("BtDelete")->text(), QStringLiteral("Einträge löschen"));
        QVERIFY(!e.knopf("BtDelete")->isEnabled());
        QVERIFY(e.fenster->isVisible());
        e.strgKlick(0);
        e.strgKlick(2);
        // Rows 0 and 2, "Alt Anna" and "Christ Carl", are deleted; the other two keep their order.
        e.knopf("BtDelete")->click();
        QCOMPARE(e.namen(), (QStringList{QStringLiteral("Berg Bea"), QStringLiteral("Dorn Dora")}));
        QCOMPARE(e.knopf("BtDelete")->text(), QStringLiteral("Einträge löschen"));
        QVERIFY(!e.knopf("BtDelete")->isEnabled());
        // First-letter search.
        QTest::keyClick(e.grid, Qt::Key_D);
        // Typing D moved the cursor to the first name starting with D.
        QCOMPARE(e.fenster->History()->text(QStringLiteral("Name")), QStringLiteral("Dorn Dora"));
    }

    void titelklick()
    {
        // Clicking header 1 switches the cursor's index to ByVerein and bolds that header. The
        // header of column 0 turns from blue to black.
        Editor e({QStringLiteral("Alt Anna"), QStringLiteral("Berg Bea")});
        e.fenster->HistoryGridTitleClick(1);
        QCOMPARE(e.fenster->History()->index(), QStringLiteral("ByVerein"));
        QVERIFY(e.grid->model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(e.grid->model()->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    }

    void kontextmenue()
    {
        // Emitting aboutToShow by hand fills the menu texts for the current entry. NNzuVN shows
        // the ExtName swap: "ann" also occurs inside "annabelle", giving "abelle ann".
        // DoppelteSuchen stays hidden for these entries.
        Editor e({QStringLiteral("ann annabelle"), QStringLiteral("Zorn Zoe")});
        auto* menü = e.fenster->findChild<QMenu*>(QStringLiteral("HistoryMenu"));
        Q_EMIT menü->aboutToShow();
        auto aktion = [&](const char* n) { return e.fenster->findChild<QAction*>(QString::fromLatin1(n)); };
        QCOMPARE(aktion("b1")->text(), QStringLiteral("ann annabelle bearbeiten"));
        QCOMPARE(aktion("N1")->text(), QStringLiteral("Ändern zu Ann Annabelle"));
        QCOMPARE(aktion("NNzuVN")->text(), QStringLiteral("Ändern zu abelle ann"));
        QVERIFY(!aktion("DoppelteSuchen")->isVisible());
        aktion("N1")->trigger();
        QCOMPARE(e.namen().value(0), QStringLiteral("Ann Annabelle"));
        // The swap moves the entry in name order; the cursor stays on the row number.
        e.fenster->History()->gehezu(1);
        // N1 stored "Ann Annabelle", and gehezu(1) set the cursor before the swap; after it, the
        // cursor still reads row 1.
        aktion("NNzuVN")->trigger();
        QCOMPARE(e.namen().value(0), QStringLiteral("abelle Ann"));
        QCOMPARE(e.fenster->History()->nummer(), 1);
        // Edit mode.
        aktion("b1")->trigger();
        // Edit mode disables the grid and hides delete until save or cancel.
        QVERIFY(!e.grid->isEnabled());
        QVERIFY(e.knopf("BtDelete")->isHidden());
        auto* name = e.fenster->findChild<QLineEdit*>(QStringLiteral("NameEdit"));
        QCOMPARE(name->text(), QStringLiteral("abelle Ann"));
        name->setText(QStringLiteral("Berg Bea"));
        // Cancel discards the typed name and enables the grid again.
        e.knopf("BtCancel")->click();
        QCOMPARE(e.namen().value(0), QStringLiteral("abelle Ann"));
        QVERIFY(e.grid->isEnabled());
        aktion("b1")->trigger();
        name->setText(QStringLiteral("Berg \"Bea\"'; --"));
        // Quotes and SQL comment characters must be stored exactly as typed.
        e.knopf("BtSave")->click();
        QCOMPARE(e.namen().value(0), QStringLiteral("Berg \"Bea\"'; --"));
        QVERIFY(!e.knopf("BtDelete")->isHidden());
    }
};

VENDREL_TEST_MAIN(TestHistory)
#include "tst_history.moc"
