// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/datenbank.h"
#include "desk/led.h"
#include "desk/mainfrm.h"
#include "groups/installation.h"
#include "groups/stationsclient.h"
#include "groups/tgruppenfrm.h"
#include "tests/groups/gruppentest.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
using Gruppentest::zeile;

QString tabelleAlsText(const QString& pfad)
{
    Datenbank db(pfad);
    db.öffnen({QStringLiteral("Schütze")});
    QSqlQuery q(db.sql());
    q.exec(QStringLiteral("SELECT * FROM \"Schütze\" ORDER BY \"ID\""));
    QString t;
    while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i)
            t += q.value(i).toString() + (q.value(i).isNull() ? QStringLiteral("<null>|") : QStringLiteral("|"));
        t += QLatin1Char('\n');
    }
    return t;
}

void sql(const QString& pfad, const QString& anweisung, const QVariantList& werte = {})
{
    Datenbank db(pfad);
    db.öffnen({QStringLiteral("Schütze")});
    db.ausführen(anweisung, werte);
}

QStringList einträge(const QListWidget* l)
{
    QStringList t;
    for (int i = 0; l && i < l->count(); ++i)
        t << l->item(i)->text();
    return t;
}

// The main window with the link client installed, a tournament open and the client aimed
// at the test station.
struct Aufbau
{
    std::unique_ptr<TMainFRM> main;
    StationsClient* client = nullptr;
    TLed* lampe = nullptr;

    Aufbau(const QString& pfad, const TestStation* station)
    {
        main = std::make_unique<TMainFRM>();
        installiereGruppen(*main);
        client = main->findChild<StationsClient*>(QStringLiteral("StationsClient"));
        lampe = main->Led();
        if (station)
            client->setzeZiel(QHostAddress(QHostAddress::LocalHost), station->udpPort(), station->tcpPort());
        main->show();
        if (!pfad.isEmpty() && !main->öffneTurnierDatei(pfad))
            qFatal("Turnier nicht geöffnet");
        // The tests drive the cycles themselves.
        client->setzeTimer(false);
    }
    ~Aufbau()
    {
        main->SchließeAlleModulfenster();
        client->setzeTimer(false);
    }
    QString statusText() const
    {
        const auto labels = main->statusBar()->findChildren<QLabel*>();
        return labels.isEmpty() ? QString() : labels.first()->text();
    }
    QAction* aktion(const char* name) const { return main->aktion(QString::fromLatin1(name)); }
    QPushButton* knopf(const char* name) const { return main->knopf(QString::fromLatin1(name)); }
};

QString turnierMit(const QString& ordner, int schützen, int parcours = 1)
{
    Testdaten::Turnier kopf;
    kopf.name = QStringLiteral("Frühjahrsturnier");
    kopf.dauer = parcours;
    kopf.parcours = parcours;
    kopf.zieleP1 = 6;
    return Testdaten::turnier(Testumgebung::neuerOrdner(ordner) + QStringLiteral("/t.tm4"), kopf, schützen);
}

bool verbinde(Aufbau& a, TestStation& station, int erwarteteRecords)
{
    a.client->Timer1Timer();
    return QTest::qWaitFor(
        [&] { return station.empfangen.size() >= erwarteteRecords && a.client->netzwerkStatus() == QStringLiteral("Kolventa: Verbunden"); },
        Testumgebung::WarteMs);
}
// The station holds everything the client sent: the client closes the link, and the
// station sees the end of the connection only after the last byte before it.
bool allesEmpfangen(Aufbau& a, TestStation& station)
{
    a.client->trennen();
    return QTest::qWaitFor(
        [&] { return !station.verbindungen.isEmpty() && station.verbindungen.last()->state() == QAbstractSocket::UnconnectedState; },
        Testumgebung::WarteMs);
}
} // namespace

class TestStationsClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findsStationAndSendsHeaderAndArchers()
    {
        const QString pfad = turnierMit(QStringLiteral("senden"), 0, 2);
        // Group beyond ZieleGes and empty go out as 0; no attendance days is sent as well.
        sql(pfad, QStringLiteral("INSERT INTO \"Schütze\" (\"Name\",\"Gruppe\",\"Parcours\",\"AnwTage\") VALUES ('Berta', 3, 1, 12)"));
        sql(pfad, QStringLiteral("INSERT INTO \"Schütze\" (\"Name\",\"Gruppe\",\"Parcours\",\"AnwTage\") VALUES ('Anton', 3, 1, 1)"));
        sql(pfad, QStringLiteral("INSERT INTO \"Schütze\" (\"Name\",\"Gruppe\",\"Parcours\",\"AnwTage\") VALUES ('Zora', 99, 2, 2)"));
        sql(pfad, QStringLiteral("INSERT INTO \"Schütze\" (\"Name\",\"Gruppe\",\"Parcours\") VALUES ('Ohne', NULL, NULL)"));
        sql(pfad, QStringLiteral("INSERT INTO \"Schütze\" (\"Name\",\"Gruppe\",\"Parcours\",\"AnwTage\") VALUES ('Emil', 8, 2, 12)"));
        TestStation station;
        station.antwort = "  127.0.0.1 \r\n";
        Aufbau a(pfad, &station);
        a.main->Schütze()->setzeIndex(QStringLiteral("ByName"));
        QVERIFY(a.main->Schütze()->finde(QStringLiteral("Name"), QStringLiteral("Emil")));
        QProgressBar* fortschritt = a.main->Fortschritt();
        QVector<int> fortschritte;
        connect(fortschritt, &QProgressBar::valueChanged, this, [&](int v) { fortschritte << v; });

        QVERIFY(verbinde(a, station, 6));
        QCOMPARE(station.anfragen, 1);
        QCOMPARE(station.empfangen.size(), 6);
        const TNetzwerkRecord kopf = station.empfangen[0];
        QCOMPARE(kopf, (TNetzwerkRecord{QStringLiteral("Anmeldung"), QStringLiteral("Frühjahrsturnier"), -1, -1, 2, 6, 12}));
        const QVector<TNetzwerkRecord> erwartet = {
            {QStringLiteral("Anmeldung"), QStringLiteral("Ohne"), 4, 0, 0, -1, 0},
            {QStringLiteral("Anmeldung"), QStringLiteral("Anton"), 2, 3, 1, -1, 1},
            {QStringLiteral("Anmeldung"), QStringLiteral("Berta"), 1, 3, 1, -1, 12},
            {QStringLiteral("Anmeldung"), QStringLiteral("Emil"), 5, 8, 2, -1, 12},
            {QStringLiteral("Anmeldung"), QStringLiteral("Zora"), 3, 0, 2, -1, 2},
        };
        QCOMPARE(station.empfangen.mid(1), erwartet);

        QCOMPARE(a.statusText(), QStringLiteral("Kolventa: Verbunden"));
        QCOMPARE(a.lampe->farbe(), TLed::Farbe::Gruen);
        QVERIFY(a.lampe->an());
        QVERIFY(a.main->zustand.StationVerbunden);
        QVERIFY(!a.client->timerLäuft());
        QCOMPARE(a.client->Verbindungsversuche(), 0);
        QCOMPARE(fortschritt->maximum(), 5);
        QCOMPARE(fortschritt->value(), 5);
        // The bar follows the records the system has taken: it only rises, up to all five.
        const QVector<int> schritte = fortschritte.mid(fortschritte.lastIndexOf(0) + 1);
        QVERIFY(!schritte.isEmpty());
        QVERIFY(std::adjacent_find(schritte.cbegin(), schritte.cend(), std::greater_equal<int>()) == schritte.cend());
        QVERIFY(schritte.first() > 0);
        QCOMPARE(schritte.last(), 5);
        QVERIFY(a.knopf("BT_Kolventa")->isEnabled());
        QVERIFY(a.knopf("BT_TurnierClose")->isEnabled());
        QVERIFY(a.aktion("Netzwerk1")->isEnabled());
        // The sort order and the record of the main window's cursor are put back.
        QCOMPARE(a.main->Schütze()->index(), QStringLiteral("ByName"));
        QCOMPARE(a.main->Schütze()->text(QStringLiteral("Name")), QStringLiteral("Emil"));

        // A cycle that finds the link up says so and stops.
        a.client->setzeTimer(true);
        a.client->Timer1Timer();
        QVERIFY(!a.client->timerLäuft());
        QVERIFY(!a.aktion("Stoppen1")->isEnabled());
        QCOMPARE(station.verbindungen.size(), 1);

        // Sends from the other windows go through the same link.
        QVERIFY(a.main->station().sende(TNetzwerkRecord::löschung(5)));
        QTRY_COMPARE(station.empfangen.size(), 7);
        QCOMPARE(station.empfangen.last(), TNetzwerkRecord::löschung(5));

        // The settings dialog restarts a connected link: the station gets header and list anew.
        station.empfangen.clear();
        a.main->station().neuStarten();
        QTRY_COMPARE(station.empfangen.size(), 6);
        QCOMPARE(station.empfangen[0], kopf);
        QCOMPARE(station.verbindungen.size(), 2);
        QTRY_COMPARE(a.statusText(), QStringLiteral("Kolventa: Verbunden"));
    }

    void emptyTournamentSendsHeaderOnly()
    {
        const QString pfad = turnierMit(QStringLiteral("leer"), 0);
        TestStation station;
        Aufbau a(pfad, &station);
        QVERIFY(!a.knopf("BT_Kolventa")->isEnabled());
        QVERIFY(verbinde(a, station, 1));
        QCOMPARE(a.main->Fortschritt()->value(), 0);
        QVERIFY(!a.knopf("BT_Kolventa")->isEnabled());
        QVERIFY(a.knopf("BT_TurnierClose")->isEnabled());
        QVERIFY(allesEmpfangen(a, station));
        QCOMPARE(station.empfangen.size(), 1);
        QCOMPARE(station.empfangen[0].ID, -1);
    }

    void givesUpAfterThirtyOneCyclesAndBlinks()
    {
        const QString pfad = turnierMit(QStringLiteral("aufgeben"), 3);
        TestStation station;
        station.antworten = false;
        Aufbau a(pfad, &station);
        a.client->setzeAntwortFrist(5);
        a.client->setzeTimer(true);
        QVector<bool> lit;
        for (int i = 1; i <= 30; ++i) {
            a.client->Timer1Timer();
            lit << a.lampe->an();
            QCOMPARE(a.lampe->farbe(), TLed::Farbe::Gelb);
        }
        QCOMPARE(a.client->Verbindungsversuche(), 30);
        QVERIFY(a.client->timerLäuft());
        QCOMPARE(a.statusText(), QStringLiteral("Netzwerk: Verbindung herstellen..."));
        QVERIFY(a.aktion("Stoppen1")->isEnabled());
        QCOMPARE(lit.mid(0, 4), (QVector<bool>{false, true, false, true}));

        a.client->Timer1Timer();
        QCOMPARE(a.client->Verbindungsversuche(), 31);
        QVERIFY(!a.client->timerLäuft());
        QCOMPARE(a.statusText(), QStringLiteral("Netzwerk: nicht verbunden"));
        QCOMPARE(a.lampe->farbe(), TLed::Farbe::Rot);
        QVERIFY(!a.lampe->an());
        QVERIFY(a.aktion("Netzwerk1")->isEnabled());
        QVERIFY(!a.aktion("Stoppen1")->isEnabled());
        QCOMPARE(station.anfragen, 31);
        QVERIFY(station.verbindungen.isEmpty());

        // "Neu Starten" begins anew.
        a.aktion("Netzwerk1")->trigger();
        QCOMPARE(a.client->Verbindungsversuche(), 0);
        QVERIFY(a.client->timerLäuft());
        QVERIFY(!a.aktion("Netzwerk1")->isEnabled());
        QCOMPARE(a.statusText(), QStringLiteral("Netzwerk: Nicht verbunden"));
        QCOMPARE(a.lampe->farbe(), TLed::Farbe::Gelb);
        QVERIFY(!a.lampe->an());
    }

    void successResetsTheCountOfAttempts()
    {
        const QString pfad = turnierMit(QStringLiteral("zuruecksetzen"), 2);
        TestStation station;
        station.antworten = false;
        Aufbau a(pfad, &station);
        a.client->setzeAntwortFrist(5);
        a.client->Timer1Timer();
        a.client->Timer1Timer();
        QCOMPARE(a.client->Verbindungsversuche(), 2);
        station.antworten = true;
        a.client->setzeAntwortFrist(500);
        QVERIFY(verbinde(a, station, 3));
        QCOMPARE(a.client->Verbindungsversuche(), 0);

        // The station goes away: red and lit, discovery again, a full 31 cycles allowed.
        station.trenneAlle();
        QTRY_VERIFY(!a.main->zustand.StationVerbunden);
        QCOMPARE(a.statusText(), QStringLiteral("Netzwerk: Nicht verbunden"));
        QCOMPARE(a.lampe->farbe(), TLed::Farbe::Rot);
        QVERIFY(a.lampe->an());
        QVERIFY(a.client->timerLäuft());
        QCOMPARE(a.main->Fortschritt()->value(), 0);
        a.client->setzeTimer(false);
        station.antworten = false;
        a.client->setzeAntwortFrist(5);
        for (int i = 0; i < 30; ++i)
            a.client->Timer1Timer();
        QCOMPARE(a.statusText(), QStringLiteral("Netzwerk: Verbindung herstellen..."));
        a.client->Timer1Timer();
        QCOMPARE(a.statusText(), QStringLiteral("Netzwerk: nicht verbunden"));

        // The next connection sends everything again.
        station.antworten = true;
        station.empfangen.clear();
        a.client->setzeAntwortFrist(500);
        QVERIFY(verbinde(a, station, 3));
        QCOMPARE(station.empfangen.size(), 3);
    }

    void discoveryWaitLetsEventsRun()
    {
        const QString pfad = turnierMit(QStringLiteral("warten"), 1);
        TestStation station;
        station.antworten = false;
        Aufbau a(pfad, &station);
        bool gelaufen = false;
        QTimer::singleShot(100, this, [&] { gelaufen = true; });
        QElapsedTimer uhr;
        uhr.start();
        a.client->Timer1Timer();
        const qint64 dauer = uhr.elapsed();
        QVERIFY(gelaufen);
        // It waited its half second and then returned (a bound far above any machine's need).
        QVERIFY2(dauer >= 450 && dauer < 60000, qPrintable(QString::number(dauer)));
    }

    void badPeersChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<bool>("mitServer");
        QTest::newRow("garbage reply") << QByteArray("\x00\xff garbage \x01", 13) << true;
        QTest::newRow("broadcast reply") << QByteArray("255.255.255.255") << true;
        QTest::newRow("empty reply") << QByteArray() << true;
        QTest::newRow("address refuses connections") << QByteArray("127.0.0.1") << false;
    }

    void badPeersChangeNothing()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(bool, mitServer);
        const QString pfad = turnierMit(QStringLiteral("schlecht"), 4);
        const QString vorher = tabelleAlsText(pfad);
        TestStation station;
        station.antwort = antwort;
        Aufbau a(pfad, &station);
        if (!mitServer) {
            // A port that surely has no listener: one we just gave back.
            QTcpServer frei;
            frei.listen(QHostAddress(QHostAddress::LocalHost), 0);
            const quint16 port = frei.serverPort();
            frei.close();
            a.client->setzeZiel(QHostAddress(QHostAddress::LocalHost), station.udpPort(), port);
        }
        for (int i = 0; i < 3; ++i) {
            a.client->Timer1Timer();
        }
        QTRY_COMPARE(station.anfragen, 3);
        QVERIFY(station.verbindungen.isEmpty());
        QVERIFY(!a.client->verbunden());
        QCOMPARE(a.client->Verbindungsversuche(), 3);
        QVERIFY(!a.main->zustand.StationVerbunden);
        QCOMPARE(tabelleAlsText(pfad), vorher);
    }

    void groupChangesFromTheStation()
    {
        const QString pfad = turnierMit(QStringLiteral("empfang"), 20, 2);
        TestStation station;
        Aufbau a(pfad, &station);
        Gruppentest::registriereGruppenfenster();
        Gruppentest::öffneGruppenfenster(*a.main);
        TGruppenFRM* fenster = Gruppentest::gruppenfenster(*a.main);
        QVERIFY(fenster && fenster->isVisible());
        a.client->setzeTimer(false);
        QVERIFY(verbinde(a, station, 21));
        const QString name17 = QStringLiteral("Schütze 0017");
        QVERIFY(einträge(fenster->box(5)).contains(name17));
        // Records on one connection are taken in order: once a marker change to archer 3 and
        // its undo are stored, everything written before them has been handled.
        const auto markeHinUndZurück = [&] {
            const QString n = QStringLiteral("Schütze 0003");
            station.schreibe(TNetzwerkRecord::gruppenwechsel(n, 3, 11, 2).kodieren());
            if (!QTest::qWaitFor([&] { return zeile(pfad, 3) == QVariantList{11, 11, 2}; }, Testumgebung::WarteMs))
                return false;
            station.schreibe(TNetzwerkRecord::gruppenwechsel(n, 3, 12, 2).kodieren());
            return QTest::qWaitFor([&] { return zeile(pfad, 3) == QVariantList{12, 12, 2}; }, Testumgebung::WarteMs);
        };

        station.schreibe(TNetzwerkRecord::gruppenwechsel(name17, 17, 4, 1).kodieren());
        QTRY_COMPARE(zeile(pfad, 17), (QVariantList{4, 4, 1}));
        QVERIFY(einträge(fenster->box(4)).contains(name17));
        QVERIFY(!einträge(fenster->box(5)).contains(name17));
        QCOMPARE(a.main->Schütze()->anzahl(), 20);

        // Group 0: among the archers without group; the rebuild stores it empty.
        station.schreibe(TNetzwerkRecord::gruppenwechsel(name17, 17, 0, 0).kodieren());
        QTRY_VERIFY(einträge(fenster->Liste()).contains(name17));
        QVERIFY(zeile(pfad, 17).at(0).isNull());
        QVERIFY(zeile(pfad, 17).at(1).isNull());

        // A record in two halves is applied once it is complete, and only then: a half taken
        // as a record would shift every later one, and the second half would not land.
        const QByteArray r = TNetzwerkRecord::gruppenwechsel(QStringLiteral("Schütze 0003"), 3, 12, 2).kodieren();
        station.schreibe(r.left(100));
        QCOMPARE(zeile(pfad, 3).at(0).toInt(), 3);
        station.schreibe(r.mid(100));
        QTRY_COMPARE(zeile(pfad, 3), (QVariantList{12, 12, 2}));
        QVERIFY(einträge(fenster->box(12)).contains(QStringLiteral("Schütze 0003")));

        // Records other than group changes, changes for unknown IDs or groups the tournament
        // does not have: nothing stored, but the window is rebuilt from the table.
        const QString vorher = tabelleAlsText(pfad);
        sql(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Name\" = 'Umbenannt' WHERE \"ID\" = 9"));
        const QString mitUmbenennung = tabelleAlsText(pfad);
        QVERIFY(mitUmbenennung != vorher);
        station.schreibe(TNetzwerkRecord::schütze(QStringLiteral("X"), 2, 9, 1).kodieren() +
                         TNetzwerkRecord::gruppenwechsel(QStringLiteral("X"), 999, 2, 1).kodieren() +
                         TNetzwerkRecord::gruppenwechsel(QStringLiteral("X"), 2, 200, 1).kodieren() +
                         TNetzwerkRecord::gruppenwechsel(QStringLiteral("X"), 2, 3, 7).kodieren() +
                         TNetzwerkRecord::löschung(2).kodieren() + TNetzwerkRecord::turnierKopf(QStringLiteral("X"), 1, 1, 1).kodieren());
        QTRY_VERIFY(einträge(fenster->box(9)).contains(QStringLiteral("Umbenannt")));
        QVERIFY(markeHinUndZurück());
        QCOMPARE(tabelleAlsText(pfad), mitUmbenennung);
        QCOMPARE(a.lampe->farbe(), TLed::Farbe::Gruen);

        // Garbage and a trailing half record: whatever decodes is checked like any record.
        // The rest of the half record follows the same pattern, then the marker.
        QByteArray müll(532 * 4, '\0');
        for (int i = 0; i < müll.size(); ++i)
            müll[i] = char((i * 131 + 7) % 251);
        station.schreibe(müll.left(532 * 3 + 200));
        QVERIFY(a.client->verbunden());
        station.schreibe(müll.mid(532 * 3 + 200));
        QVERIFY(markeHinUndZurück());
        QCOMPARE(tabelleAlsText(pfad), mitUmbenennung);
        QVERIFY(a.client->verbunden());
    }

    void stopWhileConnectedKeepsTheLink()
    {
        const QString pfad = turnierMit(QStringLiteral("stoppen"), 2);
        TestStation station;
        Aufbau a(pfad, &station);
        QVERIFY(verbinde(a, station, 3));
        a.client->setzeTimer(true);
        a.aktion("Stoppen1")->setEnabled(true);
        a.aktion("Stoppen1")->trigger();
        QVERIFY(a.client->verbunden());
        QVERIFY(!a.client->timerLäuft());
        QCOMPARE(a.lampe->farbe(), TLed::Farbe::Gruen);
        QVERIFY(a.lampe->an());
        QCOMPARE(a.statusText(), QString());
        QVERIFY(a.aktion("Netzwerk1")->isEnabled());
        QVERIFY(!a.aktion("Stoppen1")->isEnabled());

        // Without a link: red and dark.
        station.trenneAlle();
        QTRY_VERIFY(!a.client->verbunden());
        a.client->Stoppen1Click();
        QCOMPARE(a.lampe->farbe(), TLed::Farbe::Rot);
        QVERIFY(!a.lampe->an());

        // The address monitor switches discovery on only when fewer than two addresses remain.
        a.client->setzeTimer(false);
        a.client->AddrMonStatusChanged(3);
        QVERIFY(!a.client->timerLäuft());
        a.client->AddrMonStatusChanged(1);
        QVERIFY(a.client->timerLäuft());
    }

    void stationThatStopsReadingDropsTheLink()
    {
        // The station's computer hangs with the connection open. Single records (a save in
        // the registration, a burst from the group window) fill the buffers; the first one
        // that cannot get out drops the link, so no further record waits for it.
        const QString pfad = turnierMit(QStringLiteral("stillestation"), 2);
        TestStation station;
        Aufbau a(pfad, &station);
        QVERIFY(verbinde(a, station, 3));
        station.hörAufZuLesen();

        const TNetzwerkRecord r = TNetzwerkRecord::schütze(QStringLiteral("Eva Roth"), 1, 2, 1, -1, -1);
        int angenommen = 0;
        while (a.client->sende(r))
            QVERIFY2(++angenommen < 1000000, "die Station nimmt alles an");
        QVERIFY(angenommen > 0);
        QVERIFY(!a.client->verbunden());
        QTRY_VERIFY(!a.main->zustand.StationVerbunden);
        QCOMPARE(a.statusText(), QStringLiteral("Netzwerk: Nicht verbunden"));
        QVERIFY(a.client->timerLäuft());
        // What comes next is not sent at all: a retrying sender stops at once.
        QVERIFY(!a.client->sende(r));
        QVERIFY(!a.client->verbunden());
    }

    void linkDropsWhileTheListIsSent()
    {
        const QString pfad = turnierMit(QStringLiteral("abbruch"), 200);
        TestStation station;
        Aufbau a(pfad, &station);
        bool getrennt = false;
        // The list goes out in packets: the first step short of the end is its middle.
        connect(a.main->Fortschritt(), &QProgressBar::valueChanged, this, [&](int v) {
            if (v > 0 && v < 200 && !getrennt) {
                getrennt = true;
                station.trenneAlle();
            }
        });
        a.client->Timer1Timer();
        QTRY_VERIFY(getrennt);
        QTRY_VERIFY(!a.main->zustand.StationVerbunden);
        QVERIFY2(a.client->gesendeteSchützen() < 200, qPrintable(QString::number(a.client->gesendeteSchützen())));
        QCOMPARE(a.statusText(), QStringLiteral("Netzwerk: Nicht verbunden"));
        QTRY_VERIFY(a.knopf("BT_TurnierClose")->isEnabled());
        QVERIFY(a.knopf("BT_Kolventa")->isEnabled());
        QVERIFY(a.client->timerLäuft());

        // The next connection sends the whole list again.
        a.client->setzeTimer(false);
        station.empfangen.clear();
        QVERIFY(verbinde(a, station, 201));
        QCOMPARE(station.empfangen.size(), 201);
        QCOMPARE(a.client->gesendeteSchützen(), 200);
        // Every archer once, across the packet borders.
        QSet<int> ids;
        for (const TNetzwerkRecord& r : station.empfangen.mid(1))
            ids.insert(r.ID);
        QCOMPARE(ids.size(), 200);
    }

    void timesForALargeTournament()
    {
        // 2,000 archers on 2 x 28 targets: sending the list on connect, and a burst of 500
        // group changes applied with the group window open.
        Testdaten::Turnier k;
        k.dauer = 2;
        k.parcours = 2;
        k.zieleP1 = 28;
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("gross")) + QStringLiteral("/t.tm4"), k, 2000);
        TestStation station;
        Aufbau a(pfad, &station);
        Gruppentest::registriereGruppenfenster();
        Gruppentest::öffneGruppenfenster(*a.main);
        TGruppenFRM* fenster = Gruppentest::gruppenfenster(*a.main);
        QVERIFY(fenster);
        a.client->setzeTimer(false);

        QElapsedTimer uhr;
        uhr.start();
        QVERIFY(verbinde(a, station, 2001));
        const qint64 liste = uhr.elapsed();

        QByteArray burst;
        for (int i = 1; i <= 500; ++i)
            burst += TNetzwerkRecord::gruppenwechsel(QStringLiteral("Schütze %1").arg(i, 4, 10, QLatin1Char('0')), i, 56, 2).kodieren();
        uhr.restart();
        station.schreibe(burst);
        QTRY_VERIFY_WITH_TIMEOUT(fenster->box(56)->count() == 500 + 27, 60000);
        const qint64 änderungen = uhr.elapsed();
        QCOMPARE(zeile(pfad, 500), (QVariantList{56, 56, 2})); // 27 of the others started there already

        // One drop in the window: stored, sent, every list rebuilt.
        const QString name = QStringLiteral("Schütze 1000");
        fenster->box(48)->setCurrentItem(fenster->box(48)->findItems(name, Qt::MatchExactly).value(0));
        uhr.restart();
        fenster->ListeDragDrop(fenster->box(1), fenster->box(48));
        const qint64 ablage = uhr.elapsed();
        QCOMPARE(zeile(pfad, 1000), (QVariantList{1, 1, 1}));
        QTRY_COMPARE(station.empfangen.last().ID, 1000);
        qInfo("Liste mit 2000 Schützen gesendet in %lld ms; 500 Gruppenwechsel übernommen in %lld ms; eine Ablage in %lld ms", liste,
              änderungen, ablage);
        QVERIFY(liste < 60000);
    }

    void restartWhileTheListIsSent()
    {
        // The settings dialog restarts the link in the middle of the list: the new connection
        // gets header and list once, the old loop does not go on sending on it.
        const QString pfad = turnierMit(QStringLiteral("neustart"), 200);
        TestStation station;
        Aufbau a(pfad, &station);
        // The restart comes from inside the socket's own bytesWritten signal, the way the
        // progress bar is driven: the new connection must still be noticed at once, not by
        // Qt's 30 s connect timeout.
        bool neu = false;
        auto* socket = a.client->findChild<QTcpSocket*>(QStringLiteral("Client"));
        QVERIFY(socket);
        connect(socket, &QIODevice::bytesWritten, this, [&] {
            const int v = a.main->Fortschritt()->value();
            if (v > 0 && v < 200 && !neu) {
                neu = true;
                a.main->station().neuStarten();
            }
        });
        a.client->Timer1Timer();
        QTRY_VERIFY(neu);
        QTRY_COMPARE(station.verbindungen.size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(a.client->netzwerkStatus(), QStringLiteral("Kolventa: Verbunden"), 20000);
        // Records after the second header: the header and the 200 archers, and no more.
        const auto nachZweitemKopf = [&] {
            for (qsizetype i = station.empfangen.size() - 1; i >= 1; --i)
                if (station.empfangen[i].ID == -1)
                    return station.empfangen.size() - i;
            return qsizetype(-1);
        };
        QTRY_COMPARE(nachZweitemKopf(), qsizetype(201));
        QVERIFY(allesEmpfangen(a, station));
        QCOMPARE(nachZweitemKopf(), qsizetype(201));
        QCOMPARE(a.client->gesendeteSchützen(), 200);
    }

    void closingTheTournamentClosesTheLink()
    {
        const QString pfad = turnierMit(QStringLiteral("schliessen"), 2);
        TestStation station;
        Aufbau a(pfad, &station);
        QVERIFY(verbinde(a, station, 3));
        a.knopf("BT_TurnierClose")->click();
        QVERIFY(!a.client->verbunden());
        QVERIFY(!a.client->timerLäuft());
        QVERIFY(!a.aktion("Netzwerk1")->isEnabled());
        QCOMPARE(a.lampe->farbe(), TLed::Farbe::Rot);
        QVERIFY(!a.lampe->an());
        QCOMPARE(a.statusText(), QStringLiteral("Netzwerk: Nicht verbunden"));
        QVERIFY(!a.main->zustand.StationVerbunden);
    }
};

VENDREL_TEST_MAIN(TestStationsClient)
#include "tst_stationsclient.moc"
