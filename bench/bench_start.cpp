// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the main window on screen, with a pool of 20,000 names, beside a minimal Qt
// Widgets window (QMainWindow with a menu and a status bar) started the same way. Each run
// is a fresh process: the time runs from starting it until it reports its window exposed,
// the memory is the process's peak resident size at that moment. Medians of 15 runs.
// The splash window's fixed pause (TMainFRM::Startpause) is part of the start but no work;
// the comparison leaves it out and the line before it shows the time with it. The processor
// time the process used until then (user and system) needs no such correction, and other
// programs on a busy machine stretch it less than the time on the clock.
//
//   bench_start            runs both kinds in turn and prints the comparison
//   bench_start --kind X   one start of kind "vendrel" or "minimal" (used by the above)
#include "app/start.h"
#include "desk/anwendung.h"
#include "core/einzelinstanz.h"
#include "desk/mainfrm.h"
#include "tests/support/testdaten.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Peak resident size in kB, from /proc/self/status.
long spitzeKB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& zeile : f.readAll().split('\n'))
        if (zeile.startsWith("VmHWM:"))
            return zeile.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Processor time used by this process so far (user and system), in ms.
double rechenzeitMs()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(r.ru_utime) + ms(r.ru_stime);
}

// Reports the first exposure of the main window (not the splash) and ends the process at
// once (no clean-up that one kind would do and the other not). What `danach` does comes
// after the report and is not measured.
class Melder : public QObject
{
public:
    std::function<void()> danach;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Expose) {
            auto* w = qobject_cast<QWindow*>(o);
            const QWidgetList fenster = QApplication::topLevelWidgets();
            const bool hauptfenster = w && std::any_of(fenster.cbegin(), fenster.cend(),
                                                       [w](QWidget* f) { return qobject_cast<QMainWindow*>(f) && f->windowHandle() == w; });
            if (hauptfenster && w->isExposed()) {
                std::printf("BEREIT %ld %.3f\n", spitzeKB(), rechenzeitMs());
                std::fflush(stdout);
                if (danach)
                    danach();
                _exit(0);
            }
        }
        return false;
    }
};

int einStart(int argc, char* argv[], const QByteArray& art)
{
    Melder melder;
    if (art == "vendrel") {
        VendrelAnwendung app(argc, argv);
        auto instanz = std::make_unique<Doppelstart>(QStringLiteral("Vendrel"));
        if (!einzigeInstanz(*instanz))
            return 1;
        // The lock goes with the process as after a normal end: the next run takes a free
        // lock, not one left behind.
        melder.danach = [&instanz] { instanz.reset(); };
        app.installEventFilter(&melder);
        const std::unique_ptr<TMainFRM> main = starteHauptfenster();
        return app.exec();
    }
    QApplication app(argc, argv);
    QMainWindow w;
    w.menuBar()->addMenu(QStringLiteral("Datei"))->addAction(QStringLiteral("Beenden"));
    w.statusBar()->showMessage(QStringLiteral("Bereit"));
    w.resize(800, 600);
    app.installEventFilter(&melder);
    w.show();
    return app.exec();
}

struct Messung
{
    double ms = 0;
    long kb = 0;
    double rechenMs = 0;
};

Messung starte(const QString& programm, const QString& art, const QProcessEnvironment& umgebung)
{
    QProcess p;
    p.setProcessEnvironment(umgebung);
    QElapsedTimer uhr;
    uhr.start();
    p.start(programm, {QStringLiteral("--kind"), art});
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        if (p.canReadLine()) {
            const QByteArray zeile = p.readLine().trimmed();
            if (zeile.startsWith("BEREIT ")) {
                const QList<QByteArray> werte = zeile.mid(7).split(' ');
                Messung m{double(uhr.nsecsElapsed()) / 1e6, werte.value(0).toLong(), werte.value(1).toDouble()};
                p.waitForFinished(10000);
                return m;
            }
            continue;
        }
        p.waitForReadyRead(100);
    }
    qFatal("%s: kein Fenster (%s)", qPrintable(art), p.readAllStandardError().constData());
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && QByteArray(argv[1]) == "--kind")
        return einStart(argc, argv, argv[2]);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/home");
    const QString ordner = home + QStringLiteral("/.config/3D-Vendrel");
    QDir().mkpath(ordner);
    QDir().mkpath(dir.path() + QStringLiteral("/tmp"));
    Testdaten::pool(ordner + QStringLiteral("/3D-Vendrel.cfg"), 20000);
    QProcessEnvironment u = QProcessEnvironment::systemEnvironment();
    u.insert(QStringLiteral("HOME"), home);
    u.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    u.insert(QStringLiteral("TMPDIR"), dir.path() + QStringLiteral("/tmp"));
    if (!u.contains(QStringLiteral("QT_QPA_PLATFORM")))
        u.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    u.insert(QStringLiteral("VENDREL_STATION_ADDRESS"), QStringLiteral("127.0.0.1"));
    u.insert(QStringLiteral("VENDREL_LOCAL_IP"), QStringLiteral("127.0.0.1"));

    const QString selbst = QCoreApplication::applicationFilePath();
    QList<double> zeitV, zeitM, rechenV, rechenM;
    QList<long> kbV, kbM;
    starte(selbst, QStringLiteral("minimal"), u); // caches warm for both
    starte(selbst, QStringLiteral("vendrel"), u);
    for (int i = 0; i < 15; ++i) {
        const Messung m = starte(selbst, QStringLiteral("minimal"), u);
        const Messung v = starte(selbst, QStringLiteral("vendrel"), u);
        zeitM << m.ms;
        kbM << m.kb;
        rechenM << m.rechenMs;
        zeitV << v.ms;
        kbV << v.kb;
        rechenV << v.rechenMs;
    }
    auto median = [](auto l) {
        std::sort(l.begin(), l.end());
        return l[l.size() / 2];
    };
    const double mitPause = median(zeitV), tm = median(zeitM);
    const double tv = mitPause - TMainFRM::Startpause;
    const long mv = median(kbV), mm = median(kbM);
    const double rv = median(rechenV), rm = median(rechenM);
    std::printf("start-up: vendrel %.1f ms (with the %d ms splash pause) %ld kB, minimal window %.1f ms %ld kB\n", mitPause,
                TMainFRM::Startpause, mv, tm, mm);
    std::printf("TABELLE|Start bis Hauptfenster, Zeit ohne %d ms Startpause (Pool 20000)|%.0f ms|%.0f ms (minimales Fenster)|%.2f\n",
                TMainFRM::Startpause, tv, tm, tv / tm);
    std::printf("TABELLE|Start bis Hauptfenster, Rechenzeit (Pool 20000)|%.0f ms|%.0f ms (minimales Fenster)|%.2f\n", rv, rm, rv / rm);
    std::printf("TABELLE|Start bis Hauptfenster, Speicher (Pool 20000)|%ld kB|%ld kB (minimales Fenster)|%.2f\n", mv, mm,
                double(mv) / double(mm));
    return 0;
}
