// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "core/pfade.h"
#include "httpsserver.h"
#include "online/aktualisierung.h"
#include "online/uberfrm.h"
#include "online/updatepaket.h"
#include "tests/support/testumgebung.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <openssl/evp.h>

namespace {
// Ed25519 key pair created anew for every object; tests sign packages with it and store its public
// half in the ini.
struct Schlüsselpaar
{
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
    ~Schlüsselpaar() { EVP_PKEY_free(key); }
    QByteArray öffentlich() const
    {
        // A raw Ed25519 public key is 32 bytes.
        QByteArray raw(32, 0);
        size_t n = 32;
        EVP_PKEY_get_raw_public_key(key, reinterpret_cast<unsigned char*>(raw.data()), &n);
        return raw;
    }
    QByteArray signiere(const QByteArray& daten) const
    {
        // Ed25519 signatures are 64 bytes; the algorithm signs in one pass, so no digest is given
        // to EVP_DigestSignInit and a single EVP_DigestSign call does all the work.
        QByteArray sig(64, 0);
        size_t n = 64;
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key);
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &n, reinterpret_cast<const unsigned char*>(daten.constData()),
                       size_t(daten.size()));
        EVP_MD_CTX_free(ctx);
        return sig;
    }
};

struct Eintrag
{
    QString name;
    QByteArray inhalt;
    bool link = false;
};

// Builds a zip in the test folder and returns its bytes; the old file is removed first so the
// archive starts empty.
QByteArray baueZip(const QList<Eintrag>& einträge)
{
    const QString pfad = Testumgebung::ordner() + QStringLiteral("/paket.zip");
    QFile::remove(pfad);
    {
        QuaZip zip(pfad);
        zip.open(QuaZip::mdCreate);
        for (const Eintrag& e : einträge) {
            QuaZipNewInfo info(e.name);
            // Unix mode bits go in the upper 16 bits of the external attributes: 0120777 marks a
            // symbolic link, whose content is the link target, and 0100644 a regular file.
            info.externalAttr = (e.link ? 0120777u : 0100644u) << 16;
            QuaZipFile f(&zip);
            f.open(QIODevice::WriteOnly, info);
            f.write(e.inhalt);
            f.close();
        }
        zip.close();
    }
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

class TestAktualisierung : public QObject
{
    Q_OBJECT
    std::unique_ptr<TMainFRM> main;
    Aktualisierung* upd = nullptr;
    std::unique_ptr<HttpsServer> server;
    Schlüsselpaar schlüssel;
    QString marker;

    // Shell script that writes to the marker file, so its existence proves the installer ran;
    // these same bytes are what gets signed.
    QByteArray installer() const { return "#!/bin/sh\necho gestartet > '" + marker.toUtf8() + "'\n"; }
    QAction* serch() const { return main->aktion(QStringLiteral("SerchUpdate")); }

private Q_SLOTS:
    // Runs before each test: a fresh server and main window, an ini pointing the update URL at the
    // local server, the public key in base64 and the test CA as trusted certificate.
    void init()
    {
        Dialoge::verwerfeAntworten();
        Dialoge::leereProtokoll();
        server = std::make_unique<HttpsServer>();
        main = std::make_unique<TMainFRM>();
        main->ini().schreibeText(QStringLiteral("Server"), QStringLiteral("Update"), server->basis());
        main->ini().schreibeText(QStringLiteral("Server"), QStringLiteral("UpdateSchluessel"),
                                 QString::fromLatin1(schlüssel.öffentlich().toBase64()));
        main->ini().schreibeText(QStringLiteral("Server"), QStringLiteral("Zertifikat"), HttpsServer::caDatei());
        upd = new Aktualisierung(*main);
        // Forced to report a connection, so checks never depend on the machine's network.
        upd->internetVerbunden = [] { return true; };
        marker = Testumgebung::ordner() + QStringLiteral("/installer-lief");
        // Removed so a marker left by an earlier test cannot count as a launch.
        QFile::remove(marker);
    }
    // The main window is released before the server it talks to.
    void cleanup()
    {
        main.reset();
        server.reset();
    }

    // The reply is compared with the current version, 50: "50" and "49" mean no update, and
    // "49\r\n" shows that trailing whitespace in the reply is accepted.
    void versionsantwort_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<bool>("n6");
        QTest::newRow("gleich") << QByteArray("50") << QStringLiteral("Kein Update vorhanden.") << false << false;
        QTest::newRow("älter") << QByteArray("49\r\n") << QStringLiteral("Kein Update vorhanden.") << false << false;
        QTest::newRow("neuer") << QByteArray("51") << QStringLiteral("Update 51 installieren...") << true << true;
    }
    void versionsantwort()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, eintrag);
        QFETCH(bool, aktiv);
        QFETCH(bool, n6);
        // dl_id=2 is the path of the version query.
        server->antworten[QStringLiteral("/?dl_id=2")] = antwort;
        // Enabled first, so a disabled entry afterwards can only come from the check itself.
        serch()->setEnabled(true);
        upd->CheckForUpdates();
        QCOMPARE(serch()->text(), eintrag);
        QCOMPARE(serch()->isEnabled(), aktiv);
        QCOMPARE(main->aktion(QStringLiteral("N6"))->isVisible(), n6);
        if (n6) {
            QCOMPARE(main->aktion(QStringLiteral("N6"))->text(), QStringLiteral("Änderungen in Version 51"));
            QCOMPARE(main->findChild<QMenu*>(QStringLiteral("InfoMenu"))->title(), QStringLiteral("Neue Version vorhanden!"));
        }
        // The server records each User-Agent header, so this checks what the client sent.
        QCOMPARE(server->userAgents.value(0), QStringLiteral("3D-Vendrel"));
        QVERIFY(Dialoge::gezeigt().isEmpty());
    }

    void paketMitGuterSignaturStartetInstaller()
    {
        server->antworten[QStringLiteral("/?dl_id=2")] = "51";
        server->antworten[QStringLiteral("/?dl_id=1")] =
            baueZip({{Updatepaket::Installer, installer()}, {Updatepaket::Signatur, schlüssel.signiere(installer())}});
        upd->CheckForUpdates();
        upd->CheckForUpdates(); // the entry now installs instead of checking again
        // Exactly two requests in this order: the version query, then the package at dl_id=1.
        QCOMPARE(server->anfragen, QStringList({"/?dl_id=2", "/?dl_id=1"}));
        // Polls with the event loop running, since the script may finish after CheckForUpdates
        // returns.
        QTRY_VERIFY(QFile::exists(marker));
        QVERIFY(Dialoge::gezeigt().isEmpty());
    }

    void unsicheresPaketStartetNichts_data()
    {
        QTest::addColumn<int>("fall");
        QTest::newRow("ohne Signatur") << 0;
        QTest::newRow("falsche Signatur") << 1;
        QTest::newRow("zip slip") << 2;
        QTest::newRow("absoluter Pfad") << 3;
        QTest::newRow("Link") << 4;
        QTest::newRow("kein Schlüssel") << 5;
    }
    // Each case spoils a valid package in one way, and none of them may lead to a launch.
    void unsicheresPaketStartetNichts()
    {
        QFETCH(int, fall);
        const QByteArray sig = schlüssel.signiere(installer());
        QList<Eintrag> einträge = {{Updatepaket::Installer, installer()}, {Updatepaket::Signatur, sig}};
        const QString ausbruch = Testumgebung::ordner() + QStringLiteral("/ausbruch.sh");
        QFile::remove(ausbruch);
        switch (fall) {
        case 0:
            einträge.removeLast();
            break;
        case 1:
            // The signature is genuine but covers other data.
            einträge[1].inhalt = schlüssel.signiere("etwas anderes");
            break;
        case 2:
            // Relative name that climbs one level out of the folder the package is unpacked into.
            einträge << Eintrag{QStringLiteral("../ausbruch.sh"), "x"};
            break;
        case 3:
            // Absolute path pointing at the file the test later checks for.
            einträge << Eintrag{ausbruch, "x"};
            break;
        case 4:
            // Symbolic link entry whose target is /etc/passwd.
            einträge << Eintrag{QStringLiteral("link"), "/etc/passwd", true};
            break;
        case 5:
            // With no public key in the ini, no signature can be checked.
            main->ini().schreibeText(QStringLiteral("Server"), QStringLiteral("UpdateSchluessel"), QString());
            break;
        }
        // Remove what an earlier case left in the temp folder.
        QFile::remove(Pfade::tempOrdner() + Updatepaket::Signatur);
        server->antworten[QStringLiteral("/?dl_id=2")] = "51";
        server->antworten[QStringLiteral("/?dl_id=1")] = baueZip(einträge);
        bool gestartet = false;
        // Replaces the launch with a flag, so the test sees whether the installer would have
        // started without running it.
        upd->starteInstaller = [&](const QString&) { return gestartet = true; };
        upd->CheckForUpdates();
        upd->CheckForUpdates();
        QVERIFY(!gestartet);
        QVERIFY(!QFile::exists(ausbruch));
        QVERIFY(!QFile::exists(Testumgebung::ordner() + QStringLiteral("/ausbruch.sh")));
        // One dialog must report that the update was not installed.
        QCOMPARE(Dialoge::gezeigt().size(), 1);
        QVERIFY(Dialoge::gezeigt().first().text.contains(QStringLiteral("nicht installiert")));
        // The entry still holds version 51, so the update stays on offer after the refusal.
        QCOMPARE(serch()->data().toInt(), 51);
    }

    void unsichereServerWerdenAbgelehnt_data()
    {
        QTest::addColumn<QString>("art");
        QTest::newRow("http") << QStringLiteral("http");
        QTest::newRow("fremdes Zertifikat") << QStringLiteral("fremd");
        QTest::newRow("ohne Test-CA") << QStringLiteral("ohne-ca");
    }
    // Three rejected setups: a plain http URL aimed at a TLS server, a self-signed certificate,
    // and no trusted CA, which leaves even the CA-signed certificate untrusted.
    void unsichereServerWerdenAbgelehnt()
    {
        QFETCH(QString, art);
        HttpsServer fremd(art == QLatin1String("fremd") ? QStringLiteral("fremd") : QStringLiteral("server"));
        fremd.antworten[QStringLiteral("/?dl_id=2")] = "51";
        QString basis = fremd.basis();
        if (art == QLatin1String("http"))
            basis.replace(QStringLiteral("https:"), QStringLiteral("http:"));
        if (art == QLatin1String("ohne-ca"))
            main->ini().schreibeText(QStringLiteral("Server"), QStringLiteral("Zertifikat"), QString());
        main->ini().schreibeText(QStringLiteral("Server"), QStringLiteral("Update"), basis);
        serch()->setEnabled(true);
        upd->CheckForUpdates();
        // Data 0 and the original text show that the failed check left no version behind.
        QCOMPARE(serch()->data().toInt(), 0);
        QCOMPARE(serch()->text(), QStringLiteral("Nach Updates suchen..."));
        QCOMPARE(Dialoge::gezeigt().size(), 1); // the failure is said, not mistaken for "no update"
        QCOMPARE(Dialoge::gezeigt().first().titel, QStringLiteral("Fehler"));
    }

    // An empty update address must send no request and say so in the status tip.
    void ohneServeradresseBleibtEsStill()
    {
        main->ini().schreibeText(QStringLiteral("Server"), QStringLiteral("Update"), QString());
        upd->CheckForUpdates();
        QVERIFY(server->anfragen.isEmpty());
        QVERIFY(serch()->statusTip().contains(QStringLiteral("Kein Updateserver")));
    }

    void aenderungenImUeberFenster()
    {
        server->antworten[QStringLiteral("/?dl_id=2")] = "51";
        // dl_id=3 delivers the change log for the new version.
        server->antworten[QStringLiteral("/?dl_id=3")] = "Neue Auswertung";
        upd->CheckForUpdates();
        upd->N6Click();
        // The stored text separates the heading with "\r\r", which the label shows as "\n\n".
        QCOMPARE(main->zustand.AenderungenText, QStringLiteral("Änderungen in Version 51:\r\rNeue Auswertung"));

        TÜberFRM& über = upd->ueberFenster();
        über.show();
        QCOMPARE(über.sLabel2->text(), QStringLiteral("Version 4.11.1.50"));
        QCOMPARE(über.sLabel3->text(), QStringLiteral("Änderungen in Version 51:\n\nNeue Auswertung"));
        QVERIFY(über.sLabel3->alignment() & Qt::AlignLeft);
        QVERIFY(über.sLabel4->text().isEmpty());
        const auto* lizenz = über.findChild<QLabel*>(QStringLiteral("LabelLizenz"));
        QVERIFY(lizenz && lizenz->isVisible()); // the licence stays below a change log too
        QVERIFY(lizenz->text().contains(QStringLiteral("GPL-3.0-or-later")));
        Testumgebung::bildschirmfoto(&über, QStringLiteral("ueber-aenderungen"));
        über.reject(); // closed otherwise: the change log stays for next time
        QVERIFY(!main->zustand.AenderungenText.isEmpty());
        über.show();
        // sButton1 confirms the change log and clears it, after which the window returns to its
        // centred layout with notices in sLabel4.
        QTest::mouseClick(über.sButton1, Qt::LeftButton);
        QVERIFY(main->zustand.AenderungenText.isEmpty());
        über.show();
        QVERIFY(über.sLabel3->alignment() & Qt::AlignHCenter);
        QVERIFY(!über.sLabel4->text().isEmpty());
        QVERIFY(!über.sLabel3->text().contains(QStringLiteral("Neue Auswertung")));
        QVERIFY(lizenz->isVisible());
        QVERIFY(lizenz->geometry().top() >= über.sLabel4->geometry().bottom()); // below the notices
        Testumgebung::bildschirmfoto(&über, QStringLiteral("ueber"));
        über.reject();
    }

    // signaturGültig must reject altered data, a signature cut to 63 bytes and a different key;
    // leseSchlüssel returns empty for text that is not base64 and decodes a valid key unchanged.
    void signaturpruefung()
    {
        const QByteArray daten = "Installationsprogramm";
        const QByteArray sig = schlüssel.signiere(daten);
        QVERIFY(Updatepaket::signaturGültig(daten, sig, schlüssel.öffentlich()));
        QVERIFY(!Updatepaket::signaturGültig(daten + "x", sig, schlüssel.öffentlich()));
        QVERIFY(!Updatepaket::signaturGültig(daten, sig.left(63), schlüssel.öffentlich()));
        Schlüsselpaar anderer;
        QVERIFY(!Updatepaket::signaturGültig(daten, sig, anderer.öffentlich()));
        QVERIFY(Updatepaket::leseSchlüssel(QStringLiteral("kein base64!")).isEmpty());
        QCOMPARE(Updatepaket::leseSchlüssel(QString::fromLatin1(schlüssel.öffentlich().toBase64())), schlüssel.öffentlich());
    }
};

VENDREL_TEST_MAIN(TestAktualisierung)
#include "tst_aktualisierung.moc"
