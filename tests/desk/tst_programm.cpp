// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/einzelinstanz.h"
#include "core/inidatei.h"
#include "core/internet.h"
#include "core/pfade.h"
#include "core/poollisten.h"
#include "core/programmeinstellungen.h"
#include "desk/anwendung.h"
#include "desk/anwendungsstil.h"
#include "desk/dialoge.h"
#include "desk/led.h"
#include "desk/mainfrm.h"
#include "desk/modulfenster.h"
#include "desk/splashfrm.h"
#include "desk/turniertagfrm.h"
#include "tests/support/bildschirmleser.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QAccessible>
#include <QColorSpace>
#include <QDir>
#include <QGroupBox>
#include <QHostInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStatusBar>

#include <cstdio>
#include <memory>

namespace {
// An object whose event handler fails in the middle of a transaction.
class Fehlerquelle : public QObject
{
public:
    // Holds the database by reference only, so the Datenbank must outlive this object; in the test
    // both are locals and the database is declared first.
    explicit Fehlerquelle(Datenbank& db) : m_db(db) {}
    // Counts handled User events; the test reads it to tell the failing first delivery from the
    // later ones that succeed.
    int ereignisse = 0;

protected:
    // Only QEvent::User is handled here; every other event goes to QObject. Each User event
    // deletes all "Pool" rows inside a Transaktion. On the first one, the handler also opens a
    // second level and throws. The test then expects two things from the application's error
    // handling: the transaction depth is back to 0, and the delete is undone.
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++ereignisse;
        // On the throw, tx is left without bestätigen, so its own level is not committed; the
        // extra level opened below must be cleared by whoever catches the exception.
        Transaktion tx(m_db);
        m_db.ausführen(QStringLiteral("DELETE FROM \"Pool\""));
        // Only the first delivery fails; the test posts exactly two events and checks the row
        // count after each.
        if (ereignisse == 1) {
            // The scope guard is deliberately bypassed: the handler must roll back too
            // when the code that failed left its transaction open.
            m_db.beginne();
            throw DatenbankFehler(QStringLiteral("Testfehler beim Speichern"));
        }
        // From the second event on, the delete is committed, so the test sees 0 rows afterwards.
        tx.bestätigen();
        return true;
    }

private:
    Datenbank& m_db;
};

// One place for the settings file path, so every test that deletes, writes and rereads the ini
// file uses the same file as the main window.
QString iniPfad()
{
    return Pfade::iniDatei();
}

// Runs COUNT(*) on the database's own connection and returns the first column of the first row.
// The table name is put into the SQL as text, so callers pass only fixed table names.
int zähleZeilen(Datenbank& db, const QString& tabelle)
{
    QSqlQuery q(db.sql());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(tabelle));
    q.next();
    return q.value(0).toInt();
}

// Builds an empty module window for the factories registered in modulfensterEinesNachDemAnderen.
// It has no parent, so the caller owns it; title and object name are both set to titel, so a
// module can be recognised by either.
QWidget* neuesModul(const QString& titel)
{
    auto* w = new QWidget;
    w->setWindowTitle(titel);
    w->setObjectName(titel);
    return w;
}
} // namespace

// QTest runs the private slots in the order they are declared, with init before each one. Several
// tests share the settings folder and the ini file, so each one removes what it depends on first.
class TestProgramm : public QObject
{
    Q_OBJECT
private:
    // Every test builds its main window here with an empty command line, so the window is started
    // without any arguments.
    std::unique_ptr<TMainFRM> neuesHauptfenster()
    {
        auto m = std::make_unique<TMainFRM>();
        m->setzeBefehlszeile({});
        return m;
    }

private Q_SLOTS:
    // Runs before every test function: queued dialog answers and the log of shown dialogs are
    // cleared, so counts such as "exactly one dialog" refer to the current test only. The internet
    // default is set to offline; mitInternetVerbindung switches it on for itself.
    void init()
    {
        Dialoge::verwerfeAntworten();
        Dialoge::leereProtokoll();
        Internet::setzeVorgabe(false);
    }

    // The first half starts with no settings folder and expects the window's constructor to create
    // the folder and an empty pool file, without showing any dialog. The second half restarts with
    // three pool entries and waits for the name and club lists.
    void ersterStartLegtEinstellungsordnerUndPoolAn()
    {
        QDir(Pfade::einstellungsOrdner()).removeRecursively();
        QVERIFY(!QFileInfo::exists(Pfade::poolDatei()));
        auto m = neuesHauptfenster();
        QVERIFY(QFileInfo(Pfade::einstellungsOrdner()).isDir());
        QVERIFY(QFileInfo(Pfade::poolDatei()).isFile());
        QVERIFY(m->Pool() && m->Pool()->istOffen());
        QCOMPARE(m->Pool()->anzahl(), 0);
        QCOMPARE(m->status(), QString()); // "Lade History..." goes once the pool is loaded
        QVERIFY(Dialoge::gezeigt().isEmpty());

        // The pool is loaded into the name and club lists on the next start, right after the
        // window is on screen.
        m.reset();
        // The first window is destroyed before the pool file is rewritten with three entries, so
        // the second window reads the new file.
        Testdaten::pool(Pfade::poolDatei(), 3);
        m = neuesHauptfenster();
        // The spy is attached before show, because the lists are filled only after the window is
        // on screen; QTRY_COMPARE spins the event loop until the signal arrives once.
        QSignalSpy listen(m.get(), &TMainFRM::poolListenGeaendert);
        m->show();
        QTRY_COMPARE(listen.size(), 1);
        // The names follow the pattern Testdaten::pool uses, numbered from 00001; three entries
        // give three names and three clubs.
        QCOMPARE(m->PoolNamen, (QStringList{QStringLiteral("Pool 00001"), QStringLiteral("Pool 00002"), QStringLiteral("Pool 00003")}));
        QCOMPARE(m->PoolVereine.size(), 3);
        QCOMPARE(m->status(), QString());
    }

    // Work left for after the first picture runs once the window is on screen, in the order
    // given, without the work of a context that went meanwhile; left later, it runs at once.
    // The day chooser is built there, or earlier when asked for, and only once.
    void arbeitNachDemErstenBild()
    {
        auto m = neuesHauptfenster();
        TTurnierTagFRM* tag = m->TurnierTagFRM();
        QVERIFY(tag);
        QStringList lauf;
        // A context object that is destroyed before the window is shown; the work queued with it
        // must be dropped, so the expected run order has only "eins" and "zwei".
        auto weg = std::make_unique<QObject>();
        m->nachErstemBild(m.get(), [&lauf] { lauf << QStringLiteral("eins"); });
        m->nachErstemBild(weg.get(), [&lauf] { lauf << QStringLiteral("weg"); });
        m->nachErstemBild(m.get(), [&lauf] { lauf << QStringLiteral("zwei"); });
        weg.reset();
        QVERIFY(lauf.isEmpty());
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        QTRY_COMPARE(lauf, (QStringList{QStringLiteral("eins"), QStringLiteral("zwei")}));
        // Asking for TurnierTagFRM before the first picture built the chooser; after the first
        // picture there is still exactly that one child, so it was not built a second time.
        QCOMPARE(m->findChildren<TTurnierTagFRM*>(), QList<TTurnierTagFRM*>{tag});
        // Once the first picture is past, queued work runs at once, so the list has three entries
        // without any waiting.
        m->nachErstemBild(m.get(), [&lauf] { lauf << QStringLiteral("drei"); });
        QCOMPARE(lauf.size(), 3);

        // Without asking first, the chooser is there once the window was on screen.
        m = neuesHauptfenster();
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        QTRY_COMPARE(m->findChildren<TTurnierTagFRM*>().size(), 1);
    }

    // The program's style reads a standard icon only when it is drawn, and then draws what
    // the desktop's style draws, at every size it offers.
    void standardsymboleSpaeterGelesen()
    {
        Anwendungsstil stil;
        // Three standard icons of different kinds are each compared with what the base style gives
        // for the same icon.
        for (const auto symbol : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_MessageBoxWarning, QStyle::SP_DialogOkButton}) {
            const QIcon spät = stil.standardIcon(symbol);
            const QIcon direkt = stil.baseStyle()->standardIcon(symbol);
            QVERIFY(!spät.isNull());
            QCOMPARE(spät.availableSizes(), direkt.availableSizes());
            // The pixels are compared at two edge lengths, so a difference at either size fails
            // the test.
            for (const int kante : {16, 32})
                QCOMPARE(spät.pixmap(kante).toImage(), direkt.pixmap(kante).toImage());
        }
    }

    // The lists are read without the pool cursor, and must come out as the cursor's name
    // order gives them: German order (Ä beside A), case-insensitive with ties by entry, each
    // name once, empty names left out.
    void poolListenInNamensordnung()
    {
        // A fresh folder and an empty pool file, so only the rows inserted below are in the table.
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("poollisten")) + QStringLiteral("/p.cfg");
        Testdaten::pool(pfad, 0);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Pool")}));
        // A QVariant of type QString with no value is bound as SQL NULL, unlike the empty string,
        // so both kinds of "no name" and "no club" are covered.
        const QVariant kein(QMetaType::fromType<QString>());
        // The rows mix case variants ("abel, eva", "ABEL, EVA"), umlaut variants (Äbel, Öhler,
        // Müller, Mühle), an empty and a NULL name, an empty and a NULL club, and an exact
        // duplicate ("Öhler, Otto" twice).
        const QList<QVariantList> zeilen = {
            {QStringLiteral("Zimmer, Zoe"), QStringLiteral("SV Ulm")},
            {QStringLiteral("Öhler, Otto"), QStringLiteral("BSC Öd")},
            {QStringLiteral("ohler, anna"), QStringLiteral("bsc Ad")},
            {QStringLiteral("Ahrens, Ute"), QStringLiteral("SV Ulm")},
            {QStringLiteral("Äbel, Eva"), QStringLiteral("")},
            {QStringLiteral("abel, eva"), kein},
            {QStringLiteral("ABEL, EVA"), QStringLiteral("Äsche SV")},
            {QStringLiteral(""), QStringLiteral("Aal SV")},
            {kein, QStringLiteral("SV Ulm")},
            {QStringLiteral("Öhler, Otto"), QStringLiteral("BSC Öd")},
            {QStringLiteral("Zimmer, Zoe"), QStringLiteral("sv ulm")},
            {QStringLiteral("Muller, Max"), QStringLiteral("Mühle")},
            {QStringLiteral("Müller, Max"), QStringLiteral("Muhle")},
        };
        for (const QVariantList& z : zeilen)
            db.ausführen(QStringLiteral("INSERT INTO \"Pool\" (\"Name\", \"Verein\") VALUES (?, ?)"), z);

        // The reference list is built through the cursor's "ByName" index, keeping each non-empty
        // name at its first place. contains compares exactly, so case variants count as different
        // names.
        QStringList überCursor;
        Cursor pool(db, QStringLiteral("Pool"));
        pool.setzeIndex(QStringLiteral("ByName"));
        pool.öffnen();
        for (int i = 0; i < pool.anzahl(); ++i) {
            const QString n = pool.wertIn(i, pool.feldNummer(QStringLiteral("Name"))).toString();
            if (!n.isEmpty() && !überCursor.contains(n))
                überCursor << n;
        }
        const PoolListen listen = lesePoolListen(db);
        QCOMPARE(listen.namen, überCursor);
        // Traced through the rules: "abel, eva" (row 6) and "ABEL, EVA" (row 7) are equal without
        // case and keep their insertion order; "Äbel, Eva" follows them; "Muller" comes before
        // "Müller"; the empty and NULL names and the second "Öhler, Otto" are gone.
        QCOMPARE(listen.namen, (QStringList{QStringLiteral("abel, eva"), QStringLiteral("ABEL, EVA"), QStringLiteral("Äbel, Eva"),
                                            QStringLiteral("Ahrens, Ute"), QStringLiteral("Muller, Max"), QStringLiteral("Müller, Max"),
                                            QStringLiteral("ohler, anna"), QStringLiteral("Öhler, Otto"), QStringLiteral("Zimmer, Zoe")}));
        // Clubs from rows with an empty or NULL name are kept ("Aal SV"), while empty and NULL
        // clubs are dropped. "SV Ulm" and "sv ulm" both stay, because only exact repeats are
        // removed.
        QCOMPARE(listen.vereine,
                 (QStringList{QStringLiteral("Aal SV"), QStringLiteral("Äsche SV"), QStringLiteral("bsc Ad"), QStringLiteral("BSC Öd"),
                              QStringLiteral("Muhle"), QStringLiteral("Mühle"), QStringLiteral("SV Ulm"), QStringLiteral("sv ulm")}));
        // The lists taken from an open cursor are the same as those read from the file.
        const PoolListen ausCursor = poolListenAus(pool);
        QCOMPARE(ausCursor.namen, listen.namen);
        QCOMPARE(ausCursor.vereine, listen.vereine);
        // A row added after the cursor was opened; aktualisieren rereads it, and the lists taken
        // from the cursor must then match a fresh read of the file.
        db.ausführen(QStringLiteral("INSERT INTO \"Pool\" (\"Name\", \"Verein\") VALUES ('Abel, Eva', 'aal sv')"));
        pool.aktualisieren();
        const PoolListen danach = lesePoolListen(db);
        QCOMPARE(poolListenAus(pool).namen, danach.namen);
        QCOMPARE(poolListenAus(pool).vereine, danach.vereine);

        // Entries appended afterwards (case variants, a name twice, empty and known clubs) go
        // to the places a fresh read gives them.
        PoolListen ergänzt = danach;
        // Each pair covers one case: a case variant of a known name and club, a new name with no
        // club, a new name with a known club in different case, the same new name again with a new
        // club, and a known name with a new club.
        const QList<QPair<QString, QString>> neu{{QStringLiteral("abel, EVA"), QStringLiteral("AAL SV")},
                                                 {QStringLiteral("Neu, Nina"), QString()},
                                                 {QStringLiteral("Aaron, Al"), QStringLiteral("sv ulm")},
                                                 {QStringLiteral("Neu, Nina"), QStringLiteral("Zwickau")},
                                                 {QStringLiteral("Zimmer, Zoe"), QStringLiteral("Ösel")}};
        for (const auto& [name, verein] : neu)
            db.ausführen(QStringLiteral("INSERT INTO \"Pool\" (\"Name\", \"Verein\") VALUES (?, ?)"), {name, verein});
        // The pairs are merged into ergänzt in place, without rereading the file; the result must
        // equal what lesePoolListen gives after the same rows were inserted.
        ergänzePoolListen(ergänzt, neu);
        const PoolListen frisch = lesePoolListen(db);
        QCOMPARE(ergänzt.namen, frisch.namen);
        QCOMPARE(ergänzt.vereine, frisch.vereine);
    }

    void zweiteInstanzWirdAbgewiesen()
    {
        // Two guards with the same key in one process: the second cannot acquire while the first
        // holds it.
        Doppelstart erste(QStringLiteral("VendrelTest"));
        Doppelstart zweite(QStringLiteral("VendrelTest"));
        QVERIFY(erste.erwerben());
        QVERIFY(!zweite.erwerben());
        // For a guard that cannot be acquired, einzigeInstanz reports false and shows exactly one
        // warning dialog; the first guard keeps its hold.
        QVERIFY(!einzigeInstanz(zweite));
        QCOMPARE(Dialoge::gezeigt().size(), 1);
        QCOMPARE(Dialoge::gezeigt().first().text, QStringLiteral("3D-Vendrel läuft bereits!"));
        QVERIFY(erste.gehalten());
    }

    void zweiterProzessWirdAbgewiesenErsterLaeuftWeiter()
    {
        // The real program holds the lock; a second start ends with the warning while the
        // first keeps running; once the first is gone its lock is taken over.
        QProcess erster;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The started program gets no real display, so the test also runs without one.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Nothing of the program may leave loopback, whoever runs this test.
        env.insert(QStringLiteral("VENDREL_STATION_ADDRESS"), QStringLiteral("127.0.0.1"));
        env.insert(QStringLiteral("VENDREL_LOCAL_IP"), QStringLiteral("127.0.0.1"));
        erster.setProcessEnvironment(env);
        // VENDREL_PROGRAMM is the path of the built program, passed in as a macro; the test's own
        // executable is started separately below.
        erster.start(QStringLiteral(VENDREL_PROGRAMM), {});
        QVERIFY(erster.waitForStarted());
        const QString sperre = Pfade::tempOrdner() + QStringLiteral("Vendrel.lock");
        // The lock file appearing is the sign that the first process has taken the lock; the test
        // does not go on before that.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(sperre), Testumgebung::WarteMs);

        QProcess zweiter;
        zweiter.setProcessEnvironment(env);
        // This test executable is started again with --zweite-instanz; main then runs the same
        // guard as the program and prints the texts of the dialogs it showed to stdout.
        zweiter.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--zweite-instanz")});
        QVERIFY(zweiter.waitForFinished(Testumgebung::WarteMs));
        // Exit code 1 means einzigeInstanz returned false. The warning text is read from the
        // child's stdout, where main wrote the dialog texts.
        QCOMPARE(zweiter.exitCode(), 1);
        QVERIFY(QString::fromUtf8(zweiter.readAllStandardOutput()).contains(QStringLiteral("3D-Vendrel läuft bereits!")));
        QCOMPARE(erster.state(), QProcess::Running);
        // The key "Vendrel" is the one main uses for --zweite-instanz, so this guard competes with
        // the running program for the same lock.
        Doppelstart hier(QStringLiteral("Vendrel"));
        QVERIFY(!hier.erwerben());

        erster.kill(); // leaves its lock file behind, as a crash would
        QVERIFY(erster.waitForFinished(Testumgebung::WarteMs));
        // The lock file is still there after the kill, yet acquiring now succeeds, so a lock file
        // left behind does not block a new start.
        QVERIFY(QFileInfo::exists(sperre));
        QVERIFY(hier.erwerben());
    }

    void programmAbschnittLesenUndSchreiben_data()
    {
        // vorher is the "Programm" section before the start, as key=value pairs separated by "|".
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<bool>("maximiert");
        // größe is the expected window size; an invalid QSize skips the size check.
        QTest::addColumn<QSize>("größe");
        // nachher lists the keys read back after close with their expected values; keys that are
        // not listed are not checked.
        QTest::addColumn<QString>("nachher");
        // An empty ini file gives the defaults, and the window is shown at its minimum size, 1023
        // by 767.
        QTest::newRow("leer: Vorgaben, Mindestgröße")
            << QString() << false << QSize(1023, 767) << QStringLiteral("WindowState=0|Width=1023|Height=767|SkinNo=0|Skin=internal");
        // Left and Top are given but not listed afterwards; QVX=0 was present before and must
        // still read "0".
        QTest::newRow("normal") << QStringLiteral("WindowState=0|Width=1200|Height=900|Left=10|Top=20|SkinNo=3|Skin=internal|QVX=0")
                                << false << QSize(1200, 900)
                                << QStringLiteral("WindowState=0|Width=1200|Height=900|SkinNo=3|Skin=internal|QVX=0");
        // In the maximized state, the stored width, height and position must come back unchanged
        // rather than being replaced by the maximized size.
        QTest::newRow("maximiert: Größe unberührt")
            << QStringLiteral("WindowState=2|Width=1100|Height=800|Left=5|Top=6|SkinNo=4|Skin=internal") << true << QSize()
            << QStringLiteral("WindowState=2|Width=1100|Height=800|Left=5|Top=6|SkinNo=4|Skin=internal");
    }
    void programmAbschnittLesenUndSchreiben()
    {
        QFETCH(QString, vorher);
        QFETCH(bool, maximiert);
        QFETCH(QSize, größe);
        QFETCH(QString, nachher);
        // The file is removed so that only the keys from vorher exist when the window starts.
        QFile::remove(iniPfad());
        {
            // The inner scope ends this IniDatei before the main window is constructed and reads
            // the file.
            IniDatei ini(iniPfad());
            for (const QString& paar : vorher.split(QLatin1Char('|'), Qt::SkipEmptyParts))
                ini.schreibeText(QStringLiteral("Programm"), paar.section(QLatin1Char('='), 0, 0), paar.section(QLatin1Char('='), 1));
        }
        auto m = neuesHauptfenster();
        m->show();
        QCOMPARE(m->isMaximized(), maximiert);
        if (größe.isValid())
            QCOMPARE(m->size(), größe);
        m->close();
        IniDatei ini(iniPfad());
        // Unlike vorher, nachher is split without skipping empty parts; every data row gives a
        // non-empty nachher.
        for (const QString& paar : nachher.split(QLatin1Char('|'))) {
            const QString schlüssel = paar.section(QLatin1Char('='), 0, 0);
            QCOMPARE(ini.leseText(QStringLiteral("Programm"), schlüssel), paar.section(QLatin1Char('='), 1));
        }
        // QVX must not be written to the file unless it was there before.
        if (!vorher.contains(QStringLiteral("QVX")))
            QVERIFY(!ini.hatSchlüssel(QStringLiteral("Programm"), QStringLiteral("QVX")));
    }

    void programmwerteRegeln()
    {
        QFile::remove(iniPfad());
        IniDatei ini(iniPfad());
        ini.schreibeText(QStringLiteral("Programm"), QStringLiteral("Width"), QStringLiteral("1111"));
        // Only Width is in the file, so the other fields show their defaults: height 740, skin
        // "internal", QVX false.
        Programmwerte w = leseProgrammwerte(ini);
        QCOMPARE(w.Width, 1111);
        QCOMPARE(w.Height, 740);
        QCOMPARE(w.Skin, QStringLiteral("internal"));
        QVERIFY(!w.QVX);
        // WindowState 2 means maximized here. The test expects the stored Width to stay 1111
        // although the struct holds 1, as in the maximized data row above; WindowState and Skin
        // are written as given.
        w.WindowState = 2;
        w.Width = 1;
        w.Skin = QStringLiteral("Dunkel.asz");
        QVERIFY(schreibeProgrammwerte(ini, w));
        IniDatei neu(iniPfad());
        QCOMPARE(neu.leseText(QStringLiteral("Programm"), QStringLiteral("Width")), QStringLiteral("1111"));
        QCOMPARE(neu.leseText(QStringLiteral("Programm"), QStringLiteral("WindowState")), QStringLiteral("2"));
        QCOMPARE(neu.leseText(QStringLiteral("Programm"), QStringLiteral("Skin")), QStringLiteral("Dunkel.asz"));
    }

    void clubModusAusEinstellungen()
    {
        QFile::remove(iniPfad());
        // QVX true in the settings turns the club mode on at startup; the LQVX label then shows
        // "QVX" and its tooltip shows the flag.
        IniDatei(iniPfad()).schreibeWahr(QStringLiteral("Programm"), QStringLiteral("QVX"), true);
        auto m = neuesHauptfenster();
        m->show();
        QVERIFY(m->zustand.QVXModus);
        QCOMPARE(m->LQVX()->text(), QStringLiteral("QVX"));
        QCOMPARE(m->LQVX()->toolTip(), QStringLiteral("QVX = TRUE"));
        m->close();
        // Without an ini file, the mode is off: the label text is empty and the tooltip still
        // shows the value, FALSE.
        QFile::remove(iniPfad());
        auto n = neuesHauptfenster();
        n->show();
        QVERIFY(!n->zustand.QVXModus);
        QCOMPARE(n->LQVX()->text(), QString());
        QCOMPARE(n->LQVX()->toolTip(), QStringLiteral("QVX = FALSE"));
    }

    void skinMenueAusDateien()
    {
        const QString ordner = Pfade::skinOrdner();
        QDir(ordner).removeRecursively();
        // A directory whose name ends in ".asz"; it must not appear in the menu.
        QVERIFY(QDir().mkpath(ordner + QStringLiteral("Ordner.asz")));
        // Among these, only "alpha.asz" and "Dark&Blue.asz" are expected as entries: ".ASZ.txt"
        // has another suffix, and the dot file is left out.
        for (const char* n : {"Dark&Blue.asz", "alpha.asz", "Zeta.ASZ.txt", ".versteckt.asz"}) {
            QFile f(ordner + QString::fromUtf8(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Each file's name is written into a CSS comment inside it, so the application
            // stylesheet shows which file's content was applied.
            f.write(QByteArray("QPushButton { color: #123456; } /* ") + n + " */");
        }
        QFile::remove(iniPfad());
        auto m = neuesHauptfenster();
        m->show();
        QStringList texte, namen;
        for (QAction* a : m->SkinMen()->actions()) {
            texte << a->text();
            namen << a->objectName();
        }
        // The menu shows each file name without its suffix, sorted with "alpha" before
        // "Dark&Blue"; the actions are named Skin0 and Skin1 by position.
        QCOMPARE(texte, (QStringList{QStringLiteral("alpha"), QStringLiteral("Dark&Blue")}));
        QCOMPARE(namen, (QStringList{QStringLiteral("Skin0"), QStringLiteral("Skin1")}));
        QCOMPARE(m->aktiverSkin(), QStringLiteral("internal"));

        m->SkinMen()->actions().at(1)->trigger();
        // The active skin name drops the "&" of the file name ("DarkBlue.asz"), while the
        // stylesheet comes from the file "Dark&Blue.asz".
        QCOMPARE(m->aktiverSkin(), QStringLiteral("DarkBlue.asz"));
        QVERIFY(m->SkinMen()->actions().at(1)->isChecked());
        QVERIFY(!m->SkinMen()->actions().at(0)->isChecked());
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("Dark&Blue.asz")));
        m->close();
        // Closing the window writes the active skin to the "Skin" key of the "Programm" section.
        QCOMPARE(IniDatei(iniPfad()).leseText(QStringLiteral("Programm"), QStringLiteral("Skin")), QStringLiteral("DarkBlue.asz"));

        // The stored name is applied at the next start; a missing folder gives no entries.
        auto n = neuesHauptfenster();
        n->show();
        QCOMPARE(n->aktiverSkin(), QStringLiteral("DarkBlue.asz"));
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("Dark&Blue.asz")));
        n->close();
        QDir(ordner).removeRecursively();
        QFile::remove(iniPfad());
        auto o = neuesHauptfenster();
        o->show();
        QVERIFY(o->SkinMen()->actions().isEmpty());
        // With no skin folder and no ini file, the menu is empty and the stylesheet holds the
        // built-in rules, recognised here by the "QFrame#Panel1" selector.
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("QFrame#Panel1")));
    }

    void hauptfensterAufbau()
    {
        auto m = neuesHauptfenster();
        m->show();
        QCOMPARE(m->windowTitle(), QStringLiteral("3D-Vendrel"));
        QCOMPARE(m->minimumSize(), QSize(1023, 767));
        struct Erwartet
        {
            const char* name;
            const char* text;
            int tag;
            bool aktiv;
        };
        // Each row gives the object name, caption, "tag" property and enabled state of a side
        // button with no tournament open; the tags are the numbers that LetztesFenster records for
        // a module.
        const Erwartet knöpfe[] = {
            {"BT_TurnierNeu", "Turnier Neu", 1, true},
            {"BT_TurnierOpen", "Turnier öffnen", 0, true},
            {"BT_TurnierClose", "Turnier schließen", 0, false},
            {"BT_Anmeldung", "Anmeldung", 2, false},
            {"BT_Kolventa", "Kolventa", 3, false},
            {"BT_SchiessKarten", "Schießkarten", 4, false},
            {"BT_Ergebnisse", "Ergebnisse", 5, false},
            {"BT_Auswertung", "Auswertung", 6, false},
            {"BT_Close", "Beenden", 0, true},
        };
        for (const Erwartet& k : knöpfe) {
            QPushButton* b = m->knopf(QString::fromLatin1(k.name));
            QVERIFY2(b, k.name);
            QCOMPARE(b->text(), QString::fromUtf8(k.text));
            QCOMPARE(b->property("tag").toInt(), k.tag);
            QCOMPARE(b->isEnabled(), k.aktiv);
        }
        QCOMPARE(m->findChild<QWidget*>(QStringLiteral("Panel1"))->width(), 225);
        QCOMPARE(m->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Netzwerkstatus:"));
        QCOMPARE(m->Led()->farbe(), TLed::Farbe::Rot);
        QVERIFY(!m->Led()->an());
        QCOMPARE(m->findChild<QWidget*>(QStringLiteral("TopPanelRahmen"))->height(), 29);
        QCOMPARE(m->findChild<QLabel*>(QStringLiteral("TopPanel"))->font().pixelSize(), 16);
        QCOMPARE(m->findChild<QLabel*>(QStringLiteral("StatusPanel0"))->width(), 225);
        QCOMPARE(m->findChild<QLabel*>(QStringLiteral("StatusPanel1"))->width(), 250);
        QWidget* panel2 = m->findChild<QWidget*>(QStringLiteral("StatusPanel2"));
        QCOMPARE(panel2->width(), 50);
        QCOMPARE(m->Fortschritt()->parentWidget(), panel2);
        // The progress bar sits inside the 50-pixel status panel with a 2-pixel inset: 40 wide,
        // and 4 less than the panel's height.
        QCOMPARE(m->Fortschritt()->geometry(), QRect(2, 2, 40, panel2->height() - 4));

        struct Eintrag
        {
            const char* name;
            const char* text;
            bool aktiv;
            bool sichtbar;
        };
        // Each row gives the object name, text, enabled state and visibility of a menu entry right
        // after startup while offline.
        const Eintrag einträge[] = {
            {"SkinMenü", "Skin", true, true},
            {"NetzwerkMenü", "Netzwerk", true, true},
            {"Netzwerk1", "Neu Starten", false, true},
            {"Stoppen1", "Stoppen", false, true},
            {"InfoMenü", "Info", true, true},
            {"N1", "über 3D-Vendrel", true, true},
            {"SerchUpdate", "Nach Updates suchen...", false, true},
            {"N6", "Änderungen in Version", true, false},
            {"HistoryMenü", "Datei", true, true},
            {"ImportDaten", "Daten importieren", false, true},
            {"HistoryEdit", "History bearbeiten", true, true},
            {"AlleAnwesend", "Alle Schützen Anwesend", false, true},
            {"N4", "", true, false},
            {"QVX_Import", "Keine Internetverbindung", true, false},
            {"Frühling", "Frühlingsturnier", false, true},
            {"Herbst", "Herbstturnier", false, true},
        };
        // The internet state is asked for right after the window is on screen.
        QTRY_COMPARE(m->aktion(QStringLiteral("QVX_Import"))->text(), QStringLiteral("Keine Internetverbindung"));
        for (const Eintrag& e : einträge) {
            QAction* a = m->aktion(QString::fromUtf8(e.name));
            QVERIFY2(a, e.name);
            QCOMPARE(a->text(), QString::fromUtf8(e.text));
            if (e.sichtbar) // Qt reports a hidden entry as disabled
                QVERIFY2(a->isEnabled() == e.aktiv, e.name);
            // The visibility is checked for every entry, including the hidden ones.
            QVERIFY2(a->isVisible() == e.sichtbar, e.name);
        }
    }

    void titelleisteFuerTastaturUndBildschirmleser_data()
    {
        // breite is the window width, info the title given to the Info menu (short, or a long
        // text), and skin an optional skin file copied from the resources.
        QTest::addColumn<int>("breite");
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("skin");
        const QString neu = QStringLiteral("Neue Version vorhanden!");
        QTest::newRow("1024, Info") << 1024 << QStringLiteral("Info") << QString();
        QTest::newRow("1024, neue Version") << 1024 << neu << QString();
        QTest::newRow("1024, neue Version, Skin") << 1024 << neu << QStringLiteral("Dunkel.asz");
        QTest::newRow("1366, neue Version") << 1366 << neu << QString();
    }
    void titelleisteFuerTastaturUndBildschirmleser()
    {
        QFETCH(int, breite);
        QFETCH(QString, info);
        QFETCH(QString, skin);
        auto m = neuesHauptfenster();
        m->show();
        if (!skin.isEmpty()) {
            QDir().mkpath(Pfade::skinOrdner());
            // The skin is copied from the source tree's resources into the skin folder and applied
            // while the window is open.
            QFile::copy(QStringLiteral(VENDREL_TEST_DATA "/../../resources/skins/") + skin, Pfade::skinOrdner() + skin);
            m->wendeSkinAn(skin);
            // The colour string is only a marker showing that the copied skin's stylesheet is now
            // the application's.
            QVERIFY(qApp->styleSheet().contains(QStringLiteral("#2b2f36")));
        }
        m->resize(breite, 768);
        QVERIFY(QTest::qWaitForWindowExposed(m.get()));
        // Setting a longer title changes the menu bar's layout; processEvents lets the layout
        // happen before the geometry is read.
        m->findChild<QMenu*>(QStringLiteral("InfoMenu"))->setTitle(info);
        QCoreApplication::processEvents();

        // One bar: all four menus in order, "Info" and "Datei" at its right end.
        QCOMPARE(m->findChildren<QMenuBar*>().size(), 1);
        QMenuBar* leiste = m->menuBar();
        const QStringList titel{QStringLiteral("Skin"), QStringLiteral("Netzwerk"), info, QStringLiteral("Datei")};
        QList<QAction*> menüs;
        // Separators and hidden actions are skipped, so only the titles a user sees are counted.
        for (QAction* a : leiste->actions())
            if (a->isVisible() && !a->isSeparator())
                menüs << a;
        QCOMPARE(menüs.size(), 4);
        int links = 0;
        // For each title: it lies inside the bar and inside the window, is wide enough for its
        // text, and starts no further left than where the previous one ended.
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(menüs[i]->text(), titel[i]);
            const QRect r = leiste->actionGeometry(menüs[i]);
            QVERIFY2(leiste->rect().contains(r), qPrintable(titel[i]));
            QVERIFY2(m->rect().contains(QRect(leiste->mapTo(m.get(), r.topLeft()), r.size())), qPrintable(titel[i]));
            QVERIFY2(r.width() >= leiste->fontMetrics().horizontalAdvance(titel[i]), qPrintable(titel[i]));
            QVERIFY2(r.left() >= links, qPrintable(titel[i]));
            links = r.right();
        }
        // "Info" starts in the right half of the window and "Datei" ends within 30 pixels of its
        // right edge.
        QVERIFY(leiste->actionGeometry(menüs[2]).left() > breite / 2);
        QVERIFY(leiste->actionGeometry(menüs[3]).right() >= breite - 30);
        auto* erweiterung = leiste->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        // The extension button must be missing or hidden, which means no menu was pushed out of
        // the bar.
        QVERIFY(!erweiterung || !erweiterung->isVisible());

        // On the accessibility bus, reached from the window: the four titles and their entries.
        QAccessibleInterface* fenster = QAccessible::queryAccessibleInterface(m.get());
        QAccessibleInterface* bar = nullptr;
        // The menu bar is looked up among the window's accessible children, the same way a screen
        // reader reaches it.
        for (int i = 0; i < fenster->childCount() && !bar; ++i)
            if (fenster->child(i)->role() == QAccessible::MenuBar)
                bar = fenster->child(i);
        QVERIFY(bar);
        QStringList gesehen;
        QAccessibleInterface* datei = nullptr;
        QAccessibleInterface* infoMenü = nullptr;
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface* c = bar->child(i);
            if (c->role() == QAccessible::MenuItem && !c->state().invisible) {
                gesehen << c->text(QAccessible::Name);
                (gesehen.size() == 3 ? infoMenü : datei) = c;
            }
        }
        QCOMPARE(gesehen, titel);
        QCOMPARE(Bildschirmleser::menüeinträge(datei),
                 (QStringList{QStringLiteral("Daten importieren"), QStringLiteral("History bearbeiten"),
                              QStringLiteral("Alle Schützen Anwesend")}));
        QCOMPARE(Bildschirmleser::menüeinträge(infoMenü),
                 (QStringList{QStringLiteral("über 3D-Vendrel"), QStringLiteral("Nach Updates suchen...")}));

        // Keyboard: Alt enters the bar, arrows walk the four menus in order; F10 opens the first.
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m.get()));
        // Alt puts keyboard focus on the menu bar; each Right arrow moves to the next title, and
        // the four active titles must match titel in order.
        QTest::keyClick(m.get(), Qt::Key_Alt);
        QStringList weg;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(leiste->activeAction());
            weg << leiste->activeAction()->text();
            QTest::keyClick(leiste, Qt::Key_Right);
        }
        QCOMPARE(weg, titel);
        // Escape leaves the bar, so F10 starts from outside it and must activate the first menu.
        QTest::keyClick(leiste, Qt::Key_Escape);
        QTest::keyClick(m.get(), Qt::Key_F10);
        QTRY_COMPARE(leiste->activeAction(), menüs[0]);
        // The screenshot name holds the width, the length of the Info title and a "_skin" suffix,
        // so each data row gets its own file.
        Testumgebung::bildschirmfoto(
            m.get(),
            QStringLiteral("titelleiste_%1_%2%3").arg(breite).arg(info.size()).arg(skin.isEmpty() ? QString() : QStringLiteral("_skin")));
        // The internal skin is restored so that later tests do not run with the copied skin's
        // stylesheet.
        if (!skin.isEmpty())
            m->wendeSkinAn(QStringLiteral("internal"));
    }

    void mitInternetVerbindung()
    {
        // Online by default for this test only; init sets it back to offline before the next one.
        Internet::setzeVorgabe(true);
        auto m = neuesHauptfenster();
        // Attached before show, because the update check is signalled after the window is on
        // screen.
        QSignalSpy update(m.get(), &TMainFRM::updatePruefungFaellig);
        m->show();
        QTRY_COMPARE(update.size(), 1);
        QVERIFY(m->aktion(QStringLiteral("SerchUpdate"))->isEnabled());
        QCOMPARE(m->aktion(QStringLiteral("QVX_Import"))->text(), QStringLiteral("QVX-Daten Importieren"));
        QVERIFY(!m->aktion(QStringLiteral("QVX_Import"))->isVisible()); // only a club tournament shows it
        QVERIFY(m->aktion(QStringLiteral("Frühling"))->isEnabled());
    }

    void modulfensterEinesNachDemAnderen()
    {
        // The factories build plain placeholder widgets, so the test checks how the main window
        // handles module windows, not what the modules contain.
        Modulfenster::registriere(Modulfenster::Anmeldung, [](TMainFRM&) { return neuesModul(QStringLiteral("Anmeldung")); });
        Modulfenster::registriere(Modulfenster::Ergebnisse, [](TMainFRM&) { return neuesModul(QStringLiteral("Ergebnisse")); });
        // A tournament file with three entries in a fresh folder; opening it lets module buttons
        // be used.
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("module")) + QStringLiteral("/m.tm4"), {}, 3);
        auto m = neuesHauptfenster();
        m->show();
        QVERIFY(m->öffneTurnierDatei(pfad));
        const QString titel = m->windowTitle();

        // The button is enabled by hand first, because the test expects BT_Ergebnisse to be
        // disabled when a tournament has just been opened.
        m->knopf(QStringLiteral("BT_Ergebnisse"))->setEnabled(true);
        m->knopf(QStringLiteral("BT_Ergebnisse"))->click();
        QPointer<QWidget> ergebnisse = m->modul(Modulfenster::Ergebnisse);
        QVERIFY(ergebnisse);
        // LetztesFenster takes the button's tag: 5 for Ergebnisse here, and 2 for Anmeldung below.
        QCOMPARE(m->zustand.LetztesFenster, 5);
        QVERIFY(!m->knopf(QStringLiteral("BT_Ergebnisse"))->isEnabled());

        m->knopf(QStringLiteral("BT_Anmeldung"))->click();
        // The QPointer is null right after the click, so the previous module was deleted, not just
        // hidden, before the new one opened.
        QVERIFY(!ergebnisse); // closed and freed before the next one opened
        QVERIFY(m->modul(Modulfenster::Anmeldung));
        QCOMPARE(m->findChild<QMdiArea*>()->subWindowList().size(), 1);
        QCOMPARE(m->zustand.LetztesFenster, 2);
        QVERIFY(!m->knopf(QStringLiteral("BT_Anmeldung"))->isEnabled());
        for (const char* n : {"BT_Kolventa", "BT_SchiessKarten", "BT_Ergebnisse", "BT_Auswertung"})
            QVERIFY2(m->knopf(QString::fromLatin1(n))->isEnabled(), n);
        QCOMPARE(m->windowTitle(), titel); // a module adds nothing to the caption
        // The module's subwindow fills the MDI area's visible viewport.
        QCOMPARE(m->modul(Modulfenster::Anmeldung)->parentWidget()->size(), m->findChild<QMdiArea*>()->viewport()->size());

        // Bulk work closes everything and reopens the last module.
        m->SchließeAlleModulfenster();
        QVERIFY(!m->modul(Modulfenster::Anmeldung));
        m->OpenLastWindow();
        QVERIFY(m->modul(Modulfenster::Anmeldung));
        // -1 records no last module, so OpenLastWindow opens nothing after everything is closed.
        m->zustand.LetztesFenster = -1;
        m->SchließeAlleModulfenster();
        m->OpenLastWindow();
        QVERIFY(!m->modul(Modulfenster::Anmeldung));
        // Empty factories unregister both modules, so later tests do not use these placeholder
        // windows.
        Modulfenster::registriere(Modulfenster::Anmeldung, {});
        Modulfenster::registriere(Modulfenster::Ergebnisse, {});
    }

    void fehlerImEreignisWirdGemeldetUndZurueckgerollt()
    {
        const QString pfad = Testdaten::pool(Testumgebung::neuerOrdner(QStringLiteral("fehler")) + QStringLiteral("/p.cfg"), 5);
        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Pool")}));
        Fehlerquelle quelle(db);
        // The application's error counter is read first, because earlier tests may already have
        // raised it.
        const int vorher = VendrelAnwendung::gemeldeteFehler();

        // The exception is thrown inside event delivery; the application must report it once in a
        // dialog titled "Fehler" and roll back all open transaction levels.
        QCoreApplication::postEvent(&quelle, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(quelle.ereignisse, 1);
        QCOMPARE(VendrelAnwendung::gemeldeteFehler(), vorher + 1);
        QCOMPARE(Dialoge::gezeigt().size(), 1);
        QCOMPARE(Dialoge::gezeigt().first().titel, QStringLiteral("Fehler"));
        QVERIFY(Dialoge::gezeigt().first().text.contains(QStringLiteral("Testfehler beim Speichern")));
        QCOMPARE(db.transaktionsTiefe(), 0);
        QCOMPARE(zähleZeilen(db, QStringLiteral("Pool")), 5); // the delete was rolled back

        // The program goes on: the next event is handled normally.
        QCoreApplication::postEvent(&quelle, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        QCOMPARE(quelle.ereignisse, 2);
        QCOMPARE(zähleZeilen(db, QStringLiteral("Pool")), 0);
        QCOMPARE(Dialoge::gezeigt().size(), 1);
    }

    void fehlerInKnopfHandlerBeendetNurDenHandler()
    {
        auto m = neuesHauptfenster();
        m->show();
        auto* b = new QPushButton(QStringLiteral("x"), m.get());
        int danach = 0;
        // Two slots on one signal: the first throws, so the second must never run, which danach
        // being 0 confirms.
        QObject::connect(b, &QPushButton::clicked, [] { throw std::runtime_error("kaputt"); });
        QObject::connect(b, &QPushButton::clicked, [&danach] { ++danach; });
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(Dialoge::gezeigt().size(), 1);
        QVERIFY(Dialoge::gezeigt().first().text.contains(QStringLiteral("kaputt")));
        QCOMPARE(danach, 0);
        // The exception only ends the slot call: the window stays open and exactly one dialog
        // shows the message.
        QVERIFY(m->isVisible());
    }

    void deutscheStandardtexte()
    {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // The standard buttons carry German texts, with the "&" mnemonic on Ja and Nein but not on
        // Abbrechen.
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("VendrelV4"));
    }

    void lampe()
    {
        TLed led;
        QVERIFY(!led.an());
        QVERIFY(!led.leuchtet());
        led.setzeFarbe(TLed::Farbe::Gelb);
        led.setzeAn(true);
        QVERIFY(led.leuchtet());
        // While blinking, the lamp must go dark and light up again within QTRY's wait; 20 is the
        // interval argument.
        led.setzeBlinken(true, 20);
        QVERIFY(led.blinkt());
        QTRY_VERIFY(!led.leuchtet());
        QTRY_VERIFY(led.leuchtet());
        // Stopping the blinking leaves the lamp lit and keeps its colour.
        led.setzeBlinken(false);
        QVERIFY(led.leuchtet());
        QCOMPARE(led.farbe(), TLed::Farbe::Gelb);
        // Lit and dark lamps look different.
        const QImage hell = led.grab().toImage();
        led.setzeAn(false);
        QVERIFY(led.grab().toImage() != hell);
    }

    void startfensterUndTagauswahl()
    {
        // A QPointer shows whether the splash has been deleted; it must become null once the main
        // window is shown.
        QPointer<TSplashFRM> splash = new TSplashFRM;
        QCOMPARE(TSplashFRM::aktiv(), splash.data());
        QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("3D Vendrel"));
        QCOMPARE(splash->Status()->text(), QStringLiteral("lade Daten..."));
        // The value set before show is reset, so the bar starts at 0 of 100 when the splash
        // appears.
        splash->Progress()->setValue(50);
        splash->show();
        QCOMPARE(splash->Progress()->maximum(), 100);
        QCOMPARE(splash->Progress()->value(), 0);
        // The picture is the PNG it is built from, pixel for pixel (the colour profile the file
        // carries changes nothing on screen).
        QImage png = QImage(QStringLiteral(VENDREL_TEST_DATA "/../../resources/bilder/splash.png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!png.isNull());
        // The colour space is cleared so that only the pixel values are compared.
        png.setColorSpace(QColorSpace());
        QCOMPARE(splash->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().toImage().convertToFormat(QImage::Format_RGB32), png);
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        // No event loop runs between the start's steps: each step is on screen at once.
        const auto aufSchirm = [&splash] {
            return splash->screen()->grabWindow(splash->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        // The line alone, then the bar alone.
        QImage vorher = aufSchirm();
        // Step 0 changes only the status line, since the bar is already at 0; step 40 changes only
        // the bar. Each step must differ from the previous screen and match the widget's own
        // rendering.
        for (const int prozent : {0, 40}) {
            splash->schritt(QStringLiteral("Erzeuge Formulare..."), prozent);
            const QImage nachher = aufSchirm();
            QVERIFY(nachher != vorher);
            QCOMPARE(nachher, splash->grab().toImage().convertToFormat(QImage::Format_RGB32));
            vorher = nachher;
        }
        QCOMPARE(QImage(Testumgebung::bildschirmfoto(splash, QStringLiteral("startfenster"))).size(), splash->size());
        // The main window reports its start steps and frees the splash when first shown.
        auto m = neuesHauptfenster();
        QCOMPARE(splash->Progress()->value(), 90);
        QCOMPARE(splash->Status()->text(), QStringLiteral("Programmstart..."));
        m->show();
        QVERIFY(!splash);
        QCOMPARE(TSplashFRM::aktiv(), nullptr);

        TTurnierTagFRM tag;
        QCOMPARE(tag.windowTitle(), QStringLiteral("Turnier Tag"));
        // The day chooser has no close button, and reject, which Escape would call, leaves it open
        // both before and after show.
        QVERIFY(!(tag.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(tag.findChild<QGroupBox*>(QStringLiteral("Tag"))->title(), QStringLiteral(" Einstellung wählen "));
        const auto knöpfe = tag.findChildren<QRadioButton*>();
        QCOMPARE(knöpfe.size(), 2);
        QCOMPARE(knöpfe[0]->text(), QStringLiteral("Einstellungen für ersten Tag laden"));
        QCOMPARE(knöpfe[1]->text(), QStringLiteral("Einstellungen für zweiten Tag laden"));
        QVERIFY(knöpfe[0]->isChecked());
        QCOMPARE(tag.gewählterTag(), 1);
        knöpfe[1]->click();
        QCOMPARE(tag.gewählterTag(), 2);
        tag.reject(); // Escape does not close it
        tag.show();
        tag.reject();
        QVERIFY(tag.isVisible());
        QVERIFY(!QImage(Testumgebung::bildschirmfoto(&tag, QStringLiteral("turniertag"))).isNull());
        // Only OK closes it, with Accepted.
        tag.findChild<QPushButton*>(QStringLiteral("btOK"))->click();
        QVERIFY(!tag.isVisible());
        QCOMPARE(tag.result(), int(QDialog::Accepted));
        // With a queued answer of 2, frageTag returns 2 and logs the dialog under the kind
        // "TurnierTag".
        Dialoge::setzeNächsteAntwort(2);
        QCOMPARE(tag.frageTag(), 2);
        QCOMPARE(Dialoge::gezeigt().last().art, QStringLiteral("TurnierTag"));
    }
};

int main(int argc, char* argv[])
{
    // Set when the test starts itself as a child process in
    // zweiterProzessWirdAbgewiesenErsterLaeuftWeiter.
    const bool zweiteInstanz = argc > 1 && qstrcmp(argv[1], "--zweite-instanz") == 0;
    if (zweiteInstanz)
        Dialoge::setzeTestmodus(true); // keeps the folders of the test that started it
    else
        Testumgebung::einrichten();
    VendrelAnwendung app(argc, argv);
    if (zweiteInstanz) {
        // Stand-in for a second start of the program: the same guard as its main().
        Doppelstart instanz(QStringLiteral("Vendrel"));
        // The child uses the same key as the running program, so einzigeInstanz fails while the
        // first process holds the lock.
        const bool allein = einzigeInstanz(instanz);
        // The dialog texts are printed to stdout, where the parent process looks for the warning.
        for (const Dialoge::Gezeigt& g : Dialoge::gezeigt())
            std::fputs(g.text.toUtf8().constData(), stdout);
        // The exit code is the result the parent test compares: 0 when this start got the lock, 1
        // when it did not.
        return allein ? 0 : 1;
    }
    // Qt's AA_Use96Dpi fixes font sizing at 96 DPI, so the pixel widths and font sizes checked in
    // hauptfensterAufbau do not depend on the screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestProgramm tc;
    // This sets the source path that QTest uses to find test data relative to this file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_programm.moc"
