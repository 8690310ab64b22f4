// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/cursortabelle.h"
#include "desk/spaltenbreiten.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>

#include <memory>

namespace {
QStringList namen(const QAbstractItemModel& m)
{
    QStringList liste;
    for (int z = 0; z < m.rowCount(); ++z)
        liste << m.index(z, 0).data().toString();
    return liste;
}
} // namespace

class TestCursorTabelle : public QObject
{
    Q_OBJECT

    std::unique_ptr<Datenbank> m_db;
    std::unique_ptr<Cursor> m_schütze;

private Q_SLOTS:
    void init()
    {
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("t")) + QStringLiteral("/t.tm4"), {}, 4);
        m_db = std::make_unique<Datenbank>(pfad);
        QVERIFY(m_db->öffnen({QStringLiteral("Schütze")}));
        m_schütze = std::make_unique<Cursor>(*m_db, QStringLiteral("Schütze"));
        m_schütze->setzeIndex(QStringLiteral("ByName"));
        m_schütze->öffnen();
    }
    void cleanup()
    {
        m_schütze.reset();
        m_db.reset();
    }

    // Every change of the cursor reaches the model in a form the tester accepts, and the
    // rows always match the cursor's selection.
    void folgtDemCursor()
    {
        CursorTabelle m(m_schütze.get(), {{QStringLiteral("Name"), QStringLiteral("Name")},
                                          {QStringLiteral("Gruppe"), QStringLiteral("Gruppe"), Qt::AlignCenter}});
        QAbstractItemModelTester prüfer(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
        QSignalSpy geändert(&m, &QAbstractItemModel::dataChanged);
        QCOMPARE(namen(m), (QStringList{"Schütze 0001", "Schütze 0002", "Schütze 0003", "Schütze 0004"}));
        QCOMPARE(m.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

        // A posted row stays in place and only that row changes.
        m_schütze->gehezu(2);
        m_schütze->bearbeiten();
        m_schütze->setze(QStringLiteral("Name"), QStringLiteral("Zora"));
        m_schütze->speichern();
        QCOMPARE(reset.size(), 0);
        QCOMPARE(geändert.size(), 1);
        QCOMPARE(geändert.at(0).at(0).toModelIndex(), m.index(1, 0));
        QCOMPARE(geändert.at(0).at(1).toModelIndex(), m.index(1, 1));
        QCOMPARE(m.index(1, 0).data().toString(), QStringLiteral("Zora"));

        // An appended row is a new selection: never a dataChanged past the known rows.
        m_schütze->anhängen();
        m_schütze->setze(QStringLiteral("Name"), QStringLiteral("Anton"));
        m_schütze->speichern();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(geändert.size(), 1);
        QCOMPARE(m.rowCount(), 5);
        QCOMPARE(m.index(4, 0).data().toString(), QStringLiteral("Anton"));

        // A refresh re-sorts; a delete and a filter shrink the selection.
        m_schütze->aktualisieren();
        QCOMPARE(namen(m), (QStringList{"Anton", "Schütze 0001", "Schütze 0003", "Schütze 0004", "Zora"}));
        m_schütze->erster();
        m_schütze->löschen();
        QCOMPARE(namen(m), (QStringList{"Schütze 0001", "Schütze 0003", "Schütze 0004", "Zora"}));
        m_schütze->setzeFilter(QStringLiteral("\"Name\" LIKE ?"), {QStringLiteral("Sch%")});
        m_schütze->setzeGefiltert(true);
        QCOMPARE(namen(m), (QStringList{"Schütze 0001", "Schütze 0003", "Schütze 0004"}));
        m_schütze->setzeFilter(QStringLiteral("\"Name\" = ?"), {QStringLiteral("niemand")});
        m_schütze->aktualisieren();
        QCOMPARE(m.rowCount(), 0);

        // Closing empties the model, opening fills it again.
        m_schütze->setzeGefiltert(false);
        m_schütze->setzeFilter({});
        m_schütze->schließen();
        QCOMPARE(m.rowCount(), 0);
        m_schütze->öffnen();
        QCOMPARE(m.rowCount(), 4);

        // A cursor that goes away leaves no rows behind.
        m_schütze.reset();
        QCOMPARE(m.rowCount(), 0);
        QVERIFY(!m.index(0, 0).isValid());
    }

    void ansichtBehaltenUndAnhalten()
    {
        CursorTabelle m(m_schütze.get(), {{QStringLiteral("Name"), QStringLiteral("Name")}});
        QAbstractItemModelTester prüfer(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
        QSignalSpy geändert(&m, &QAbstractItemModel::dataChanged);

        // The same rows on a re-read: changed data, no reset, when the view is to be kept.
        m.setzeAnsichtBehalten(true);
        m_schütze->aktualisieren();
        QCOMPARE(reset.size(), 0);
        QCOMPARE(geändert.size(), 1);
        QCOMPARE(geändert.at(0).at(1).toModelIndex(), m.index(3, 0));
        m.setzeAnsichtBehalten(false);
        m_schütze->aktualisieren();
        QCOMPARE(reset.size(), 1);

        // Held: nothing while the cursor changes, one reset at the end of the outer hold.
        m.anhalten();
        m.anhalten();
        for (int i = 1; i <= 4; ++i) {
            m_schütze->gehezu(i);
            m_schütze->bearbeiten();
            m_schütze->setze(QStringLiteral("Name"), QStringLiteral("Neu %1").arg(i));
            m_schütze->speichern();
        }
        m_schütze->erster();
        m_schütze->löschen();
        m.fortsetzen();
        QCOMPARE(reset.size(), 1);
        QCOMPARE(geändert.size(), 1);
        m.fortsetzen();
        QCOMPARE(reset.size(), 2);
        QCOMPARE(namen(m), (QStringList{"Neu 2", "Neu 3", "Neu 4"}));
    }

    void titel()
    {
        CursorTabelle m(m_schütze.get(),
                        {{QStringLiteral("Name"), QStringLiteral("Name")}, {QStringLiteral("Verein"), QStringLiteral("Verein")}});
        QSignalSpy titel(&m, &QAbstractItemModel::headerDataChanged);
        m.setzeTitelKursiv(true);
        m.setzeHervorgehoben(1);
        QCOMPARE(titel.size(), 2);
        QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Verein"));
        QVERIFY(m.headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().italic());
        QVERIFY(!m.headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QVERIFY(m.headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QCOMPARE(m.headerData(2, Qt::Vertical).toInt(), 3);
        QCOMPARE(m.spalteVon(QStringLiteral("Verein")), 1);
        QCOMPARE(m.spalteVon(QStringLiteral("Bogen")), -1);
    }

    // Widths set in one go reach the header, and the view is laid out for them at once: the
    // scroll range covers wider columns, and narrower ones take it away again. The view paints
    // new widths in the window's next picture, not in one of its own afterwards.
    void spaltenbreitenInEinemZug()
    {
        CursorTabelle modell(m_schütze.get(), {{QStringLiteral("Name"), QStringLiteral("Name")},
                                               {QStringLiteral("Verein"), QStringLiteral("Verein")},
                                               {QStringLiteral("Klasse"), QStringLiteral("Klasse")}});
        QTableView grid;
        grid.setModel(&modell);
        grid.resize(400, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.horizontalScrollBar()->maximum(), 0);

        struct Maler : QObject
        {
            int bilder = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                bilder += e->type() == QEvent::Paint;
                return false;
            }
        } maler;
        grid.viewport()->installEventFilter(&maler);
        const auto leerlauf = [] {
            for (int i = 0; i < 5; ++i) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
        };
        setzeSpaltenbreiten(&grid, {150, 120, 90});
        QCOMPARE(grid.columnWidth(0), 150);
        QCOMPARE(grid.columnWidth(1), 120);
        QCOMPARE(grid.columnWidth(2), 90);
        leerlauf();
        QCOMPARE(maler.bilder, 1);

        setzeSpaltenbreiten(&grid, {300, 250, 120});
        QVERIFY(grid.horizontalScrollBar()->maximum() > 0);
        setzeSpaltenbreiten(&grid, {60, 60, 60});
        QCOMPARE(grid.horizontalScrollBar()->maximum(), 0);
    }
};

VENDREL_TEST_MAIN(TestCursorTabelle)
#include "tst_cursortabelle.moc"
