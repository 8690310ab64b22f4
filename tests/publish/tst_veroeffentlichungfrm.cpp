// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/datenbank.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "publish/installation.h"
#include "publish/veroeffentlichung.h"
#include "publish/veroeffentlichungfrm.h"
#include "results/wertung.h"
#include "tests/publish/testserver.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

namespace {
// Returns the whole file, or an empty array when it cannot be opened, so a missing file makes
// later prefix and hash checks fail rather than throw.
QByteArray lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// The window on the real main window, publishing to a real sshd: first contact asks with
// the fingerprint, the result shows in the window and the status bar.
class TestVeroeffentlichungFRM : public QObject
{
    Q_OBJECT
    std::unique_ptr<TMainFRM> m_main;
    Veroeffentlichung* m_v = nullptr;
    // Tournament file created by firstContactAsksThenPublishes and reopened by pictureForTheGuide,
    // so the second test relies on running after the first.
    QString m_pfad;

    // Finds the "ErgebnisseVeroeffentlichen" entry in the "Netzwerk" menu by object name, checks
    // its caption and triggers it, then returns the first publish window found among the main
    // window's children; returns null when the entry is absent.
    TVeroeffentlichungFRM* fenster()
    {
        QAction* eintrag = nullptr;
        for (QAction* a : m_main->findChild<QMenu*>(QStringLiteral("Netzwerk"))->actions())
            if (a->objectName() == QLatin1String("ErgebnisseVeroeffentlichen"))
                eintrag = a;
        if (!eintrag)
            return nullptr;
        // QCOMPARE returns from the enclosing function on failure, which would not compile in a
        // method returning a pointer; inside the void lambda the failure is still recorded while
        // fenster carries on.
        [&] { QCOMPARE(eintrag->text(), QStringLiteral("Ergebnisse veröffentlichen...")); }();
        eintrag->trigger();
        return m_main->findChild<TVeroeffentlichungFRM*>();
    }
    // Precondition: the publish window has been created through fenster, because the lookup
    // dereferences the result of findChild.
    template <typename T>
    T* feld(const char* name)
    {
        return m_main->findChild<TVeroeffentlichungFRM*>()->findChild<T*>(QString::fromUtf8(name));
    }
    // Types as a user would: focus, select all, Delete, the new text, then Tab so the field loses
    // focus and its edit-finished handling runs; an empty text just clears the field.
    void tippe(const char* name, const QString& text)
    {
        auto* e = feld<QLineEdit>(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }

private Q_SLOTS:
    // One main window serves every test function, and the publishing module is installed before it
    // is shown.
    void initTestCase()
    {
        m_main = std::make_unique<TMainFRM>();
        m_v = &installiereVeröffentlichung(*m_main);
        // A fixed size keeps window geometry independent of the screen, which matters for the
        // screenshot in pictureForTheGuide.
        m_main->resize(1366, 768);
        m_main->show();
    }
    void cleanupTestCase() { m_main.reset(); }

    void firstContactAsksThenPublishes()
    {
        // fehlt() names whatever the server needs but cannot find; a non-empty result skips the
        // test instead of failing it.
        SftpTestserver server;
        if (!server.fehlt().isEmpty())
            QSKIP(qPrintable(QStringLiteral("nicht installiert: ") + server.fehlt()));
        QVERIFY2(server.starte(), qPrintable(server.protokoll()));

        TVeroeffentlichungFRM* f = fenster();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->windowTitle(), QStringLiteral("Ergebnisse veröffentlichen"));
        QVERIFY(!feld<QPushButton>("BT_Jetzt")->isEnabled()); // no tournament
        QCOMPARE(feld<QLabel>("LB_Ergebnis")->text(), QStringLiteral("Es ist kein Turnier geöffnet."));
        // Each credential field needs an accessible name; the field's object name is the failure
        // message.
        for (const char* name : {"ED_Rechner", "ED_Ordner", "ED_Benutzer", "ED_Passwort", "ED_Schluessel"})
            QVERIFY2(!feld<QLineEdit>(name)->accessibleName().isEmpty(), name);

        // Creates a 25-archer tournament in a fresh folder and keeps its path in m_pfad for the
        // later test.
        const QString pfad = m_pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("frm")) + QStringLiteral("/t.tm4"), {}, 25);
        {
            // The inner scope closes this connection before the main window opens the same file.
            Datenbank db(pfad);
            QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
            Cursor s(db, QStringLiteral("Schütze"));
            // The before-save hook applies the scoring, so the stored row stays consistent with
            // the 312 points set below.
            s.reaktionen.vorSpeichern = [](Cursor& c) { wendeWertungAn(c); };
            s.öffnen();
            s.erster();
            s.bearbeiten();
            s.setze(QStringLiteral("Punkte1"), 312);
            s.speichern();
        }
        QVERIFY(m_main->öffneTurnierDatei(pfad));
        QCOMPARE(feld<QComboBox>("CB_Intervall")->currentText(), QStringLiteral("aus")); // off by default
        QVERIFY(feld<QPushButton>("BT_Jetzt")->isEnabled());
        // Hash taken before publishing; comparing it afterwards shows that publishing leaves the
        // tournament file unchanged.
        const QByteArray vorher = QCryptographicHash::hash(lies(pfad), QCryptographicHash::Sha256);

        tippe("ED_Rechner", QStringLiteral("127.0.0.1"));
        feld<QSpinBox>("SE_Port")->setValue(server.port());
        tippe("ED_Ordner", QStringLiteral("verein/ergebnisse"));
        tippe("ED_Benutzer", server.benutzer());
        tippe("ED_Schluessel", server.schlüsselDatei());
        tippe("ED_Passwort", SftpTestserver::passphrase());
        // Clearing the log means only dialogs raised by this click are counted, and the queued Yes
        // answers the server confirmation.
        Dialoge::leereProtokoll();
        Dialoge::setzeNächsteAntwort(QMessageBox::Yes); // the fingerprint is the one shown
        QTest::mouseClick(feld<QPushButton>("BT_Jetzt"), Qt::LeftButton);
        // Polls, spinning the event loop, until the label reports success or the default timeout
        // passes; the label text is the failure message.
        QTRY_VERIFY2(feld<QLabel>("LB_Ergebnis")->text().startsWith(QStringLiteral("Veröffentlicht ")),
                     qPrintable(feld<QLabel>("LB_Ergebnis")->text()));
        QVERIFY(feld<QLabel>("LB_Ergebnis")->text().endsWith(QStringLiteral(", 5 Dateien")));
        QVERIFY(m_main->status().startsWith(QStringLiteral("Web: veröffentlicht ")));

        const auto gezeigt = Dialoge::gezeigt();
        // Exactly one dialog appears, and its text carries the fingerprint the server reports.
        QCOMPARE(gezeigt.size(), 1);
        QCOMPARE(gezeigt[0].titel, QStringLiteral("Server bestätigen"));
        QVERIFY(gezeigt[0].text.contains(server.fingerabdruck()));

        const QString ordner = server.ablage() + QStringLiteral("/verein/ergebnisse/");
        QVERIFY(lies(ordner + QStringLiteral("ergebnisbuch.pdf")).startsWith("%PDF-"));
        QVERIFY(lies(ordner + QStringLiteral("index.html")).contains("Testturnier"));
        // Settings per tournament, no password in them; nothing written to the tournament.
        const QByteArray ini = lies(m_main->ini().pfad());
        // The settings file holds the host but never the key passphrase.
        QVERIFY(ini.contains("Rechner=127.0.0.1"));
        QVERIFY(!ini.contains(SftpTestserver::passphrase().toUtf8()));
        QCOMPARE(QCryptographicHash::hash(lies(pfad), QCryptographicHash::Sha256), vorher);

        // Server gone: the reason in the window, a short line in the status bar.
        server.stoppe();
        // Second run against the stopped server must report the connection failure in the label
        // and a short form in the status bar.
        QTest::mouseClick(feld<QPushButton>("BT_Jetzt"), Qt::LeftButton);
        QTRY_VERIFY(feld<QLabel>("LB_Ergebnis")->text().startsWith(QStringLiteral("Nicht veröffentlicht")));
        QVERIFY(feld<QLabel>("LB_Ergebnis")->text().contains(QStringLiteral("Keine Verbindung zum Server")));
        QVERIFY(m_main->status().startsWith(QStringLiteral("Web: keine Verbindung (")));
    }

    // The guide's picture: an example target typed in, before any run, so the picture
    // stays the same from run to run.
    void pictureForTheGuide()
    {
        TVeroeffentlichungFRM* f = fenster();
        QVERIFY(f);
        // Reopening the tournament resets the result label to the not-yet-published state.
        QVERIFY(m_main->öffneTurnierDatei(m_pfad)); // opened anew: no run yet
        // Clears status text left by the previous test so it does not appear in the screenshot.
        m_main->setzeStatus(QString());
        feld<QComboBox>("CB_Art")->setCurrentIndex(0);
        tippe("ED_Rechner", QStringLiteral("ssh.bogenverein-beispiel.de"));
        feld<QSpinBox>("SE_Port")->setValue(22);
        tippe("ED_Ordner", QStringLiteral("www/ergebnisse"));
        tippe("ED_Benutzer", QStringLiteral("verein"));
        // An empty key path is typed so the picture shows no local file.
        tippe("ED_Schluessel", QString());
        QCOMPARE(feld<QLabel>("LB_Ergebnis")->text(), QStringLiteral("Noch nicht veröffentlicht."));
        Testumgebung::bildschirmfotoMitDialog(*m_main, f, QStringLiteral("ergebnisse-veroeffentlichen"));
    }
};

VENDREL_TEST_MAIN(TestVeroeffentlichungFRM)
#include "tst_veroeffentlichungfrm.moc"
