// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of both programs, as a screen reader meets it: no reachable control without
// a name. New windows join by a line in fenster() below.
#include "cards/druckenfrm.h"
#include "cards/installation.h"
#include "desk/dialoge.h"
#include "core/internet.h"
#include "desk/mainfrm.h"
#include "desk/modulfenster.h"
#include "desk/splashfrm.h"
#include "desk/turniertagfrm.h"
#include "evaluation/ergebnisbuchfrm.h"
#include "evaluation/installation.h"
#include "groups/auslosungfrm.h"
#include "groups/auslosungsdaten.h"
#include "groups/installation.h"
#include "online/aktualisierung.h"
#include "online/uberfrm.h"
#include "registration/historyfrm.h"
#include "registration/installation.h"
#include "results/fehlendekartenfrm.h"
#include "results/installation.h"
#include "results/rechnerfrm.h"
#include "results/telefoneingabenfrm.h"
#include "setup/installation.h"
#include "tests/station/stationstest.h"
#include "tests/support/bildschirmleser.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"
#include "web/ergebnisnetzfrm.h"
#include "web/installation.h"

#include <QAction>
#include <QPushButton>

#include <functional>
#include <map>
#include <memory>

namespace {

// The programs' windows with a tournament of two courses and a few archers in groups.
struct Umgebung
{
    // Path of the tournament file written in initTestCase; öffneTurnier opens it only when the
    // main window has no tournament open.
    QString turnier;
    // Every factory reaches modules, actions and child windows through this window, so it is
    // created before any row runs and is reset last in cleanupTestCase.
    std::unique_ptr<TMainFRM> main;
    // Filled over the network by manager in initTestCase; its row returns it unchanged and the
    // test never hides it.
    std::unique_ptr<TForm1> station;
    std::unique_ptr<TestManager> manager;
    std::unique_ptr<TSplashFRM> splash;
    // Each row that builds such a window assigns here, which destroys the previous row's window,
    // so at most one of them lives at a time.
    std::unique_ptr<QWidget> eigenesFenster; // a window the program creates only for its modal use

    // Rows that need an open tournament call this, so they still work after the Neues Turnier row
    // has closed it. A failed open stops the whole run through qFatal instead of failing one row.
    void öffneTurnier()
    {
        if (!main->turnierOffen()) {
            QString fehler;
            if (!main->öffneTurnierDatei(turnier, &fehler))
                qFatal("Turnier nicht geöffnet: %s", qPrintable(fehler));
        }
        // The Neues Turnier row sets this caption to "Turnier Neu" before clicking, so the
        // settings caption is put back each time a tournament is needed.
        main->knopf(QStringLiteral("BT_TurnierNeu"))->setText(QStringLiteral("Turniereinstellungen"));
        main->EnableButtons();
    }
    // Settings are reached by the same button click a user makes; every other kind goes through
    // oeffneModulKnopf. The result is whatever main->modul gives, and a null is caught by the
    // QVERIFY2 in the test.
    QWidget* modul(int art)
    {
        öffneTurnier();
        if (art == Modulfenster::Einstellungen)
            main->BT_TurnierNeuClick();
        else
            main->oeffneModulKnopf(art);
        return main->modul(art);
    }
    // For windows the main window holds as children: finds the first child of type T, shows it and
    // returns it, or returns nullptr when there is none.
    template <typename T> QWidget* dauerfenster()
    {
        auto* f = main->findChild<T*>();
        if (f)
            f->show(); // shown as a user gets it, without its modal loop
        return f;
    }
};

using Fabrik = std::function<QWidget*(Umgebung&)>;

// name -> how to show it; each returns the window to walk.
const std::map<QString, Fabrik>& fenster()
{
    // Built once on first call. std::map orders the rows by QString comparison, so the data rows
    // run in that order, not in the order written here. All rows share one Umgebung, so state left
    // by a row, such as a closed tournament, carries into the next.
    static const std::map<QString, Fabrik> tabelle{
        {QStringLiteral("Vendrel Hauptfenster"), [](Umgebung& u) -> QWidget* { return u.main.get(); }},
        {QStringLiteral("Neues Turnier"),
         [](Umgebung& u) -> QWidget* {
             // Closes the open tournament so that the click opens the new-tournament module; later
             // rows reopen it through öffneTurnier.
             u.main->BT_TurnierCloseClick();
             u.main->knopf(QStringLiteral("BT_TurnierNeu"))->setText(QStringLiteral("Turnier Neu"));
             u.main->BT_TurnierNeuClick();
             return u.main->modul(Modulfenster::NeuesTurnier);
         }},
        {QStringLiteral("Turniereinstellungen"), [](Umgebung& u) { return u.modul(Modulfenster::Einstellungen); }},
        {QStringLiteral("Anmeldung"), [](Umgebung& u) { return u.modul(Modulfenster::Anmeldung); }},
        {QStringLiteral("Gruppen"), [](Umgebung& u) { return u.modul(Modulfenster::Kolventa); }},
        {QStringLiteral("Schießkarten"), [](Umgebung& u) { return u.modul(Modulfenster::Schießkarten); }},
        {QStringLiteral("Ergebnisse"), [](Umgebung& u) { return u.modul(Modulfenster::Ergebnisse); }},
        {QStringLiteral("Auswertung"), [](Umgebung& u) { return u.modul(Modulfenster::Auswertung); }},
        {QStringLiteral("History"), [](Umgebung& u) { return u.dauerfenster<THistoryFRM>(); }},
        {QStringLiteral("Auslosung"),
         [](Umgebung& u) -> QWidget* {
             u.öffneTurnier();
             const GruppenKopf kopf{10, 5, 2, QStringLiteral("Gelb"), QStringLiteral("Rot")};
             // leseLoszeilen reads from the main window's archer table, which needs the tournament
             // opened just above; the header values are fixed test values passed as they are.
             u.eigenesFenster = std::make_unique<TAuslosungFRM>(leseLoszeilen(*u.main->Schütze()), kopf, 2, u.main.get());
             u.eigenesFenster->show();
             return u.eigenesFenster.get();
         }},
        {QStringLiteral("Ergebnisse im Netz"),
         [](Umgebung& u) -> QWidget* {
             // Triggers the action as a user would, then looks up the window it created among
             // main's children; null if the action made none.
             u.main->aktion(QStringLiteral("ErgebnisseImNetz"))->trigger();
             return u.main->findChild<TErgebnisNetzFRM*>();
         }},
        {QStringLiteral("Telefoneingaben"),
         [](Umgebung& u) -> QWidget* {
             u.öffneTurnier();
             // Built on the database and the open tournament of the main window, both available
             // only after öffneTurnier.
             u.eigenesFenster = std::make_unique<TTelefonEingabenFRM>(*u.main->DBTurnier(), u.main.get(), &u.main->offenesTurnier());
             u.eigenesFenster->show();
             return u.eigenesFenster.get();
         }},
        {QStringLiteral("Fehlende Karten"),
         [](Umgebung& u) -> QWidget* {
             u.öffneTurnier();
             u.eigenesFenster = std::make_unique<TFehlendeKartenFRM>(*u.main, 1, u.main.get());
             u.eigenesFenster->show();
             return u.eigenesFenster.get();
         }},
        {QStringLiteral("Ergebnisbuch"),
         [](Umgebung& u) -> QWidget* {
             // Needs no open tournament; it gets a list with one entry, and that entry is also
             // passed as the selection.
             u.eigenesFenster =
                 std::make_unique<TErgebnisbuchFRM>(QStringList{QStringLiteral("PDF-Datei")}, QStringLiteral("PDF-Datei"), u.main.get());
             u.eigenesFenster->show();
             return u.eigenesFenster.get();
         }},
        {QStringLiteral("Punkterechner"),
         [](Umgebung& u) -> QWidget* {
             u.eigenesFenster = std::make_unique<TRechnerFRM>(u.main.get());
             u.eigenesFenster->show();
             return u.eigenesFenster.get();
         }},
        {QStringLiteral("Druckfortschritt"), [](Umgebung& u) { return u.dauerfenster<TDruckenFRM>(); }},
        {QStringLiteral("Über"), [](Umgebung& u) { return u.dauerfenster<TÜberFRM>(); }},
        {QStringLiteral("Turniertag"), [](Umgebung& u) { return u.dauerfenster<TTurnierTagFRM>(); }},
        {QStringLiteral("Startfenster"),
         [](Umgebung& u) -> QWidget* {
             // Kept in its own member rather than eigenesFenster, so a later row does not destroy
             // it.
             u.splash = std::make_unique<TSplashFRM>();
             u.splash->show();
             return u.splash.get();
         }},
        {QStringLiteral("Kolventa"), [](Umgebung& u) -> QWidget* { return u.station.get(); }},
    };
    return tabelle;
}

} // namespace

class TestBarrierefreiheit : public QObject
{
    Q_OBJECT
    Umgebung m_u;

private Q_SLOTS:
    void initTestCase()
    {
        // Set before the main window is created, so every window starts with this default.
        Internet::setzeVorgabe(false);
        // Two days, two courses, five targets on the first course; Testdaten writes the file into
        // a fresh folder and its return value becomes the path that öffneTurnier uses.
        Testdaten::Turnier kopf;
        kopf.dauer = 2;
        kopf.parcours = 2;
        kopf.zieleP1 = 5;
        m_u.turnier = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("turnier")) + QStringLiteral("/t.tm4"), kopf, 12);
        m_u.main = std::make_unique<TMainFRM>();
        m_u.main->setzeBefehlszeile({});
        // The rows rely on what these calls put into the main window, so all of them run before it
        // is shown and before any row.
        installiereEinrichtung(*m_u.main);
        installiereAnmeldung(*m_u.main);
        installiereAktualisierung(*m_u.main);
        installiereSchiesskarten(*m_u.main);
        installiereErgebnisse(*m_u.main);
        installiereAuswertung(*m_u.main);
        installiereGruppen(*m_u.main);
        installiereNetz(*m_u.main);
        // Same size as the station, so both programs are checked at one screen size.
        m_u.main->resize(1366, 768);
        m_u.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_u.main.get()));

        // The station with boards of both courses and archers on them.
        m_u.station = neueStation(QStringLiteral("station"), QSize(1366, 768));
        // Waits up to 30 s for the station's own connection before the manager connects to its TCP
        // port.
        QTRY_VERIFY_WITH_TIMEOUT(m_u.station->server().eigeneVerbindungSteht(), 30000);
        m_u.manager = std::make_unique<TestManager>();
        QVERIFY(m_u.manager->verbinde(m_u.station->server().tcpPort()));
        // One tournament header followed by six archer records; i > 5 gives the sixth archer a
        // last argument of 2 and the other five 1.
        QList<TNetzwerkRecord> records{TNetzwerkRecord::turnierKopf(QStringLiteral("Zugang"), 2, 5, 10)};
        for (int i = 1; i <= 6; ++i)
            records << TNetzwerkRecord::schütze(QStringLiteral("Schütze %1").arg(i), i, i, i > 5 ? 2 : 1);
        m_u.manager->sende(records);
        // Both counts must match at once, 10 boards and 6 table rows, before the windows are
        // walked.
        QTRY_VERIFY_WITH_TIMEOUT(m_u.station->brett().anzahlBretter() == 10 && m_u.station->tabelle().anzahl() == 6, 30000);
    }
    // eigenesFenster has main as its Qt parent, so it is reset before main; the station goes after
    // its manager, and main is reset last.
    void cleanupTestCase()
    {
        m_u.splash.reset();
        m_u.eigenesFenster.reset();
        m_u.manager.reset();
        m_u.station.reset();
        m_u.main.reset();
    }

    // One data row per table entry, named by its key, so a failure names the window.
    void jedesSteuerelementHatEinenNamen_data()
    {
        QTest::addColumn<QString>("name");
        for (const auto& [name, fabrik] : fenster())
            QTest::newRow(qPrintable(name)) << name;
    }
    void jedesSteuerelementHatEinenNamen()
    {
        QFETCH(QString, name);
        Dialoge::verwerfeAntworten();
        // at() cannot miss here, because the names come from the same table.
        QWidget* f = fenster().at(name)(m_u);
        QVERIFY2(f, qPrintable(name));
        // Waits on the top-level window, because a module may be a widget inside main rather than
        // a window.
        QVERIFY(QTest::qWaitForWindowExposed(f->window()));
        const QStringList mängel = Bildschirmleser::mängel(f);
        // The failure message lists every defect on its own line.
        QVERIFY2(mängel.isEmpty(), qPrintable(mängel.join(QLatin1Char('\n'))));
        // Hides the row's own window so it does not cover later rows; main and the station stay
        // shown, and module widgets inside main are not windows.
        if (f->isWindow() && f != m_u.main.get() && f != m_u.station.get())
            f->hide();
    }
};

VENDREL_TEST_MAIN(TestBarrierefreiheit)
#include "tst_barrierefreiheit.moc"
