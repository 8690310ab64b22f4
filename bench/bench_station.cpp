// SPDX-License-Identifier: GPL-3.0-or-later
// The whole list from the manager to the station: a real Kolventa process on loopback and
// the manager's main window with a tournament of 2,000 archers, the registration window open
// (showing it switches the link on, as at the desk). The time runs from the
// moment the link is up and the list starts (the progress bar shows step 0 of the archer
// count) until the progress bar shows the last archer sent, and until the station's own
// file holds every archer (it has received and stored the whole list). Median of three
// runs, each with a fresh station.
#include "desk/mainfrm.h"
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
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {
constexpr int Schützen = 2000;

struct Zeiten
{
    double gesendet = -1, angekommen = -1;
};

// Archers in the station's file, read past the station through a connection of our own.
int schützenBeiDerStation(const QString& datei)
{
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("station"));
        db.setDatabaseName(datei);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=20"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Schütze\"")) && q.next())
                n = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("station"));
    return n;
}

// Looks every 5 ms, on a thread of its own so that the manager's event loop is not
// slowed, for the moment the station's file holds every archer.
class Beobachter
{
public:
    explicit Beobachter(const QString& datei)
        : m_faden([this, datei] {
              while (!m_ende) {
                  if (schützenBeiDerStation(datei) == Schützen) {
                      m_zeitpunkt = std::chrono::steady_clock::now();
                      m_fertig = true;
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          })
    {}
    ~Beobachter()
    {
        m_ende = true;
        m_faden.join();
    }
    // Waits at most a minute; empty when the list did not arrive.
    std::optional<std::chrono::steady_clock::time_point> warte()
    {
        for (int i = 0; i < 12000 && !m_fertig; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!m_fertig)
            return std::nullopt;
        return m_zeitpunkt;
    }

private:
    std::atomic<bool> m_ende{false}, m_fertig{false};
    std::chrono::steady_clock::time_point m_zeitpunkt;
    std::thread m_faden;
};

Zeiten lauf(const QString& pfad, int nr)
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

    Zeiten z;
    const QString stationsDatei = home + QStringLiteral("/Kolventa.tmp");
    {
        TMainFRM main;
        installiereGruppen(main);
        installiereAnmeldung(main);
        main.resize(1366, 768);
        main.show();
        if (!main.öffneTurnierDatei(pfad))
            qFatal("Turnier nicht geöffnet");
        QProgressBar* balken = main.Fortschritt();
        std::optional<std::chrono::steady_clock::time_point> start;
        QEventLoop schleife;
        QObject::connect(balken, &QProgressBar::valueChanged, &schleife, [&](int wert) {
            if (balken->maximum() != Schützen)
                return;
            if (wert == 0)
                start = std::chrono::steady_clock::now();
            else if (start && wert == Schützen) {
                z.gesendet = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - *start).count();
                schleife.quit();
            }
        });
        Beobachter beobachter(stationsDatei);
        QTimer::singleShot(120000, &schleife, &QEventLoop::quit);
        main.oeffneModulKnopf(2);
        balken->reset(); // so the list's first step (0) shows as a change
        schleife.exec();
        if (const auto gespeichert = beobachter.warte(); gespeichert && start)
            z.angekommen = std::chrono::duration<double, std::milli>(*gespeichert - *start).count();
        main.station().setzeTimer(false);
        main.BT_TurnierCloseClick();
    }
    station.terminate();
    if (!station.waitForFinished(5000))
        station.kill();
    if (z.gesendet < 0 || z.angekommen < 0)
        qFatal("Die Liste kam nicht an");
    return z;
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
    QList<double> gesendet, angekommen;
    for (int i = 0; i < 3; ++i) {
        const Zeiten z = lauf(pfad, i);
        gesendet << z.gesendet;
        angekommen << z.angekommen;
    }
    std::sort(gesendet.begin(), gesendet.end());
    std::sort(angekommen.begin(), angekommen.end());
    std::printf("TABELLE|Station: ganze Liste, %d Schützen|%.0f ms|500 ms (Ziel)|%.2f\n", Schützen, gesendet[1], gesendet[1] / 500.0);
    std::printf("TABELLE|Station: ganze Liste gespeichert, %d Schützen|%.0f ms|500 ms (Ziel)|%.2f\n", Schützen, angekommen[1],
                angekommen[1] / 500.0);
    return 0;
}
