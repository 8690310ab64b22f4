// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/punkterechner.h"
#include "results/rechnerfrm.h"

#include "desk/dialoge.h"
#include "tests/support/testumgebung.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Tests for the points calculator: Punkterechner's score buttons with their kill and body counts
// and its keypad arithmetic, then TRechnerFRM driven through rechne, with Dialoge's queued answers
// standing in for the person at the dialog. bediene queues a RechnerBedienung lambda that operates
// the shown dialog before rechne returns its values; init clears queued answers so nothing carries
// between test slots. Further checks cover closing other than by Fertig or OK as a cancel, the qvx
// button set and a layout with the keypad outside the visible area.
Q_DECLARE_METATYPE(QList<int>)

class TstRechner : public QObject
{
    Q_OBJECT

    // Runs the real calculator through the prompt seam with the given operator.
    static Rechnerwerte bediene(bool qvx, const RechnerBedienung& bedienung)
    {
        // The queued lambda operates the dialog that rechne shows, and rechne returns the values
        // it ends with.
        Dialoge::setzeNächsteAntwort(QVariant::fromValue(bedienung));
        return TRechnerFRM::rechne(nullptr, qvx);
    }

private Q_SLOTS:
    // Runs before every test slot, so answers left by a failed test cannot feed the next one.
    void init() { Dialoge::verwerfeAntworten(); }

    void punktKnoepfe_data()
    {
        QTest::addColumn<QList<int>>("knöpfe");
        QTest::addColumn<int>("summe");
        QTest::addColumn<int>("kills");
        QTest::addColumn<int>("koerper");
        // 20 and 18 add a kill and 16 a body hit; the matching minus buttons take one away.
        QTest::newRow("20 16 14") << QList<int>{20, 16, 14} << 50 << 1 << 1;
        QTest::newRow("18 zaehlt Kill") << QList<int>{18} << 18 << 1 << 0;
        QTest::newRow("12 und 6 zaehlen nichts") << QList<int>{12, 6, 10, 8, 4} << 40 << 0 << 0;
        QTest::newRow("-20 zuerst") << QList<int>{-20} << -20 << 0 << 0;
        QTest::newRow("20 -18") << QList<int>{20, -18} << 2 << 0 << 0;
        // Trace: 16 gives 1, -16 gives 0, the second -16 stays at 0, the last 16 gives 1 again.
        QTest::newRow("Koerper nie unter 0") << QList<int>{16, -16, -16, 16} << 0 << 0 << 1;
        // Minus values without a count only lower the sum: 50 - 68 = -18.
        QTest::newRow("Minus ohne Zaehlung") << QList<int>{20, 16, -14, -12, -10, -8, -6, -4} << -18 << 1 << 1;
        QTest::newRow("Hintergrund 0") << QList<int>{0, 20, 0} << 20 << 1 << 0;
    }
    void punktKnoepfe()
    {
        QFETCH(QList<int>, knöpfe);
        QFETCH(int, summe);
        QFETCH(int, kills);
        QFETCH(int, koerper);
        Punkterechner r;
        r.neu();
        for (int v : knöpfe)
            r.punkt(v);
        QCOMPARE(r.Summe(), summe);
        QCOMPARE(r.Erg(), QString::number(summe));
        QCOMPARE(r.Kills(), kills);
        QCOMPARE(r.Koerper(), koerper);
        QCOMPARE(r.Titel(), QStringLiteral("%1 / %2").arg(kills).arg(koerper));
        // After übernehmen, schließen returns the values and resets sum and kills to 0.
        r.übernehmen();
        QCOMPARE(r.schließen(), (Rechnerwerte{summe, kills, koerper}));
        QCOMPARE(r.Summe(), 0);
        QCOMPARE(r.Kills(), 0);
    }

    // Keys: digits, '+', '-', '='; 'P' presses "+20" first so an unchanged total shows.
    void tastenfeld_data()
    {
        QTest::addColumn<QString>("tasten");
        QTest::addColumn<int>("summe");
        QTest::addColumn<QString>("erg");
        QTest::newRow("12+5=") << QStringLiteral("12+5=") << 17 << QStringLiteral("17");
        QTest::newRow("30-8=") << QStringLiteral("30-8=") << 22 << QStringLiteral("22");
        QTest::newRow("Kette") << QStringLiteral("10-5+3=") << 8 << QStringLiteral("8");
        // After P the total is 20; "12+" shows the operand 12 while the total stays 20.
        QTest::newRow("erster Operand zeigt Eingabe") << QStringLiteral("P12+") << 20 << QStringLiteral("12");
        QTest::newRow("= ohne Eingabe") << QStringLiteral("P=") << 20 << QStringLiteral("20");
        // A second operator in a row blanks the display.
        QTest::newRow("zwei Zeichen hintereinander") << QStringLiteral("P++") << 20 << QStringLiteral("");
        // Eleven digits are refused, so total and display stay at 20.
        QTest::newRow("zu lang") << QStringLiteral("P99999999999+1=") << 20 << QStringLiteral("20");
        // Without P the total starts at 0; the overflowing sum leaves it there and the display
        // keeps the first operand.
        QTest::newRow("Ueberlauf") << QStringLiteral("2147483647+1=") << 0 << QStringLiteral("2147483647");
    }
    void tastenfeld()
    {
        QFETCH(QString, tasten);
        QFETCH(int, summe);
        QFETCH(QString, erg);
        Punkterechner r;
        r.neu();
        for (QChar c : tasten) {
            // 'P' is not a calculator key; it stands for pressing the +20 button.
            if (c == QLatin1Char('P'))
                r.punkt(20);
            else if (c.isDigit())
                r.ziffer(c.digitValue());
            else if (c == QLatin1Char('='))
                r.istGleich();
            else
                r.rechenzeichen(c);
        }
        QCOMPARE(r.Summe(), summe);
        QCOMPARE(r.Erg(), erg);
    }

    void fertigUebergibt()
    {
        const Rechnerwerte w = bediene(false, [](TRechnerFRM& f) {
            QVERIFY(f.isVisible());
            // The result field starts at "0".
            QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("Erg"))->text(), QStringLiteral("0"));
            for (int v : {20, 16, 14})
                f.punktKnopf(v)->click();
            QCOMPARE(f.windowTitle(), QStringLiteral("1 / 1"));
            QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("Erg"))->text(), QStringLiteral("50"));
            Testumgebung::bildschirmfoto(&f, QStringLiteral("rechner"));
            // Fertig hands back the values, so rechne returns 50, 1, 1.
            f.findChild<QPushButton*>(QStringLiteral("Fertig"))->click();
        });
        QCOMPARE(w, (Rechnerwerte{50, 1, 1}));
        QVERIFY(!w.abgebrochen());
        // letzteWerte keeps the last result after the dialog has closed.
        QCOMPARE(TRechnerFRM::letzteWerte(), w);
        // The caption keeps the last counts into the next showing; the total starts anew.
        bediene(false, [](TRechnerFRM& f) {
            QCOMPARE(f.windowTitle(), QStringLiteral("1 / 1"));
            QCOMPARE(f.rechner().Summe(), 0);
            f.reject();
        });
    }

    void andereSchliessenSindAbbruch_data()
    {
        QTest::addColumn<int>("weg");
        QTest::newRow("Schliessfeld") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("offen gelassen") << 2;
    }
    void andereSchliessenSindAbbruch()
    {
        QFETCH(int, weg);
        const Rechnerwerte w = bediene(false, [weg](TRechnerFRM& f) {
            f.punktKnopf(20)->click();
            f.punktKnopf(16)->click();
            // Case 2 returns from the lambda with the dialog still open.
            if (weg == 0)
                f.close();
            else if (weg == 1)
                QTest::keyClick(f.punktKnopf(20), Qt::Key_Escape);
        });
        // All three ways return a default Rechnerwerte that is abgebrochen, with RechnerPunkte at
        // -9999.
        QCOMPARE(w, Rechnerwerte{});
        QVERIFY(w.abgebrochen());
        QCOMPARE(w.RechnerPunkte, -9999);
    }

    void ohneAntwortAbgebrochen()
    {
        // With no queued answer rechne returns a cancelled result.
        QVERIFY(TRechnerFRM::rechne(nullptr, false).abgebrochen());
        // A queued Rechnerwerte is returned as it is, without a dialog being operated.
        Dialoge::setzeNächsteAntwort(QVariant::fromValue(Rechnerwerte{7, 1, 0}));
        QCOMPARE(TRechnerFRM::rechne(nullptr, false), (Rechnerwerte{7, 1, 0}));
    }

    void tastenfeldUeberTastatur()
    {
        const Rechnerwerte w = bediene(false, [](TRechnerFRM& f) {
            QPushButton* fokus = f.punktKnopf(20);
            fokus->setFocus();
            // Keys typed on a focused score button reach the keypad; the pending "+5" is kept in
            // the hidden Calculation label.
            QTest::keyClicks(fokus, QStringLiteral("12+5"));
            QCOMPARE(f.findChild<QLabel*>(QStringLiteral("Calculation"))->text(), QStringLiteral("+5"));
            QVERIFY(f.findChild<QLabel*>(QStringLiteral("Calculation"))->isHidden());
            f.findChild<QPushButton*>(QStringLiteral("IstGleich"))->click();
            QCOMPARE(f.findChild<QLineEdit*>(QStringLiteral("Erg"))->text(), QStringLiteral("17"));
            // OK hands back 17 with no kills or body hits.
            f.findChild<QPushButton*>(QStringLiteral("OK"))->click();
        });
        QCOMPARE(w, (Rechnerwerte{17, 0, 0}));
    }

    void vereinsmodusOhneMittlereSpalte()
    {
        // Collects visible buttons, plus values then minus values, in a fixed order.
        auto sichtbar = [](TRechnerFRM& f) {
            QList<int> werte;
            for (int v : {20, 18, 16, 14, 12, 10, 8, 6, 4})
                if (f.punktKnopf(v)->isVisible())
                    werte << v;
            for (int v : {-20, -18, -16, -14, -12, -10, -8, -6, -4})
                if (f.punktKnopf(v)->isVisible())
                    werte << v;
            return werte;
        };
        QList<int> qvx, normal;
        bediene(true, [&](TRechnerFRM& f) {
            qvx = sichtbar(f);
            Testumgebung::bildschirmfoto(&f, QStringLiteral("rechner_qvx"));
            f.reject();
        });
        bediene(false, [&](TRechnerFRM& f) {
            normal = sichtbar(f);
            f.reject();
        });
        // qvx hides 18, 12 and 6 with their minus buttons; the normal mode shows all 18.
        QCOMPARE(qvx, (QList<int>{20, 16, 14, 10, 8, 4, -20, -16, -14, -10, -8, -4}));
        QCOMPARE(normal.size(), 18);
    }

    void knoepfeUndTags()
    {
        TRechnerFRM f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Punkterechner"));
        // The fixed size is 150 by 309, and every score button lies inside it.
        QCOMPARE(f.size(), QSize(150, 309));
        for (int v : {20, 18, 16, 14, 12, 10, 8, 6, 4}) {
            QCOMPARE(f.punktKnopf(v)->text(), QStringLiteral("+%1").arg(v));
            QCOMPARE(f.punktKnopf(-v)->text(), QStringLiteral("-%1").arg(v));
            QVERIFY(QRect(0, 0, 150, 309).contains(f.punktKnopf(v)->geometry()));
        }
        // The keypad lies outside the visible area.
        for (const char* name : {"Z0", "Z9", "Plus", "Minus", "IstGleich", "OK"})
            QVERIFY(!QRect(0, 0, 150, 309).intersects(f.findChild<QPushButton*>(QLatin1String(name))->geometry()));
        // The '&' makes 7 the button's mnemonic.
        QCOMPARE(f.findChild<QPushButton*>(QStringLiteral("Z7"))->text(), QStringLiteral("&7"));
    }
};

VENDREL_TEST_MAIN(TstRechner)
#include "tst_rechner.moc"
