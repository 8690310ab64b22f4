// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/datenbank.h"
#include "station/kolventaanwendung.h"
#include "station/stationstabelle.h"
#include "tests/support/testumgebung.h"

#include <QMessageBox>
#include <QTimer>

// An error that escapes an event handler of the station: reported, rolled back, and the
// program goes on.
class TestKolventaAnwendung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entkommenerFehlerWirdGemeldetUndZurueckgerollt()
    {
        Stationstabelle tabelle;
        QVERIFY(tabelle.anlegen(Testumgebung::neuerOrdner(QStringLiteral("fehler")) + QStringLiteral("/Kolventa.tmp")));
        Datenbank& db = *tabelle.datenbank();
        QTimer::singleShot(0, [&] {
            db.beginne();
            tabelle.speichere(1, QStringLiteral("Halb, Hans"), 2, 1);
            throw DatenbankFehler(QStringLiteral("Platte voll"));
        });
        QTRY_COMPARE(KolventaAnwendung::gemeldeteFehler(), 1);
        QCOMPARE(db.transaktionsTiefe(), 0);
        QCOMPARE(tabelle.anzahl(), 0);

        QMessageBox* meldung = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible())
                meldung = m;
        QVERIFY(meldung);
        QVERIFY(meldung->text().contains(QStringLiteral("Platte voll")));

        // The event loop goes on; a second error while the message is up is only counted.
        bool weiter = false;
        QTimer::singleShot(0, [] { throw std::runtime_error("noch einer"); });
        QTimer::singleShot(10, [&] { weiter = true; });
        QTRY_VERIFY(weiter);
        QCOMPARE(KolventaAnwendung::gemeldeteFehler(), 2);
        meldung->close();
    }
};

int main(int argc, char* argv[])
{
    Testumgebung::einrichten();
    KolventaAnwendung app(argc, argv);
    TestKolventaAnwendung tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_kolventa_anwendung.moc"
