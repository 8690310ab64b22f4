// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/offenesturnier.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "results/ergebnisfrm.h"
#include "results/fehlendekarten.h"
#include "results/fehlendekartenfrm.h"
#include "results/installation.h"
#include "results/schuetzemodell.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"
#include "web/erfassung.h"
#include "web/telefoneingabe.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

namespace {
// Integration tests for the missing-cards list: fehlendeKarten groups the archers who lack points
// for a day by group and target, the results window shows "Noch n Karten offen", and the "Fehlende
// Karten" window offers a day choice and printing. The second test requires the counter, the
// window and a count read fresh from the file to agree after every write from the grid, phone
// entry, an import transaction, a station group change and a switch of the working day. zweiTage
// builds the shared two-day file in its own folder; each test opens it through its own Datenbank
// or through the main window. ModulErgebnisse is the module number passed to oeffneModulKnopf and
// modul.
constexpr int ModulErgebnisse = 5;

// Two days on two courses of three targets; twelve archers, archer n in group n (round
// robin over six groups), present on both days, with these changes:
// day 1 points for 1, 3..8 (9 has 0), 10 without group, 11 on day 1 only, 12 on day 2 only;
// day 2 points for 1..5.
QString zweiTage(const QString& name)
{
    const QString pfad = Testumgebung::neuerOrdner(name) + QStringLiteral("/t.tm4");
    // Only days, courses and targets of course 1 are set; the other header fields keep their
    // defaults.
    Testdaten::Turnier kopf;
    kopf.dauer = 2;
    kopf.parcours = 2;
    kopf.zieleP1 = 3;
    Testdaten::turnier(pfad, kopf, 12);
    Datenbank db(pfad);
    db.öffnen({QStringLiteral("Schütze")});
    // After these updates 2, 9 (0), 10, 11 and 12 lack day-1 points before presence is taken into
    // account.
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 200 WHERE \"ID\" IN (1, 3, 4, 5, 6, 7, 8)"));
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 0 WHERE \"ID\" = 9"));
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte2\" = 210 WHERE \"ID\" <= 5"));
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = NULL WHERE \"ID\" = 10"));
    // AnwTage 1 means day 1 only and 2 day 2 only; both days are written as 12, as at the appended
    // archers below.
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"AnwTage\" = 1 WHERE \"ID\" = 11"));
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"AnwTage\" = 2 WHERE \"ID\" = 12"));
    return pfad;
}

// Generated archer names are padded to four digits, e.g. n(7) gives "Schütze 0007".
QString n(int i)
{
    return QStringLiteral("Schütze %1").arg(i, 4, 10, QLatin1Char('0'));
}
} // namespace

class TestFehlendeKarten : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listeJeTag_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QStringList>("zeilen"); // "group|target|names"
        // Day 1: 12 is absent since it is present on day 2 only; 9 with 0 counts as missing, and
        // 10 without group comes last as group 0 with an empty target.
        QTest::newRow("day 1") << 1 << 4
                               << QStringList{QStringLiteral("2|Ziel 2|") + n(2), QStringLiteral("3|Ziel 3|") + n(9),
                                              QStringLiteral("5|Ziel 5|") + n(11), QStringLiteral("0||") + n(10)};
        // Day 2: six cards, 7 to 10 and 6 and 12; 6 and 12 share group 6 of the round robin and so
        // one row, names joined by commas.
        QTest::newRow("day 2") << 2 << 6
                               << QStringList{QStringLiteral("1|Ziel 1|") + n(7), QStringLiteral("2|Ziel 2|") + n(8),
                                              QStringLiteral("3|Ziel 3|") + n(9),
                                              QStringLiteral("6|Ziel 6|") + n(6) + QLatin1Char(',') + n(12), QStringLiteral("0||") + n(10)};
    }

    void listeJeTag()
    {
        QFETCH(int, tag);
        QFETCH(int, anzahl);
        QFETCH(QStringList, zeilen);
        const QString pfad = zweiTage(QStringLiteral("regel"));
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.öffnen();
        // With zieleP1 of 3, groups 1 to 3 take names from ziele1 and 4 to 6 from ziele2, so group
        // 5 reads "Ziel 5".
        Zielnamen ziele;
        ziele.zieleP1 = 3;
        ziele.zieleGes = 6;
        ziele.ziele1 = QStringList{QStringLiteral("Ziel 1"), QStringLiteral("Ziel 2"), QStringLiteral("Ziel 3")};
        ziele.ziele2 = QStringList{QStringLiteral("Ziel 4"), QStringLiteral("Ziel 5"), QStringLiteral("Ziel 6")};
        const FehlendeKarten k = fehlendeKarten(s, tag, ziele);
        QCOMPARE(k.anzahl, anzahl);
        QStringList ist;
        // Each group is flattened to "group|target|names" so order and content are compared at
        // once.
        for (const FehlendeGruppe& g : k.gruppen)
            ist << QString::number(g.gruppe) + QLatin1Char('|') + g.ziel + QLatin1Char('|') + g.namen.join(QLatin1Char(','));
        QCOMPARE(ist, zeilen);
        // The flag adds the day number to the title; without it the day is left out.
        QCOMPARE(fehlendeKartenTitel(k, true), QStringLiteral("Fehlende Karten Tag %1: %2").arg(tag).arg(anzahl));
        QCOMPARE(fehlendeKartenTitel(k, false), QStringLiteral("Fehlende Karten: %1").arg(anzahl));
    }

    void fensterStatusUndDruck()
    {
        auto main = std::make_unique<TMainFRM>();
        // The results module is installed before the file is opened, so its button exists.
        installiereErgebnisse(*main);
        const QString pfad = zweiTage(QStringLiteral("fenster"));
        QVERIFY(main->öffneTurnierDatei(pfad));
        main->resize(1366, 768);
        main->show();
        // Setting day 2 before the module opens makes the status count day 2: six cards.
        main->zustand.TurnierTag = 2; // the day the cards were printed for
        main->oeffneModulKnopf(ModulErgebnisse);
        auto* f = qobject_cast<TErgebnisFRM*>(main->modul(ModulErgebnisse));
        QVERIFY(f);
        QApplication::processEvents();
        auto* status = f->findChild<QLabel*>(QStringLiteral("LB_OffeneKarten"));
        QCOMPARE(status->text(), QStringLiteral("Noch 6 Karten offen"));

        QTest::mouseClick(f->findChild<QPushButton*>(QStringLiteral("BT_FehlendeKarten")), Qt::LeftButton);
        auto* karten = f->findChild<TFehlendeKartenFRM*>();
        QVERIFY(karten);
        // QTRY_VERIFY waits until the window is actually shown.
        QTRY_VERIFY(karten->isVisible());
        auto* titel = karten->findChild<QLabel*>(QStringLiteral("LB_Titel"));
        QCOMPARE(titel->text(), QStringLiteral("Fehlende Karten Tag 2: 6"));
        auto* tag = karten->findChild<QComboBox*>(QStringLiteral("CB_Tag"));
        QCOMPARE(tag->currentText(), QStringLiteral("Tag 2"));
        // Index 0 selects day 1; title and tree follow at once, one top-level item per group row.
        tag->setCurrentIndex(0);
        QCOMPARE(titel->text(), QStringLiteral("Fehlende Karten Tag 1: 4"));
        QCOMPARE(karten->findChild<QTreeWidget*>(QStringLiteral("TV_Karten"))->topLevelItemCount(), 4);
        Testumgebung::bildschirmfotoMitDialog(*main, karten, QStringLiteral("fehlende_karten"));

        // Printed to "PDF-Datei": the same list, read back.
        const QString pdf = Testumgebung::neuerOrdner(QStringLiteral("pdf")) + QStringLiteral("/fehlend.pdf");
        karten->findChild<QComboBox*>(QStringLiteral("CB_Drucker"))->setCurrentText(QStringLiteral("PDF-Datei"));
        // The queued answer supplies pdf as the path for the print to "PDF-Datei".
        Dialoge::setzeNächsteAntwort(pdf);
        karten->DruckenClick();
        QProcess text;
        // pdftotext with -layout keeps lines together and "-" writes the text to standard output.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString inhalt = QString::fromUtf8(text.readAllStandardOutput());
        for (const QString& erwartet : {QStringLiteral("Fehlende Karten Tag 1: 4"), QStringLiteral("Ziel 5"), n(11), n(10), n(2), n(9)})
            QVERIFY2(inhalt.contains(erwartet), qPrintable(erwartet));
        // The day-1 list never names archer 12, present on day 2 only.
        QVERIFY(!inhalt.contains(n(12)));

        // Points entered at the desk: the status follows at once.
        const int zeile = [&] {
            for (int i = 0; i < f->schütze().anzahl(); ++i)
                if (f->schütze().wertIn(i, QStringLiteral("ID")).toInt() == 6)
                    return i;
            return -1;
        }();
        QVERIFY(zeile >= 0);
        // Column 6 holds day-2 points here: the status drops from 6 to 5.
        QVERIFY(f->modell()->setData(f->modell()->index(zeile, 6), 230));
        QCOMPARE(status->text(), QStringLiteral("Noch 5 Karten offen"));

        // Written elsewhere meanwhile (another connection: points for 7 and 8; another cursor
        // of this one: a new archer without points): the next store counts them as a fresh
        // read does (10, 12 and the new one).
        {
            // A second connection writes points for 7 and 8 behind the main window; it closes at
            // the end of the block.
            Datenbank zweite(pfad);
            QVERIFY(zweite.öffnen({}));
            zweite.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte2\" = 190 WHERE \"ID\" IN (7, 8)"));
        }
        {
            // A cursor on the main window's own database appends an archer present on both days
            // without points.
            Cursor c(*main->DBTurnier(), QStringLiteral("Schütze"));
            c.öffnen();
            c.anhängen();
            c.setze(QStringLiteral("Name"), QStringLiteral("Nachzügler"));
            c.setze(QStringLiteral("AnwTage"), 12);
            c.speichern();
        }
        const int neun = [&] {
            for (int i = 0; i < f->schütze().anzahl(); ++i)
                if (f->schütze().wertIn(i, QStringLiteral("ID")).toInt() == 9)
                    return i;
            return -1;
        }();
        QVERIFY(neun >= 0);
        // Trace: after 6, missing were 7, 8, 9, 10, 12; 7 and 8 got points and one archer was
        // added, leaving 9, 10, 12 and the new one; storing 9 leaves three.
        QVERIFY(f->modell()->setData(f->modell()->index(neun, 6), 205));
        QCOMPARE(status->text(), QStringLiteral("Noch 3 Karten offen"));
        // Windows are closed while the main window still exists.
        karten->close();
        main->SchließeAlleModulfenster();
    }
    // "Noch n Karten offen" and the open "Fehlende Karten" window count the same at every
    // step, whoever wrote: the desk's grid, a group's phone, an import in one transaction,
    // the station's group change, and a switch of the working day.
    void zaehlerGleichFenster()
    {
        auto main = std::make_unique<TMainFRM>();
        installiereErgebnisse(*main);
        const QString pfad = zweiTage(QStringLiteral("gleich"));
        QVERIFY(main->öffneTurnierDatei(pfad));
        main->resize(1366, 768);
        main->show();
        // Working day 1 is set before the module opens, so both views start on day 1.
        main->setzeArbeitstag(1);
        main->oeffneModulKnopf(ModulErgebnisse);
        auto* f = qobject_cast<TErgebnisFRM*>(main->modul(ModulErgebnisse));
        QVERIFY(f);
        QApplication::processEvents();
        auto* status = f->findChild<QLabel*>(QStringLiteral("LB_OffeneKarten"));
        // The click handler is called directly instead of a mouse click.
        f->BT_FehlendeKartenClick();
        auto* karten = f->findChild<TFehlendeKartenFRM*>();
        QVERIFY(karten);
        Datenbank& db = *main->DBTurnier();
        // Both views, and a fresh count from the file through a connection of its own.
        const auto zähle = [&] {
            Datenbank frisch(pfad);
            if (!frisch.öffnen({QStringLiteral("Schütze")}))
                return -1;
            Cursor c(frisch, QStringLiteral("Schütze"));
            c.öffnen();
            // The file count uses the main window's working day, the same day both views must
            // show.
            const int datei = offeneKarten(c, main->arbeitstag());
            const QString titel = fehlendeKartenTitel(karten->karten(), true);
            // A mismatch of status text, window count or window day returns -100 minus the file
            // count; a failed open or a title not ending in ": n" returns -1.
            if (status->text() != offeneKartenText(datei) || karten->karten().anzahl != datei || karten->tag() != main->arbeitstag())
                return -100 - datei;
            return titel.endsWith(QStringLiteral(": ") + QString::number(datei)) ? datei : -1;
        };
        // Day 1 starts with 2, 9, 10 and 11 missing.
        QCOMPARE(zähle(), 4);

        // Desk: Schütze 0002 gets day-1 points in the grid.
        int zeile = -1;
        for (int i = 0; i < f->schütze().anzahl(); ++i)
            if (f->schütze().wertIn(i, QStringLiteral("ID")).toInt() == 2)
                zeile = i;
        QVERIFY(zeile >= 0);
        // Column 5 holds day-1 points; archer 2 is no longer missing, leaving 3.
        QVERIFY(f->modell()->setData(f->modell()->index(zeile, 5), 230));
        QCOMPARE(zähle(), 3);

        // Phone: group 3 stores Schütze 0009 (0 on day 1 so far).
        const Erfassung::Kopf k = Erfassung::leseKopf(db, false, false);
        // Every target of group 3 gets 10 points.
        const QVector<int> werte(int(Erfassung::zieleDerGruppe(k, 3).size()), 10);
        // The second aggregate carries archer 9, its values and a client address.
        const auto antwort = Telefoneingabe::einreichen(db, k, {3, 1, {}}, {9, werte, QStringLiteral("127.0.0.1")});
        QCOMPARE(int(antwort.art), int(Telefoneingabe::Antwort::Art::Gespeichert));
        // QTRY_COMPARE retries until both views have taken in the phone entry.
        QTRY_COMPARE(zähle(), 2);

        // Import: three late archers for both days in one transaction.
        {
            // The three rows are written under one Schreiben of origin Import and confirmed
            // together.
            OffenesTurnier::Schreiben tx(main->offenesTurnier(), Herkunft::Import);
            Cursor c(db, QStringLiteral("Schütze"));
            c.öffnen();
            for (int i = 0; i < 3; ++i) {
                c.anhängen();
                c.setze(QStringLiteral("Name"), QStringLiteral("Nachmeldung %1").arg(i));
                c.setze(QStringLiteral("AnwTage"), 12);
                c.setze(QStringLiteral("Gruppe"), 4);
                c.speichern();
            }
            tx.bestätigen();
        }
        // The late archers have no points, so day 1 goes from 2 to 5.
        QTRY_COMPARE(zähle(), 5);

        // Station: Schütze 0010 gets a group; the count stays, the window's groups follow.
        {
            OffenesTurnier::Schreiben station(main->offenesTurnier(), Herkunft::Station);
            db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = 2 WHERE \"ID\" = 10"));
            // The raw UPDATE is reported to the views by naming archer 10 and the Gruppe field as
            // changed.
            station.schütze(10, {QStringLiteral("Gruppe")});
            station.bestätigen();
        }
        const auto ohneGruppe = [&] {
            for (const FehlendeGruppe& g : karten->karten().gruppen)
                if (g.gruppe == 0)
                    return true;
            return false;
        };
        QTRY_VERIFY(!ohneGruppe());
        // Archer 10 still lacks points, so only the window's grouping changes, not the count.
        QCOMPARE(zähle(), 5);

        // Working day 2, switched in the results window: both follow.
        f->Arbeitstag()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user
        // choice would.
        Q_EMIT f->Arbeitstag()->activated(1);
        QCOMPARE(main->arbeitstag(), 2);
        // Day 2: 6, 7, 8, 9, 10 and 12 plus the three late archers make nine; 9's points went to
        // day 1 only.
        QCOMPARE(zähle(), 9);
        karten->close();
        main->SchließeAlleModulfenster();
    }
};

VENDREL_TEST_MAIN(TestFehlendeKarten)
#include "tst_fehlendekarten.moc"
