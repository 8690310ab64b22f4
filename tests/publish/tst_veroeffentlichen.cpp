// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/inidatei.h"
#include "core/turniertage.h"
#include "publish/passwortspeicher.h"
#include "publish/uebertragung.h"
#include "publish/veroeffentlichung.h"
#include "publish/webseite.h"
#include "results/wertung.h"
#include "tests/publish/testserver.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {
using Fehler = Übertragungsergebnis::Fehler;

QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray prüfsumme(const QString& pfad)
{
    return QCryptographicHash::hash(lies(pfad), QCryptographicHash::Sha256);
}

// A tournament of n archers over three classes and bow classes; every second one has
// points. Archer 1 carries markup in name and club.
QString turnier(const QString& name, int n, int dauer = 1)
{
    Testdaten::Turnier kopf;
    kopf.dauer = dauer;
    const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(name) + QStringLiteral("/t.tm4"), kopf, n);
    Datenbank db(pfad);
    db.öffnen({QStringLiteral("Schütze")});
    Cursor s(db, QStringLiteral("Schütze"));
    s.reaktionen.vorSpeichern = [](Cursor& c) { wendeWertungAn(c); };
    s.öffnen();
    db.beginne();
    int i = 0;
    for (s.erster(); !s.eof(); s.nächster(), ++i) {
        s.bearbeiten();
        if (i == 0) {
            s.setze(QStringLiteral("Name"), QStringLiteral("<b>Kühn</b>, Jörg"));
            s.setze(QStringLiteral("Verein"), QStringLiteral("BSC \"Ziel & Treffer\""));
        }
        if (i % 2 == 0) {
            s.setze(QStringLiteral("Punkte1"), 200 + (i * 37) % 300);
            s.setze(QStringLiteral("Kill"), i % 11);
            s.setze(QStringLiteral("Körper"), i % 7);
        }
        s.speichern();
    }
    db.bestätige();
    return pfad;
}

Webseite seiteVon(const QString& pfad, const QDateTime& zeit)
{
    Datenbank db(pfad, Datenbank::Modus::NurLesen);
    db.öffnen({QStringLiteral("Schütze")});
    return baueWebseite(db, zeit);
}

// Each file of the site lies in the folder exactly as built.
void vergleiche(const Webseite& seite, const QString& ordner)
{
    for (const Webdatei& d : seite.dateien)
        QVERIFY2(lies(ordner + QLatin1Char('/') + d.name) == d.inhalt, qPrintable(d.name));
}

// A secret store that answers later, as a desktop's does.
class Speicher : public Passwortspeicher
{
public:
    QHash<QString, QString> einträge;
    int gelesen = 0;
    void lies(const QString& kennung, std::function<void(std::optional<QString>)> antwort) override
    {
        ++gelesen;
        const std::optional<QString> wert = einträge.contains(kennung) ? std::optional<QString>(einträge.value(kennung)) : std::nullopt;
        QTimer::singleShot(10, [antwort = std::move(antwort), wert] { antwort(wert); });
    }
    void schreib(const QString& kennung, const QString& passwort) override { einträge.insert(kennung, passwort); }
    void lösche(const QString& kennung) override { einträge.remove(kennung); }
};

QStringList sichtbareDateien(const QString& ordner)
{
    return QDir(ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
} // namespace

class TestVeroeffentlichen : public QObject
{
    Q_OBJECT

    QString m_bekannt;

    static Veröffentlichungsziel ziel(Veröffentlichungsziel::Art art, const Testserver& s, const QString& ordner, const QString& benutzer)
    {
        Veröffentlichungsziel z;
        z.art = art;
        z.rechner = QStringLiteral("127.0.0.1");
        z.port = s.port();
        z.ordner = ordner;
        z.benutzer = benutzer;
        return z;
    }
    static Veröffentlichungsziel sftpZiel(SftpTestserver& s)
    {
        Veröffentlichungsziel z = ziel(Veröffentlichungsziel::Art::Sftp, s, QStringLiteral("ergebnisse"), s.benutzer());
        z.schlüsselDatei = s.schlüsselDatei();
        return z;
    }
    static Veröffentlichungsziel davZiel(DavTestserver& s)
    {
        Veröffentlichungsziel z = ziel(Veröffentlichungsziel::Art::WebDav, s, QStringLiteral("verein/ergebnisse"), DavTestserver::benutzer());
        z.zertifikate = s.ca();
        return z;
    }
    Zugangsdaten sftpZugang(const QString& bestätigt = {})
    {
        return {SftpTestserver::passphrase(), m_bekannt, bestätigt, false};
    }

    // A server of either kind with the target and the access that reach it (a SFTP host
    // key already accepted); no server when its programs are not installed.
    struct Aufbau
    {
        std::unique_ptr<Testserver> server;
        std::function<Veröffentlichungsziel()> ziel;
        std::function<Zugangsdaten()> zugang;
    };
    Aufbau richte(bool sftp)
    {
        Aufbau a;
        if (sftp) {
            auto s = std::make_unique<SftpTestserver>();
            SftpTestserver* p = s.get();
            a.ziel = [p] { return sftpZiel(*p); };
            a.zugang = [this, p] { return sftpZugang(p->fingerabdruck()); };
            a.server = std::move(s);
        } else {
            auto d = std::make_unique<DavTestserver>();
            DavTestserver* p = d.get();
            a.ziel = [p] { return davZiel(*p); };
            a.zugang = [] { return Zugangsdaten{DavTestserver::passwort(), {}, {}, false}; };
            a.server = std::move(d);
        }
        if (!a.server->fehlt().isEmpty()) {
            qWarning("nicht installiert: %s", qPrintable(a.server->fehlt()));
            a.server.reset();
        }
        return a;
    }

private Q_SLOTS:
    void init()
    {
        m_bekannt = Testumgebung::neuerOrdner(QStringLiteral("bekannt-%1").arg(QTest::currentTestFunction())) +
                    QStringLiteral("/bekannte_server");
    }

    // The site: every class with archers, start lists per day, CSV, stand; text from the
    // file escaped; nothing of the phone entry.
    void siteHoldsResultsOnly()
    {
        const QString pfad = turnier(QStringLiteral("seite"), 30, 2);
        {
            Datenbank db(pfad);
            QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
            Turniertage::schreibe(db, {QDate(2026, 5, 9), QDate(2026, 5, 10)});
        }
        const QDateTime zeit(QDate(2026, 5, 9), QTime(10, 42));
        const Webseite seite = seiteVon(pfad, zeit);
        QCOMPARE(seite.namen(), (QStringList{"startliste-tag1.html", "startliste-tag2.html", "ergebnisse.csv", "stand.json", "index.html"}));
        QCOMPARE(seite.dateien.back().name, QStringLiteral("index.html")); // renamed last

        const QString index = QString::fromUtf8(seite.datei(QStringLiteral("index.html"))->inhalt);
        // 3 classes x 3 bow classes, archers cycle through both lists: 3 combinations.
        QCOMPARE(index.count(QStringLiteral("<section class=\"klasse\"")), 3);
        QCOMPARE(index.count(QStringLiteral("<li><a href=\"#k")), 30); // name index, works without script
        QVERIFY(index.contains(QStringLiteral("&lt;b&gt;Kühn&lt;/b&gt;, Jörg")));
        QVERIFY(!index.contains(QStringLiteral("<b>Kühn")));
        QVERIFY(index.contains(QStringLiteral("Stand: 09.05.2026 10:42")));
        QVERIFY(index.contains(QStringLiteral("<p class=\"tage\">09.–10.05.2026</p>"))); // the tournament's dates
        QVERIFY(index.contains(QStringLiteral("href=\"startliste-tag2.html\"")));
        for (const Webdatei& d : seite.dateien)
            for (const char* verboten : {"/e/", "erfassung", "token", "/api/"})
                QVERIFY2(!d.inhalt.contains(verboten), qPrintable(d.name + QLatin1Char(' ') + QLatin1String(verboten)));

        const QJsonObject stand = QJsonDocument::fromJson(seite.datei(QStringLiteral("stand.json"))->inhalt).object();
        QCOMPARE(stand.value(QStringLiteral("schuetzen")).toInt(), 30);
        QCOMPARE(stand.value(QStringLiteral("tage")).toString(), QStringLiteral("09.–10.05.2026"));
        QCOMPARE(stand.value(QStringLiteral("mitPunkten")).toInt(), 15);
        QCOMPARE(stand.value(QStringLiteral("dateien")).toArray().size(), 5);
        const QByteArray csv = seite.datei(QStringLiteral("ergebnisse.csv"))->inhalt;
        QCOMPARE(csv.count('\n'), 1 + 30); // heading + every archer of a list with points
        const QString start = QString::fromUtf8(seite.datei(QStringLiteral("startliste-tag1.html"))->inhalt);
        QCOMPARE(start.count(QStringLiteral("<tr><td>")), 30);
    }

    // SFTP from first contact to a changed key: unknown server asked for, accepted key
    // kept in our own file, files equal to the export, stale files removed, foreign ones
    // left alone, the tournament file untouched.
    void sftpChecksHostKeyAndPublishes()
    {
        SftpTestserver server;
        if (!server.fehlt().isEmpty())
            QSKIP(qPrintable(QStringLiteral("nicht installiert: ") + server.fehlt()));
        QVERIFY2(server.starte(), qPrintable(server.protokoll()));
        const QString pfad = turnier(QStringLiteral("sftp"), 40, 2);
        const QByteArray vorher = prüfsumme(pfad);
        const Webseite seite = seiteVon(pfad, QDateTime::currentDateTime());

        Übertragungsergebnis e = übertrage(sftpZiel(server), sftpZugang(), seite);
        QCOMPARE(e.fehler, Fehler::RechnerUnbekannt);
        QCOMPARE(e.fingerabdruck, server.fingerabdruck());
        QVERIFY(e.meldung.contains(server.fingerabdruck()));
        QVERIFY(!QFileInfo::exists(server.ablage() + QStringLiteral("/ergebnisse")));

        // Another key than the one shown is not taken.
        e = übertrage(sftpZiel(server), sftpZugang(QStringLiteral("SHA256:AAAA")), seite);
        QCOMPARE(e.fehler, Fehler::RechnerUnbekannt);

        e = übertrage(sftpZiel(server), sftpZugang(server.fingerabdruck()), seite);
        QVERIFY2(e.ok(), qPrintable(e.meldung + server.protokoll()));
        QCOMPARE(e.dateien, 5);
        const QString ordner = server.ablage() + QStringLiteral("/ergebnisse");
        vergleiche(seite, ordner);
        QVERIFY2(lies(m_bekannt).contains(QStringLiteral("[127.0.0.1]:%1").arg(server.port()).toUtf8()), lies(m_bekannt).constData());

        // Known now: no confirmation needed. A one-day site drops day 2; a file of the club
        // in the same folder stays.
        QFile fremd(ordner + QStringLiteral("/impressum.html"));
        QVERIFY(fremd.open(QIODevice::WriteOnly));
        fremd.write("Verein");
        fremd.close();
        Webseite kleiner = seite;
        kleiner.dateien.removeAt(1);
        e = übertrage(sftpZiel(server), sftpZugang(), kleiner);
        QVERIFY2(e.ok(), qPrintable(e.meldung));
        vergleiche(kleiner, ordner);
        QCOMPARE(sichtbareDateien(ordner), (QStringList{"ergebnisse.csv", "impressum.html", "index.html", "stand.json",
                                                        "startliste-tag1.html", "vendrel-dateien.txt"}));

        // A changed host key stops everything, even with the old key accepted.
        QVERIFY(server.neuerHostSchlüssel());
        e = übertrage(sftpZiel(server), sftpZugang(), seite);
        QCOMPARE(e.fehler, Fehler::RechnerGeändert);
        QCOMPARE(e.fingerabdruck, server.fingerabdruck());
        QVERIFY(!QFileInfo::exists(ordner + QStringLiteral("/startliste-tag2.html")));
        // Accepted as replacement it goes through and is kept instead of the old one.
        Zugangsdaten ersetzen = sftpZugang(server.fingerabdruck());
        ersetzen.schlüsselErsetzen = true;
        e = übertrage(sftpZiel(server), ersetzen, seite);
        QVERIFY2(e.ok(), qPrintable(e.meldung));
        vergleiche(seite, ordner);
        e = übertrage(sftpZiel(server), sftpZugang(), seite);
        QVERIFY2(e.ok(), qPrintable(e.meldung));
        QCOMPARE(prüfsumme(pfad), vorher);
    }

    // Failures come back with a German reason, and the next run succeeds once the cause
    // is gone. Table: what goes wrong, how it shows, how it is mended.
    void failuresAreReportedAndRetried_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<int>("fehler");
        QTest::addColumn<QString>("text");
        QTest::newRow("sftp falsche Passphrase") << "sftp-passwort" << int(Fehler::Anmeldung) << "Anmeldung abgelehnt";
        QTest::newRow("sftp Server aus") << "sftp-aus" << int(Fehler::Netz) << "Keine Verbindung zum Server";
        QTest::newRow("webdav falsches Passwort") << "dav-passwort" << int(Fehler::Anmeldung) << "Anmeldung abgelehnt";
        QTest::newRow("webdav Server aus") << "dav-aus" << int(Fehler::Netz) << "Keine Verbindung zum Server";
        QTest::newRow("webdav fremdes Zertifikat") << "dav-zertifikat" << int(Fehler::Zertifikat) << "Zertifikat";
    }
    void failuresAreReportedAndRetried()
    {
        QFETCH(QString, art);
        QFETCH(int, fehler);
        QFETCH(QString, text);
        const bool sftp = art.startsWith(QLatin1String("sftp"));
        Aufbau aufbau = richte(sftp);
        if (!aufbau.server)
            QSKIP("Server nicht installiert");
        Testserver* server = aufbau.server.get();
        QVERIFY2(server->starte(), qPrintable(server->protokoll()));
        const Veröffentlichungsziel ziel = aufbau.ziel();
        const Zugangsdaten gut = aufbau.zugang();
        const QString pfad = turnier(QStringLiteral("fehler-") + art, 12);
        const QByteArray vorher = prüfsumme(pfad);
        const Webseite seite = seiteVon(pfad, QDateTime::currentDateTime());
        const QString ordner = server->ablage() + QLatin1Char('/') + (sftp ? QStringLiteral("ergebnisse") : QStringLiteral("verein/ergebnisse"));

        Veröffentlichungsziel schlecht = ziel;
        Zugangsdaten schlechterZugang = gut;
        if (art.endsWith(QLatin1String("passwort")))
            schlechterZugang.passwort = QStringLiteral("falsch");
        else if (art.endsWith(QLatin1String("aus")))
            server->stoppe();
        else
            schlecht.zertifikate.clear(); // only the system's CAs: ours is not among them
        const Übertragungsergebnis e = übertrage(schlecht, schlechterZugang, seite);
        QCOMPARE(int(e.fehler), fehler);
        QVERIFY2(e.meldung.contains(text), qPrintable(e.meldung));
        QVERIFY(!QFileInfo::exists(ordner + QStringLiteral("/index.html")));

        QVERIFY(server->starte());
        const Übertragungsergebnis wieder = übertrage(ziel, gut, seite);
        QVERIFY2(wieder.ok(), qPrintable(wieder.meldung + server->protokoll()));
        vergleiche(seite, ordner);
        QCOMPARE(prüfsumme(pfad), vorher);
    }

    // While runs replace the site again and again, a reader of the server's folder gets
    // either a whole old or a whole new file (or, over SFTP, briefly none), never a part.
    void readerNeverSeesAPartialPage_data()
    {
        QTest::addColumn<bool>("sftp");
        QTest::newRow("sftp") << true;
        QTest::newRow("webdav") << false;
    }
    void readerNeverSeesAPartialPage()
    {
        QFETCH(bool, sftp);
        Aufbau aufbau = richte(sftp);
        if (!aufbau.server)
            QSKIP("Server nicht installiert");
        Testserver* server = aufbau.server.get();
        QVERIFY2(server->starte(), qPrintable(server->protokoll()));
        const Veröffentlichungsziel ziel = aufbau.ziel();
        const Zugangsdaten zugang = aufbau.zugang();
        const QString pfad = turnier(QStringLiteral("leser"), 1500);
        // Two versions of a large page, told apart by their content.
        Webseite a = seiteVon(pfad, QDateTime(QDate(2026, 5, 9), QTime(10, 0)));
        Webseite b = seiteVon(pfad, QDateTime(QDate(2026, 5, 9), QTime(11, 0)));
        const QByteArray seiteA = a.dateien.back().inhalt, seiteB = b.dateien.back().inhalt;
        QVERIFY(seiteA != seiteB && seiteA.size() > 100000);
        const QString index = server->ablage() + (sftp ? QStringLiteral("/ergebnisse/index.html") : QStringLiteral("/verein/ergebnisse/index.html"));

        const Übertragungsergebnis erste = übertrage(ziel, zugang, a);
        QVERIFY2(erste.ok(), qPrintable(erste.meldung));
        std::atomic_bool fertig = false;
        std::atomic_int ganze = 0, fehlend = 0, teile = 0;
        std::thread leser([&] {
            while (!fertig) {
                QFile f(index);
                if (!f.open(QIODevice::ReadOnly)) {
                    ++fehlend;
                    continue;
                }
                const QByteArray inhalt = f.readAll();
                (inhalt == seiteA || inhalt == seiteB ? ganze : teile)++;
            }
        });
        QStringList fehler;
        for (int i = 1; i <= 10; ++i) {
            const Übertragungsergebnis e = übertrage(ziel, zugang, i % 2 ? b : a);
            if (!e.ok())
                fehler << e.meldung;
        }
        fertig = true;
        leser.join();
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
        QCOMPARE(teile.load(), 0);
        QVERIFY(ganze > 0);
        if (!sftp)
            QCOMPARE(fehlend.load(), 0); // a WebDAV MOVE replaces in one step
        qInfo("gelesen: %d ganz, %d fehlend", ganze.load(), fehlend.load());
    }

    // The desk's side: runs at the interval on the worker thread, a second request while
    // one runs is made after it, a wrong password asks again and the next run succeeds;
    // settings per tournament, off by default, no password in the settings file.
    void runsAtIntervalOffTheDeskThread()
    {
        DavTestserver server;
        if (!server.fehlt().isEmpty())
            QSKIP(qPrintable(QStringLiteral("nicht installiert: ") + server.fehlt()));
        QVERIFY(server.starte());
        const QString pfad = turnier(QStringLiteral("takt"), 20);
        const QByteArray vorher = prüfsumme(pfad);
        IniDatei ini(Testumgebung::neuerOrdner(QStringLiteral("ini-takt")) + QStringLiteral("/Einstellungen.ini"));
        Veroeffentlichung v(ini, m_bekannt, nullptr);
        QSignalSpy fehlt(&v, &Veroeffentlichung::passwortFehlt);
        QSignalSpy beendet(&v, &Veroeffentlichung::beendet);
        v.turnierGeöffnet(pfad);
        QCOMPARE(v.ziel().intervall, 0);
        QVERIFY(!v.taktAktiv());

        Veröffentlichungsziel z = davZiel(server);
        z.intervall = 2;
        v.setzeZiel(z);
        v.setzeTakt(100);
        QVERIFY(v.taktAktiv());
        // No password known: asked for, and the run reports why it did not go.
        QTRY_VERIFY(beendet.count() >= 1);
        QVERIFY(fehlt.count() >= 1);
        QVERIFY(!v.letzterBericht().ok);
        QVERIFY(v.letzterBericht().text().contains(QStringLiteral("kein Passwort")));

        v.setzePasswort(QStringLiteral("falsch"), false);
        QTRY_VERIFY2(v.hatBericht() && v.letzterBericht().übertragung.fehler == Fehler::Anmeldung, qPrintable(v.letzterBericht().text()));
        QVERIFY(v.letzterBericht().kurz().startsWith(QStringLiteral("Web: Anmeldung abgelehnt (")));
        QVERIFY(!v.hatPasswort()); // a refused password is asked for again

        v.setzePasswort(DavTestserver::passwort(), false);
        QTRY_VERIFY(v.hatBericht() && v.letzterBericht().ok);
        QVERIFY(v.letzterBericht().text().startsWith(QStringLiteral("Veröffentlicht ")));
        QVERIFY(v.letzterBericht().text().endsWith(QStringLiteral(", 4 Dateien")));
        QVERIFY(QFileInfo::exists(server.ablage() + QStringLiteral("/verein/ergebnisse/index.html")));

        // Two requests while a run goes: one more run after it, not two.
        v.setzeTakt(3600 * 1000);
        QTRY_VERIFY(!v.läuft());
        QSignalSpy gestartet(&v, &Veroeffentlichung::gestartet);
        v.jetzt();
        QVERIFY(v.läuft());
        v.jetzt();
        v.jetzt();
        QTRY_COMPARE(gestartet.count(), 2);
        QTRY_VERIFY(!v.läuft());
        QCOMPARE(gestartet.count(), 2);

        // Per tournament: another file starts off; the settings hold no password.
        const QString anderes = turnier(QStringLiteral("takt2"), 3);
        v.turnierGeöffnet(anderes);
        QVERIFY(!v.taktAktiv());
        QVERIFY(v.ziel().rechner.isEmpty());
        v.turnierGeöffnet(pfad);
        QCOMPARE(v.ziel().port, int(server.port()));
        QVERIFY(!lies(ini.pfad()).contains(DavTestserver::passwort().toUtf8()));
        QVERIFY(lies(ini.pfad()).contains("Intervall=2"));
        QCOMPARE(prüfsumme(pfad), vorher);
    }

    // The password comes from the secret store, asked once per program run; one typed in
    // is put there for the next run; without an entry the window is asked instead.
    void passwordComesFromTheSecretStore()
    {
        DavTestserver server;
        if (!server.fehlt().isEmpty())
            QSKIP(qPrintable(QStringLiteral("nicht installiert: ") + server.fehlt()));
        QVERIFY(server.starte());
        const QString pfad = turnier(QStringLiteral("speicher"), 5);
        IniDatei ini(Testumgebung::neuerOrdner(QStringLiteral("ini-speicher")) + QStringLiteral("/Einstellungen.ini"));
        const Veröffentlichungsziel z = davZiel(server);
        Speicher speicher;
        speicher.einträge.insert(z.kennung(), DavTestserver::passwort());
        {
            Veroeffentlichung v(ini, m_bekannt, &speicher);
            v.turnierGeöffnet(pfad);
            v.setzeZiel(z);
            QSignalSpy fehlt(&v, &Veroeffentlichung::passwortFehlt);
            v.jetzt();
            QTRY_VERIFY(v.hatBericht());
            QVERIFY2(v.letzterBericht().ok, qPrintable(v.letzterBericht().meldung));
            v.jetzt();
            QTRY_VERIFY(!v.läuft());
            QCOMPARE(speicher.gelesen, 1);
            QCOMPARE(fehlt.count(), 0);
        }
        speicher.einträge.clear();
        Veroeffentlichung v(ini, m_bekannt, &speicher);
        v.turnierGeöffnet(pfad);
        QCOMPARE(v.ziel().rechner, z.rechner); // kept with the tournament
        v.setzeZiel(z);                         // with the tests' CA, which is not kept
        QSignalSpy fehlt(&v, &Veroeffentlichung::passwortFehlt);
        // The window answers the question with the password, and keeps it in the store.
        connect(&v, &Veroeffentlichung::passwortFehlt, &v, [&v] { v.setzePasswort(DavTestserver::passwort(), true); });
        v.jetzt();
        QTRY_VERIFY(v.hatBericht());
        QVERIFY2(v.letzterBericht().ok, qPrintable(v.letzterBericht().meldung));
        QCOMPARE(fehlt.count(), 1);
        QCOMPARE(speicher.einträge.value(z.kennung()), DavTestserver::passwort());
    }
};

VENDREL_TEST_MAIN(TestVeroeffentlichen)
#include "tst_veroeffentlichen.moc"
