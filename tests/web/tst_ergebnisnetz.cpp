// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/mainfrm.h"
#include "tests/evaluation/schuetzenfixture.h"
#include "tests/web/anfrage.h"
#include "web/ergebnisnetz.h"
#include "web/ergebnisnetzfrm.h"
#include "web/installation.h"
#include "web/zugang.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>

#include <memory>

namespace {
// Binds port 0 so the system picks a free port and returns its number; the listener closes when s
// goes out of scope, leaving the port unbound for the program.
quint16 freierPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// True when a fresh listener can bind the port; it closes again on return, so the check itself
// leaves the port free.
bool portFrei(quint16 port)
{
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, port);
}
} // namespace

// The window and its menu entry on the real main window; the server bound to 127.0.0.1.
class TestErgebnisNetz : public QObject
{
    Q_OBJECT
    std::unique_ptr<TMainFRM> m_main;
    // Obtained from installiereNetz on m_main and used only while m_main exists; cleanupTestCase
    // no longer touches it after the reset.
    ErgebnisNetz* m_netz = nullptr;
    // Picked once in initTestCase and handed to the program through VENDREL_WEB_PORT; every slot
    // probes this same port.
    quint16 m_port = 0;
    QString m_a, m_b;

    // Looks for the ErgebnisseImNetz action inside the Netzwerk menu, else anywhere under the main
    // window, triggers it and returns whichever TErgebnisNetzFRM the main window now holds.
    TErgebnisNetzFRM* fenster()
    {
        QAction* eintrag = m_main->findChild<QMenu*>(QStringLiteral("Netzwerk"))->findChild<QAction*>(QStringLiteral("ErgebnisseImNetz"));
        if (!eintrag)
            eintrag = m_main->findChild<QAction*>(QStringLiteral("ErgebnisseImNetz"));
        eintrag->trigger();
        return m_main->findChild<TErgebnisNetzFRM*>();
    }
    // Each call toggles the switch exactly once; schalter is looked up anew, so the click reaches
    // the window currently open.
    void klicke() { QTest::mouseClick(schalter(), Qt::LeftButton, {}, QPoint(8, schalter()->height() / 2)); } // on the box itself
    TErgebnisNetzFRM* offen() { return m_main->findChild<TErgebnisNetzFRM*>(); }
    QCheckBox* schalter() { return offen()->findChild<QCheckBox*>(QStringLiteral("CB_NetzAnzeigen")); }
    QString meldung() { return offen()->findChild<QLabel*>(QStringLiteral("LB_Meldung"))->text(); }

private Q_SLOTS:
    // The address and port go into the environment before TMainFRM and installiereNetz run. Slots
    // run in declaration order and share this one main window, so each starts from the state the
    // previous one left.
    void initTestCase()
    {
        m_port = freierPort();
        qputenv("VENDREL_WEB_ADDRESS", "127.0.0.1");
        qputenv("VENDREL_WEB_PORT", QByteArray::number(m_port));
        m_a = turnierMit(QStringLiteral("a"), {{QStringLiteral("Anna"), 300, 0, 4, 2}});
        m_b = turnierMit(QStringLiteral("b"), {{QStringLiteral("Bernd"), 280, 0, 1, 0}});
        m_main = std::make_unique<TMainFRM>();
        m_netz = &installiereNetz(*m_main);
        m_main->resize(1366, 768);
        m_main->show();
    }
    // Destroying the main window must release m_port, which portFrei then checks.
    void cleanupTestCase()
    {
        m_main.reset();
        QVERIFY(portFrei(m_port)); // the program ends, the port is free
    }

    void menuEntryOpensTheWindowOffWithoutTournament()
    {
        auto* menü = m_main->findChild<QMenu*>(QStringLiteral("Netzwerk"));
        QVERIFY(menü);
        QAction* eintrag = nullptr;
        for (QAction* a : menü->actions())
            if (a->objectName() == QLatin1String("ErgebnisseImNetz"))
                eintrag = a;
        QVERIFY(eintrag);
        QCOMPARE(eintrag->text(), QStringLiteral("Ergebnisse im Netz..."));
        TErgebnisNetzFRM* f = fenster();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->windowTitle(), QStringLiteral("Ergebnisse im Netz"));
        QCOMPARE(schalter()->text(), QStringLiteral("Ergebnisse im Netz anzeigen"));
        // No tournament is open yet, so the switch stays disabled.
        QVERIFY(!schalter()->isEnabled());
        QCOMPARE(meldung(), QStringLiteral("Es ist kein Turnier geöffnet."));
        auto* adresse = f->findChild<QLineEdit*>(QStringLiteral("ED_Adresse"));
        QCOMPARE(f->findChild<QLabel*>(QStringLiteral("LAdresse"))->buddy(), adresse);
    }

    void switchingOnServesTheTournamentAndShowsAReadableQrCode()
    {
        QVERIFY(m_main->öffneTurnierDatei(m_a));
        QVERIFY(schalter()->isEnabled());
        QVERIFY(!schalter()->isChecked()); // off by default
        // Nothing is bound before the click, as the switch starts off.
        QVERIFY(portFrei(m_port));

        klicke();
        QVERIFY(m_netz->an());
        QVERIFY(schalter()->isChecked());
        const QString adresse = QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
        QCOMPARE(offen()->findChild<QLineEdit*>(QStringLiteral("ED_Adresse"))->text(), adresse);
        const Antwort a = hole(m_port, "/?klasse=Herren&bogen=Compound");
        QCOMPARE(a.status, 200);
        QVERIFY(a.körper.contains("Anna"));

        const QPixmap qr = offen()->findChild<QLabel*>(QStringLiteral("QR_Adresse"))->pixmap();
        QVERIFY(!qr.isNull());
        const QString png = Testumgebung::neuerOrdner(QStringLiteral("qr")) + QStringLiteral("/qr.png");
        QVERIFY(qr.save(png));
        QProcess zbar;
        // zbarimg -q --raw prints only the decoded text plus a newline, which trimmed removes
        // before comparing with the served address.
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png});
        QVERIFY(zbar.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), adresse);
        Testumgebung::bildschirmfoto(fenster(), QStringLiteral("ergebnisse-im-netz"));
    }

    // The first run of the server makes the groups' phone links, and the installed server
    // answers them; an unknown token gets the plain 404.
    void switchingOnMakesThePhoneLinks()
    {
        Datenbank& db = *m_main->DBTurnier();
        QVERIFY(Zugang::vorhanden(db));
        const int ziele = int(m_main->Turnier()->zahl(QStringLiteral("ZieleGes")));
        // One link per target per day: with ZieleGes 6 and Dauer 2 there must be 12; any other
        // Dauer counts a single day.
        QCOMPARE(Zugang::alle(db).size(), ziele * (m_main->Turnier()->zahl(QStringLiteral("Dauer")) == 2 ? 2 : 1));
        const Antwort a = hole(m_port, "/erfassen/" + Zugang::tokenVon(db, 1, 1).toLatin1());
        QCOMPARE(a.status, 200);
        QVERIFY(a.körper.contains("Gruppe 1"));
        // A well-formed but unknown 32-character token gets byte for byte the same body as a path
        // the server does not know.
        QCOMPARE(hole(m_port, "/erfassen/" + QByteArray(32, 'a')).körper, hole(m_port, "/nichts").körper);
    }

    // Closing stops the server and frees the port; reopening the same tournament brings it
    // back, another tournament starts off.
    void theChoiceIsRememberedPerTournament()
    {
        // Closing the tournament stops the server, frees the port and disables the switch.
        m_main->BT_TurnierCloseClick();
        QVERIFY(!m_netz->an());
        QVERIFY(portFrei(m_port));
        QVERIFY(!schalter()->isEnabled());

        QVERIFY(m_main->öffneTurnierDatei(m_a));
        QVERIFY(m_netz->an());
        QVERIFY(schalter()->isChecked());
        QCOMPARE(hole(m_port, "/").status, 200);

        // Opening m_b replaces m_a, whose server stops; m_b was never switched on, so it stays
        // off.
        QVERIFY(m_main->öffneTurnierDatei(m_b));
        QVERIFY(!m_netz->an());
        QVERIFY(!schalter()->isChecked());

        QVERIFY(m_main->öffneTurnierDatei(m_a));
        // Switching m_a off clears the remembered choice, so the reopening below stays off.
        klicke(); // off, and forgotten
        QVERIFY(!m_netz->an());
        QVERIFY(portFrei(m_port));
        QVERIFY(m_main->öffneTurnierDatei(m_a));
        QVERIFY(!m_netz->an());
    }

    void aTakenPortIsReportedInGerman()
    {
        // The previous slot left m_a open and off, so this click tries to start. With the port
        // held it fails, leaves the switch unchecked and shows the message; once freed, the next
        // click starts.
        QTcpServer belegt;
        QVERIFY(belegt.listen(QHostAddress::LocalHost, m_port));
        klicke();
        QVERIFY(!m_netz->an());
        QVERIFY(!schalter()->isChecked());
        QVERIFY2(meldung().startsWith(QStringLiteral("Der Port %1 kann nicht geöffnet werden").arg(m_port)), qPrintable(meldung()));
        belegt.close();
        klicke();
        QVERIFY(m_netz->an());
    }

    // A tournament that was shown opens while another program holds the port: the status
    // bar says so at once, the server is tried again until the port is free, and the
    // message goes. Closing the tournament ends the tries.
    void aTakenPortAtOpeningIsSaidAndTriedAgain()
    {
        m_main->BT_TurnierCloseClick();
        QCOMPARE(m_netz->wiederholAbstand(), 30000);
        QTcpServer belegt;
        QVERIFY(belegt.listen(QHostAddress::LocalHost, m_port));
        QVERIFY(m_main->öffneTurnierDatei(m_a));
        QVERIFY(!m_netz->an());
        QVERIFY(m_netz->wartetAufPort());
        const QString text = QStringLiteral("Ergebnisse im Netz: Port %1 belegt").arg(m_port);
        // The status line may lag behind the opening, so QTRY_COMPARE polls until it matches.
        QTRY_COMPARE(m_main->status(), text);
        auto* panel = m_main->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
        QCOMPARE(panel->text(), text); // whole, not cut
        QVERIFY(panel->fontMetrics().horizontalAdvance(text) <= panel->contentsRect().width());

        // Every retry emits zustandGeaendert; a 20 ms interval makes two retries arrive within
        // QTRY's timeout while the port is still held, and the message must stay unchanged.
        QSignalSpy versuche(m_netz, &ErgebnisNetz::zustandGeaendert);
        m_netz->setzeWiederholAbstand(20);
        QTRY_VERIFY(versuche.count() >= 2); // tried again, still taken
        QVERIFY(m_netz->wartetAufPort());
        QCOMPARE(m_main->status(), text);
        belegt.close();
        // Once the port is free, the next retry starts the server and clears the status line.
        QTRY_VERIFY(m_netz->an());
        QVERIFY(!m_netz->wartetAufPort());
        QTRY_COMPARE(m_main->status(), QString());
        QCOMPARE(hole(m_port, "/").status, 200);

        m_main->BT_TurnierCloseClick();
        // Held again at opening, then the tournament closes while waiting: closing must end the
        // retries and clear the status.
        QVERIFY(belegt.listen(QHostAddress::LocalHost, m_port));
        QVERIFY(m_main->öffneTurnierDatei(m_a));
        QVERIFY(m_netz->wartetAufPort());
        m_main->BT_TurnierCloseClick();
        QVERIFY(!m_netz->wartetAufPort());
        QTRY_COMPARE(m_main->status(), QString());
        // Back to the 30-second default checked at the start of this slot.
        m_netz->setzeWiederholAbstand(30000);
    }
};

VENDREL_TEST_MAIN(TestErgebnisNetz)
#include "tst_ergebnisnetz.moc"
