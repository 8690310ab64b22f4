// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "core/pfade.h"
#include "httpsserver.h"
#include "online/aktualisierung.h"
#include "online/vereinsdownload.h"
#include "registration/vereinsimport.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QAction>

// Each case starts in init with a fresh HTTPS server, an empty pool file and a new main window
// that has an empty qvx tournament open, and cleanup tears these down again.
class TestVereinsimport : public QObject
{
    Q_OBJECT
    std::unique_ptr<HttpsServer> server;
    std::unique_ptr<TMainFRM> main;
    // Created in init for each case; Vereinsdownload takes the main window and this Aktualisierung
    // by reference.
    Aktualisierung* aktualisierung = nullptr;
    Vereinsdownload* download = nullptr;

    // Reads every archer through the "ByID" index with the filter switched off, so all rows are
    // listed, in that index's order.
    QStringList namenNachId()
    {
        Cursor& s = *main->Schütze();
        s.setzeIndex(QStringLiteral("ByID"));
        s.setzeGefiltert(false);
        s.aktualisieren();
        QStringList namen;
        for (s.erster(); !s.eof(); s.nächster())
            namen << s.text(QStringLiteral("Name"));
        return namen;
    }
    // Adds one pool entry whose club is always "Aus dem Pool", so a test can tell whether an
    // import took data from the pool.
    void poolEintrag(const QString& name)
    {
        Cursor& p = *main->Pool();
        p.anhängen();
        p.setze(QStringLiteral("Name"), name);
        p.setze(QStringLiteral("Verein"), QStringLiteral("Aus dem Pool"));
        p.speichern();
    }
    // The download reads the tournament entry from this action's text, so changing the text
    // changes the requested file.
    QAction* frühling() { return main->aktion(QStringLiteral("Frühling")); }

private Q_SLOTS:
    void init()
    {
        Dialoge::leereProtokoll();
        server = std::make_unique<HttpsServer>();
        // The pool file is removed before TMainFRM is constructed, so no pool entry carries over
        // from an earlier case.
        QFile::remove(Pfade::poolDatei()); // a fresh pool for every case
        main = std::make_unique<TMainFRM>();
        // Registrations are fetched from the local test server and checked against its CA file.
        main->ini().schreibeText(QStringLiteral("Server"), QStringLiteral("Anmeldung"), server->basis());
        main->ini().schreibeText(QStringLiteral("Server"), QStringLiteral("Zertifikat"), HttpsServer::caDatei());
        Testdaten::Turnier kopf;
        kopf.qvx = true;
        // A qvx tournament with no archers, so the names seen afterwards come only from the test
        // itself.
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("qvx")) + QStringLiteral("/qvx.tm4"), kopf, 0);
        QVERIFY(main->öffneTurnierDatei(pfad));
        aktualisierung = new Aktualisierung(*main);
        download = new Vereinsdownload(*main, *aktualisierung);
        // This text becomes the request path: "Frühlingsturnier 2025" is fetched as
        // "/Anmeldung/Fruehlingsturnier2025.txt".
        frühling()->setText(QStringLiteral("Frühlingsturnier 2025"));
    }
    void cleanup()
    {
        // The main window is destroyed before the server it was pointed at.
        main.reset();
        server.reset();
    }

    void dateiname_data()
    {
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QString>("datei");
        QTest::newRow("frühling") << QStringLiteral("Frühlingsturnier 2025") << QStringLiteral("Fruehlingsturnier2025.txt");
        QTest::newRow("herbst") << QStringLiteral("Herbstturnier 2026") << QStringLiteral("Herbstturnier2026.txt");
        // An umlaut becomes a lower-case pair even inside a capitalised word, spaces vanish and
        // other characters keep their case: "ÜBER Tür 1" gives "ueBERTuer1.txt".
        QTest::newRow("groß Ü") << QStringLiteral("ÜBER Tür 1") << QStringLiteral("ueBERTuer1.txt");
    }
    void dateiname()
    {
        QFETCH(QString, eintrag);
        QFETCH(QString, datei);
        QCOMPARE(Vereinsimport::dateiname(eintrag), datei);
    }

    void anmeldungenSortiertUndOhneDoppelte()
    {
        // "Max Huber" is registered in swapped order: skipped. The pool match is exact, so
        // "zorn Anna" (lower case) is not "Anna Zorn" and keeps its own spelling.
        Cursor& s = *main->Schütze();
        // An archer already in the tournament as "Huber Max", so the registration "Max Huber"
        // counts as a duplicate.
        s.anhängen();
        s.setze(QStringLiteral("Name"), QStringLiteral("Huber Max"));
        s.speichern();
        poolEintrag(QStringLiteral("Anna Zorn"));
        // Each line has eight '|' fields; the fifth is the club, the sixth the class and the
        // seventh the bow class. Surrounding blanks are trimmed, and "\r\n" is accepted as a line
        // end.
        server->antworten[QStringLiteral("/Anmeldung/Fruehlingsturnier2025.txt")] =
            QStringLiteral("zorn Anna|x|x|x| SV Süd |Damen|Blank|x\n"
                           "Max Huber|x|x|x|SV|Herren|Compound|x\r\n"
                           "Ärger Ömer|x|x|x|SV Nord|Herren|Recurve|x\n"
                           "Bauer Bea|x|x|x|SV Ost |Damen |Langbogen|x\n")
                .toUtf8();
        const int neu = download->QVX_ImportClick(frühling());
        // Four lines minus the duplicate Max Huber gives 3 new archers.
        QCOMPARE(neu, 3);
        QCOMPARE(server->anfragen, QStringList({"/Anmeldung/Fruehlingsturnier2025.txt"}));
        // The existing archer comes first; the three new ones follow in name order, with "Ärger"
        // before "Bauer" and the lower-case "zorn" last.
        QCOMPARE(namenNachId(), QStringList({"Huber Max", "Ärger Ömer", "Bauer Bea", "zorn Anna"}));
        QVERIFY(s.finde(QStringLiteral("Name"), QStringLiteral("Bauer Bea")));
        QCOMPARE(s.text(QStringLiteral("Verein")), QStringLiteral("SV Ost"));
        QCOMPARE(s.text(QStringLiteral("Klasse")), QStringLiteral("Damen"));
        // Fields the file does not supply stay null, not empty.
        QVERIFY(s.istNull(QStringLiteral("AnwTage")));
        QVERIFY(s.istNull(QStringLiteral("Gruppe")));
        QVERIFY(s.istNull(QStringLiteral("Neu")));
        QVERIFY(Dialoge::gezeigt().isEmpty());
    }

    void poolNameWirdUebernommen()
    {
        poolEintrag(QStringLiteral("Anna Zorn"));
        // The registration name is the pool name with its two words swapped, so the archer takes
        // the pool spelling "Anna Zorn".
        server->antworten[QStringLiteral("/Anmeldung/Fruehlingsturnier2025.txt")] = "Zorn Anna|x|x|x|SV|Damen|Blank|x\n";
        QCOMPARE(download->QVX_ImportClick(frühling()), 1);
        QCOMPARE(namenNachId(), QStringList({"Anna Zorn"}));
    }

    void fehlerhafteZeilenWerdenGemeldet()
    {
        // The second line has only seven fields, so it alone is rejected.
        server->antworten[QStringLiteral("/Anmeldung/Fruehlingsturnier2025.txt")] =
            "Amann Ali|x|x|x|SV|Herren|Blank|x\nBerg Bob|x|x|SV|Herren|Blank|x\nCarl Cem|x|x|x|SV|Herren|Blank|x\n";
        QCOMPARE(download->QVX_ImportClick(frühling()), 2);
        QCOMPARE(namenNachId(), QStringList({"Amann Ali", "Carl Cem"}));
        // All rejected lines are reported together in one dialog, and the valid lines around them
        // are still imported.
        QCOMPARE(Dialoge::gezeigt().size(), 1);
        QVERIFY(Dialoge::gezeigt().first().text.contains(QStringLiteral("Berg Bob")));
    }

    void fehlgeschlagenerDownloadWirdGemeldet()
    {
        frühling()->setText(QStringLiteral("Herbstturnier 2025")); // not on the server: 404
        // A failed download imports nothing and returns 0.
        QCOMPARE(download->QVX_ImportClick(frühling()), 0);
        QCOMPARE(Dialoge::gezeigt().size(), 1);
        QCOMPARE(Dialoge::gezeigt().first().titel, QStringLiteral("Fehler"));
        QVERIFY(namenNachId().isEmpty());
    }
};

VENDREL_TEST_MAIN(TestVereinsimport)
#include "tst_vereinsimport.moc"
