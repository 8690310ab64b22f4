// The whole list from the manager to the station: a real Kolventa process on loopback and
// the manager's main window with a tournament of 2,000 archers, the registration window open
// (showing it switches the link on, as at the desk). The time runs from the
// moment the link is up and the list starts (the progress bar shows step 0 of the archer
// count) until the progress bar shows the last archer sent. Median of three runs, each
// with a fresh station.
#include "core/mainfrm.h"
#include "groups/installation.h"
#include "registration/installation.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr int Schützen = 2000;

double lauf(const QString& pfad, int nr)
{
    QProcess station;
    QProcessEnvironment u = QProcessEnvironment::systemEnvironment();
    const QString home = Testumgebung::neuerOrdner(QStringLiteral("station%1").arg(nr));
    u.insert(QStringLiteral("HOME"), home);
    u.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    u.insert(QStringLiteral("TMPDIR"), home);
    station.setProcessEnvironment(u);
    station.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../kolventa"), {});
    if (!station.waitForStarted())
        qFatal("Kolventa startet nicht");

    double ms = -1;
    {
        TMainFRM main;
        installiereGruppen(main);
        installiereAnmeldung(main);
        main.resize(1366, 768);
        main.show();
        if (!main.öffneTurnierDatei(pfad))
            qFatal("Turnier nicht geöffnet");
        QProgressBar* balken = main.Fortschritt();
        QElapsedTimer uhr;
        QEventLoop schleife;
        QObject::connect(balken, &QProgressBar::valueChanged, &schleife, [&](int wert) {
            if (balken->maximum() != Schützen)
                return;
            if (wert == 0)
                uhr.start();
            else if (uhr.isValid() && wert == Schützen) {
                ms = double(uhr.nsecsElapsed()) / 1e6;
                schleife.quit();
            }
        });
        QTimer::singleShot(120000, &schleife, &QEventLoop::quit);
        main.oeffneModulKnopf(2);
        balken->reset(); // so the list's first step (0) shows as a change
        schleife.exec();
        main.station().setzeTimer(false);
        main.BT_TurnierCloseClick();
    }
    station.terminate();
    if (!station.waitForFinished(5000))
        station.kill();
    if (ms < 0)
        qFatal("Die Liste kam nicht an");
    return ms;
}
} // namespace

int main(int argc, char* argv[])
{
    Testumgebung::einrichten();
    // Ports of this run only, so a station running elsewhere on this machine is not met.
    const int basis = 41000 + int(getpid() % 2000) * 2;
    qputenv("VENDREL_UDP_PORT", QByteArray::number(basis));
    qputenv("VENDREL_TCP_PORT", QByteArray::number(basis + 1));
    qputenv("VENDREL_STATION_ADDRESS", "127.0.0.1");
    qputenv("VENDREL_LOCAL_IP", "127.0.0.1");
    QApplication app(argc, argv);
    Testdaten::Turnier kopf;
    kopf.dauer = 2;
    const QString pfad =
        Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("turnier")) + QStringLiteral("/t.tm4"), kopf, Schützen);
    QList<double> zeiten;
    for (int i = 0; i < 3; ++i)
        zeiten << lauf(pfad, i);
    std::sort(zeiten.begin(), zeiten.end());
    std::printf("TABELLE|Station: ganze Liste, %d Schützen|%.0f ms|500 ms (Ziel)|%.2f\n", Schützen, zeiten[1], zeiten[1] / 500.0);
    return 0;
}
