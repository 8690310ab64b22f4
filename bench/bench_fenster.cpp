// SPDX-License-Identifier: GPL-3.0-or-later
// The single actions the desk waits for, through the real windows, at 500 and 5,000
// archers with a pool of 20,000 names: opening the registration, results and evaluation
// windows, saving one registration, storing one result. Each figure is the median of
// several runs, timed until the event loop is idle again (every event the action left
// behind handled: layout, painting, deferred work), and is printed beside its goal in ms.
//
// Output: one line per figure, "TABELLE|figure|product|anchor|ratio", and one line per
// action "WACHSTUM|action|cost at 5,000 / cost at 500".
//
// Profiling: under valgrind --tool=callgrind --collect-atstart=no only the measured actions
// are counted, each action dumped on its own ("anmeldung-500", ...). VENDREL_BENCH_RUNDEN sets
// the number of runs (default 7), VENDREL_BENCH_NUR one size (500 or 5000).
#include "core/speicherhaltung.h"
#include "bench/callgrind.h"
#include "core/pfade.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "evaluation/installation.h"
#include "registration/anmeldungfrm.h"
#include "registration/installation.h"
#include "results/ergebnisfrm.h"
#include "results/ergebnisgitter.h"
#include "results/installation.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {
constexpr int ModulAnmeldung = 2, ModulErgebnisse = 5, ModulAuswertung = 6;

int runden()
{
    const int n = qEnvironmentVariableIntValue("VENDREL_BENCH_RUNDEN");
    return n > 0 ? n : 7;
}

double median(QList<double> werte)
{
    std::sort(werte.begin(), werte.end());
    return werte.isEmpty() ? 0 : werte[werte.size() / 2];
}

// Runs the event loop until it is idle: passes that find nothing to do, twice in a row
// (an event handled may post the next one), deferred deletions included. Timers that are
// not due yet (the station timer, a lamp) do not count as pending work.
void bisLeerlauf()
{
    QAbstractEventDispatcher* verteiler = QAbstractEventDispatcher::instance();
    for (int leer = 0; leer < 2;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        leer = verteiler->processEvents(QEventLoop::AllEvents) ? 0 : leer + 1;
    }
}

double miss(const char* aktion, int n, const std::function<void()>& arbeit)
{
    QElapsedTimer uhr;
    CALLGRIND_TOGGLE_COLLECT;
    uhr.start();
    arbeit();
    bisLeerlauf();
    const double ms = double(uhr.nsecsElapsed()) / 1e6;
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT(qPrintable(QStringLiteral("%1-%2").arg(QLatin1String(aktion)).arg(n)));
    Q_UNUSED(aktion)
    Q_UNUSED(n)
    return ms;
}

// A two-day tournament of n archers on one course of 50 targets (groups of 10 at 500 archers,
// of 100 at 5,000), about half of them with points on both days.
QString turnier(int n)
{
    Testdaten::Turnier kopf;
    kopf.dauer = 2;
    kopf.zieleP1 = 50;
    const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("fenster%1").arg(n)) + QStringLiteral("/t.tm4");
    Testdaten::turnier(pfad, kopf, n);
    Datenbank db(pfad);
    db.öffnen({});
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = (\"ID\" * 37) % 400, \"Punkte2\" = (\"ID\" * 53) % 400, "
                                "\"Kill\" = \"ID\" % 17, \"Körper\" = \"ID\" % 23 WHERE \"ID\" % 2 = 0"));
    db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"PunkteGes\" = \"Punkte1\" + \"Punkte2\", "
                                "\"Wertung\" = \"Punkte1\" + \"Punkte2\" + \"Kill\" / 100.0 + \"Körper\" / 10000.0 WHERE \"ID\" % 2 = 0"));
    return pfad;
}

struct Zahlen
{
    std::map<QString, double> ms;
};

Zahlen messe(int n)
{
    Zahlen z;
    TMainFRM main;
    installiereAnmeldung(main);
    installiereErgebnisse(main);
    installiereAuswertung(main);
    main.resize(1366, 768);
    main.show();
    bisLeerlauf();
    if (!main.öffneTurnierDatei(turnier(n)))
        qFatal("Turnier nicht geöffnet");
    bisLeerlauf();

    auto schließen = [&main] {
        main.SchließeAlleModulfenster();
        bisLeerlauf();
    };
    QList<double> anmeldung, speichern, ergebnisse, ergebnis, auswertung;
    for (int r = 0, runs = runden(); r < runs; ++r) {
        anmeldung << miss("anmeldung", n, [&] { main.oeffneModulKnopf(ModulAnmeldung); });
        auto* f = qobject_cast<TAnmeldungFRM*>(main.modul(ModulAnmeldung));
        if (!f)
            qFatal("Anmeldung fehlt");
        auto* name = f->findChild<QComboBox*>(QStringLiteral("Name"));
        auto* verein = f->findChild<QComboBox*>(QStringLiteral("Verein"));
        auto* klasse = f->findChild<QComboBox*>(QStringLiteral("Klasse"));
        auto* bogen = f->findChild<QComboBox*>(QStringLiteral("Bogen"));
        name->setEditText(QStringLiteral("Neuling %1").arg(r));
        verein->setEditText(QStringLiteral("SV Bank"));
        klasse->setCurrentIndex(0);
        bogen->setCurrentIndex(0);
        speichern << miss("speichern", n, [&] { f->SpeichernClick(); });
        schließen();

        ergebnisse << miss("ergebnisse", n, [&] { main.oeffneModulKnopf(ModulErgebnisse); });
        auto* e = qobject_cast<TErgebnisFRM*>(main.modul(ModulErgebnisse));
        if (!e)
            qFatal("Ergebnisse fehlen");
        // A scanned card finds the archer; the points typed and Enter store them.
        auto ziel = [e]() -> QWidget* { return e->grid()->editor() ? static_cast<QWidget*>(e->grid()->editor()) : e->grid(); };
        QTest::keyClicks(ziel(), QStringLiteral("$%1").arg(n / 2 + r));
        QTest::keyClick(ziel(), Qt::Key_Return);
        bisLeerlauf();
        ergebnis << miss("ergebnis", n, [&] {
            QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : ziel(), QStringLiteral("250"));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ziel(), Qt::Key_Return);
        });
        schließen();

        auswertung << miss("auswertung", n, [&] { main.oeffneModulKnopf(ModulAuswertung); });
        schließen();
    }
    {
        // The points really arrived: the benchmark measured stores, not idle keys.
        QSqlQuery q(main.DBTurnier()->sql());
        q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"Punkte1\" = 250 OR \"Punkte2\" = 250"));
        q.next();
        if (q.value(0).toInt() == 0)
            qFatal("Keine Punkte gespeichert");
    }
    main.BT_TurnierCloseClick();
    // The first opening of each window is shown on its own: the median would hide it (and
    // what is kept from one opening to the next, such as sort keys).
    z.ms[QStringLiteral("anmeldung-erst")] = anmeldung.value(0);
    z.ms[QStringLiteral("anmeldung")] = median(anmeldung);
    z.ms[QStringLiteral("speichern")] = median(speichern);
    z.ms[QStringLiteral("ergebnisse-erst")] = ergebnisse.value(0);
    z.ms[QStringLiteral("ergebnisse")] = median(ergebnisse);
    z.ms[QStringLiteral("ergebnis")] = median(ergebnis);
    z.ms[QStringLiteral("auswertung-erst")] = auswertung.value(0);
    z.ms[QStringLiteral("auswertung")] = median(auswertung);
    return z;
}

void zeile(const char* figur, double ms, double ziel)
{
    std::printf("TABELLE|%s|%.1f ms|%.0f ms (Ziel)|%.2f\n", figur, ms, ziel, ms / ziel);
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Testumgebung::einrichten();
    behalteFreienSpeicher(); // as Vendrel's process
    QApplication app(argc, argv);
    Dialoge::setzeTestmodus(true);
    QDir().mkpath(Pfade::einstellungsOrdner());
    Testdaten::pool(Pfade::poolDatei(), 20000);

    // One size only (for profiling one case): its figures, no growth.
    const int nur = qEnvironmentVariableIntValue("VENDREL_BENCH_NUR");
    const Zahlen k = nur == 5000 ? Zahlen{} : messe(500);
    const Zahlen g = nur == 500 ? Zahlen{} : messe(5000);
    const struct
    {
        const char* schlüssel;
        const char* figur;
        double zielKlein, zielGroß;
    } aktionen[] = {
        {"anmeldung-erst", "Anmeldung öffnen, erstes Mal", 50, 100},
        {"anmeldung", "Anmeldung öffnen", 50, 100},
        {"speichern", "Anmeldung speichern", 30, 50},
        {"ergebnisse-erst", "Ergebnisse öffnen, erstes Mal", 50, 100},
        {"ergebnisse", "Ergebnisse öffnen", 50, 100},
        {"auswertung-erst", "Auswertung öffnen, erstes Mal", 50, 100},
        {"auswertung", "Auswertung öffnen", 50, 100},
        {"ergebnis", "Ergebnis speichern", 20, 20},
    };
    for (const auto& a : aktionen) {
        const QString schlüssel = QString::fromLatin1(a.schlüssel), figur = QString::fromUtf8(a.figur);
        if (!k.ms.empty())
            zeile(qPrintable(QStringLiteral("%1, 500 Schützen").arg(figur)), k.ms.at(schlüssel), a.zielKlein);
        if (!g.ms.empty())
            zeile(qPrintable(QStringLiteral("%1, 5000 Schützen").arg(figur)), g.ms.at(schlüssel), a.zielGroß);
        if (!k.ms.empty() && !g.ms.empty())
            std::printf("WACHSTUM|%s|%.2f\n", a.figur, g.ms.at(schlüssel) / k.ms.at(schlüssel));
    }
    return 0;
}
