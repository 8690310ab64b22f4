// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/listenfeld.h"
#include "core/pfade.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "registration/anmeldungfrm.h"
#include "registration/installation.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"
#include "tests/support/transaktionssonde.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>

#include <memory>

namespace {
// Module index passed to oeffneModulKnopf to open the registration window and to modul to look it
// up; the tests compare the widget found there before and after an import.
constexpr int anmeldungsFenster = 2;

// Test fixture: a fresh pool file, a tournament file holding a given number of archers, and a
// shown main window with registration installed that has opened that file. It clears queued dialog
// answers and the dialog protocol first, so Dialoge::gezeigt() lists only dialogs from the current
// test.
struct Hauptfenster
{
    std::unique_ptr<TMainFRM> main;

    // schützen is the archer count passed to Testdaten::turnier and dauer goes into the tournament
    // header. Both files must exist before TMainFRM is created and opens them; if the open fails,
    // qFatal ends the whole test run.
    explicit Hauptfenster(int schützen = 0, int dauer = 2)
    {
        Dialoge::verwerfeAntworten();
        Dialoge::leereProtokoll();
        QDir().mkpath(Pfade::einstellungsOrdner());
        // Removing the old pool file first means Testdaten::pool builds from no file, not from
        // whatever an earlier test left behind.
        QFile::remove(Pfade::poolDatei());
        Testdaten::pool(Pfade::poolDatei(), 0);
        Testdaten::Turnier kopf;
        kopf.dauer = dauer;
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("haupt")) + QStringLiteral("/t.tm4");
        Testdaten::turnier(pfad, kopf, schützen);
        main = std::make_unique<TMainFRM>();
        installiereAnmeldung(*main);
        if (!main->öffneTurnierDatei(pfad))
            qFatal("Turnier");
        main->show();
    }
    // Writes the bytes to import.csv in the test folder, truncating earlier content. It returns
    // the path so it can be queued as the file dialog's next answer.
    QString datei(const QByteArray& inhalt) const
    {
        const QString pfad = Testumgebung::ordner() + QStringLiteral("/import.csv");
        QFile f(pfad);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(inhalt);
        return pfad;
    }
    // Reads archer names with SQL in ID order, past the Schütze cursor and its filter, so the
    // check sees what was stored.
    QStringList namen() const
    {
        QSqlQuery q(main->DBTurnier()->sql());
        q.exec(QStringLiteral("SELECT Name FROM \"Schütze\" ORDER BY ID"));
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
};
} // namespace

class TestDatenimport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void importUeberDasMenue()
    {
        Hauptfenster h(1);
        h.main->oeffneModulKnopf(anmeldungsFenster);
        QVERIFY(h.main->aktion(QStringLiteral("ImportDaten"))->isEnabled());
        QPointer<QWidget> vorher = h.main->modul(anmeldungsFenster);
        // This filter has to survive the import; after it, gefiltert() and filter() must still
        // report it.
        h.main->Schütze()->setzeFilter(QStringLiteral("\"ID\" >= ?"), {1});
        h.main->Schütze()->setzeGefiltert(true);
        // The third line names an archer who is registered already: read, but nobody added.
        Dialoge::setzeNächsteAntwort(h.datei("Maier;hans;x;x;x;x;x;Senioren;Recurve;SV Nord\r\nRoth;eva;x;x;x;x;x;Damen;Blank;SV Süd\r\n"
                                             "0001;Schütze;x;x;x;x;x;Damen;Blank;SV Süd\r\n"));
        // Two dialogs must follow: the file-open dialog, answered with the queued path, then the
        // summary.
        h.main->aktion(QStringLiteral("ImportDaten"))->trigger();
        QCOMPARE(Dialoge::gezeigt().value(0).art, QStringLiteral("öffnen"));
        QCOMPARE(Dialoge::gezeigt().value(0).titel, QStringLiteral("Daten Importieren"));
        QCOMPARE(Dialoge::gezeigt().size(), 2); // the summary
        QCOMPARE(Dialoge::gezeigt().value(1).titel, QStringLiteral("Daten Importieren"));
        QCOMPARE(Dialoge::gezeigt().value(1).text,
                 QStringLiteral("Der Import ist vollständig.\n\nZeilen gelesen: 3 von 3\nSchützen hinzugefügt: 2\n"
                                "Zeilen ohne neuen Schützen (Name schon angemeldet): 1"));
        // Worked example: "Maier;hans" becomes "Hans Maier", the second field capitalised and put
        // first. The fixture's "Schütze 0001" keeps the lowest ID, which is why the line
        // "0001;Schütze" counted as already registered.
        QCOMPARE(h.namen(), (QStringList{QStringLiteral("Schütze 0001"), QStringLiteral("Hans Maier"), QStringLiteral("Eva Roth")}));
        QVERIFY(textZuListe(h.main->Turnier()->text(QStringLiteral("Klassen"))).contains(QStringLiteral("Senioren")));
        // Clean-up: filter back, buttons usable, progress range back, the registration window reopened.
        QVERIFY(h.main->Schütze()->gefiltert());
        QCOMPARE(h.main->Schütze()->filter(), QStringLiteral("\"ID\" >= ?"));
        QCOMPARE(h.main->Schütze()->anzahl(), 3);
        QVERIFY(h.main->findChild<QWidget*>(QStringLiteral("Panel1"))->isEnabled());
        QCOMPARE(h.main->Fortschritt()->maximum(), 100);
        // The QPointer taken before the import is now null, so the old registration window was
        // destroyed. The window found next is a new one whose own cursor already sees all three
        // archers.
        QVERIFY(vorher.isNull());
        auto* neu = qobject_cast<TAnmeldungFRM*>(h.main->modul(anmeldungsFenster));
        QVERIFY(neu);
        QCOMPARE(neu->schütze().anzahl(), 3);
        // The Turnier reactions are attached again.
        QVERIFY(bool(h.main->Turnier()->reaktionen.nachSpeichern));
    }

    void abbruchWirdGemeldet()
    {
        // The third CSV line lacks the tenth field, and the import stops there. The two archers
        // before it stay, the summary reports 3 of 4 lines read, and Panel1 is enabled again.
        Hauptfenster h;
        Dialoge::setzeNächsteAntwort(h.datei("Maier;hans;;;;;;H;B;V\nRoth;eva;;;;;;H;B;V\nZahn;udo;;;;;;H;B\nKurz;kai;;;;;;H;B;V\n"));
        // No registration window is opened here, so the test enables the import action by hand
        // before triggering it.
        h.main->aktion(QStringLiteral("ImportDaten"))->setEnabled(true);
        h.main->aktion(QStringLiteral("ImportDaten"))->trigger();
        QCOMPARE(h.namen().size(), 2);
        const auto g = Dialoge::gezeigt();
        QCOMPARE(g.size(), 2);
        QVERIFY(g.at(1).text.startsWith(QStringLiteral("Der Import wurde in Zeile 3 beendet.\n")));
        QVERIFY(g.at(1).text.contains(QStringLiteral("die 2 Zeilen davor")));
        QVERIFY(g.at(1).text.endsWith(QStringLiteral("Zeilen gelesen: 3 von 4\nSchützen hinzugefügt: 2\n"
                                                     "Zeilen ohne neuen Schützen (Name schon angemeldet): 0")));
        QVERIFY(h.main->findChild<QWidget*>(QStringLiteral("Panel1"))->isEnabled());
    }

    // No timer, socket or click runs while the import's transaction is open: a zero timer
    // started before the import runs only after the commit, and it does run then.
    void importLaesstNichtsInDieTransaktion()
    {
        // The 200 generated lines plus the fixture's one archer give 201 names. The clubs cycle
        // through "SV 0" to "SV 6" via i % 7.
        Hauptfenster h(1);
        QByteArray inhalt;
        for (int i = 0; i < 200; ++i)
            inhalt += QStringLiteral("Nach%1;vor%1;x;x;x;x;x;Herren;Blank;SV %2\n").arg(i).arg(i % 7).toUtf8();
        Dialoge::setzeNächsteAntwort(h.datei(inhalt));
        h.main->aktion(QStringLiteral("ImportDaten"))->setEnabled(true);
        // The probe gets both databases the import writes to. QTRY_VERIFY waits until it has run
        // at least once, and inTransaktion must then still be 0.
        Transaktionssonde sonde([&h] { return QList<Datenbank*>{h.main->DBTurnier(), h.main->PoolDB()}; });
        h.main->aktion(QStringLiteral("ImportDaten"))->trigger();
        QCOMPARE(h.namen().size(), 201);
        QTRY_VERIFY(sonde.läufe > 0);
        QCOMPARE(sonde.inTransaktion, 0);
    }

    void abgebrochenOderUnlesbar()
    {
        // With no queued answer, the file dialog counts as cancelled, and only that one dialog is
        // logged. A path to a missing file then yields a "cannot be read" message, and no archer
        // is added to the empty fixture.
        Hauptfenster h;
        h.main->aktion(QStringLiteral("ImportDaten"))->setEnabled(true);
        h.main->aktion(QStringLiteral("ImportDaten"))->trigger(); // dialog cancelled
        QCOMPARE(Dialoge::gezeigt().size(), 1);
        Dialoge::setzeNächsteAntwort(QString(Testumgebung::ordner() + QStringLiteral("/fehlt.csv")));
        h.main->aktion(QStringLiteral("ImportDaten"))->trigger();
        QVERIFY(Dialoge::gezeigt().last().text.contains(QStringLiteral("kann nicht gelesen werden")));
        QVERIFY(h.namen().isEmpty());
    }

    void alleAnwesend()
    {
        // Three archers in a one-day tournament. Archer 2 gets AnwTage NULL and archer 3 gets
        // AnwTage 2, both with SZ_Druck1 cleared. Afterwards only archer 2 changed, to 12 with
        // both print flags, archer 3 kept 2/0/0, and the progress maximum is 2.
        Hauptfenster h(3, 1);
        h.main->DBTurnier()->ausführen(QStringLiteral("UPDATE \"Schütze\" SET AnwTage = NULL, SZ_Druck1 = 0 WHERE ID = 2"));
        h.main->DBTurnier()->ausführen(QStringLiteral("UPDATE \"Schütze\" SET AnwTage = 2, SZ_Druck1 = 0 WHERE ID = 3"));
        // The UPDATEs went straight to the database, so the cursor is refreshed before the action
        // reads it.
        h.main->Schütze()->aktualisieren();
        h.main->oeffneModulKnopf(anmeldungsFenster);
        QVERIFY(h.main->aktion(QStringLiteral("AlleAnwesend"))->isEnabled());
        h.main->aktion(QStringLiteral("AlleAnwesend"))->trigger();
        QSqlQuery q(h.main->DBTurnier()->sql());
        q.exec(QStringLiteral("SELECT AnwTage, SZ_Druck1, SZ_Druck2 FROM \"Schütze\" ORDER BY ID"));
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1/%2/%3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toInt());
        QCOMPARE(r, (QStringList{QStringLiteral("1/1/0"), QStringLiteral("12/1/1"), QStringLiteral("2/0/0")}));
        QVERIFY(h.main->modul(anmeldungsFenster));
        QCOMPARE(h.main->Fortschritt()->maximum(), 2);
    }

    // Names and clubs the import added to the pool are offered by the registration window
    // that opens again after the import.
    void importierteNamenWerdenVervollstaendigt()
    {
        // After one imported line, the reopened window's Name and Verein combo boxes must offer
        // "Hans Maier" and "SV Nord" as exact matches.
        Hauptfenster h;
        h.main->oeffneModulKnopf(anmeldungsFenster);
        Dialoge::setzeNächsteAntwort(h.datei("Maier;hans;x;x;x;x;x;Senioren;Recurve;SV Nord\r\n"));
        h.main->aktion(QStringLiteral("ImportDaten"))->trigger();
        // The window is looked up again after the import, because the import replaces the old one.
        auto* fenster = qobject_cast<TAnmeldungFRM*>(h.main->modul(anmeldungsFenster));
        QVERIFY(fenster);
        auto* name = fenster->findChild<QComboBox*>(QStringLiteral("Name"));
        auto* verein = fenster->findChild<QComboBox*>(QStringLiteral("Verein"));
        QVERIFY(name->findText(QStringLiteral("Hans Maier"), Qt::MatchExactly) >= 0);
        QVERIFY(verein->findText(QStringLiteral("SV Nord"), Qt::MatchExactly) >= 0);
    }
};

VENDREL_TEST_MAIN(TestDatenimport)
#include "tst_datenimport.moc"
