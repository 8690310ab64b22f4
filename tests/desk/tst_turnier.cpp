// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/datenbank.h"
#include "desk/dialoge.h"
#include "core/inidatei.h"
#include "core/internet.h"
#include "core/konvertierung.h"
#include "desk/led.h"
#include "core/listenfeld.h"
#include "desk/mainfrm.h"
#include "desk/modulfenster.h"
#include "core/pfade.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>

#include <memory>
#include <unistd.h>

namespace {
// Returns the SHA-256 digest of the whole file, or an empty array when it cannot be opened. Tests
// take it before and after an action to show that the file's bytes did not change.
QByteArray prüfsumme(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Reads one value straight from a file, past every cursor of the program.
QVariant lies(const QString& pfad, const QString& sql, const QVariantList& werte = {})
{
    // Opens the file read-only with its own connection and binds the given values positionally in
    // list order. It returns column 0 of the first result row. A failed open, a failed statement
    // or an empty result all give an invalid QVariant, which toInt() turns into 0 and isNull()
    // reports as null.
    Datenbank db(pfad, Datenbank::Modus::NurLesen);
    if (!db.öffnen({}))
        return {};
    QSqlQuery q(db.sql());
    q.prepare(sql);
    for (const QVariant& w : werte)
        q.addBindValue(w);
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

// Opens the file read-write with its own connection and runs exactly one statement, so callers
// with several statements split them and call this once for each.
void ändere(const QString& pfad, const QString& sql)
{
    Datenbank db(pfad);
    // A file that cannot be opened stops the whole test run through qFatal instead of failing one
    // test.
    if (!db.öffnen({}))
        qFatal("nicht geöffnet");
    db.ausführen(sql);
}

// Looks the button up by its object name through knopf() and reports whether it is enabled.
bool aktiv(TMainFRM& m, const char* knopf)
{
    return m.knopf(QString::fromLatin1(knopf))->isEnabled();
}

// Buttons as they must be with no tournament open.
void prüfeGeschlossen(TMainFRM& m)
{
    // The window must hold no tournament and no archer cursor, and of the seven buttons checked
    // here only the open button may be enabled.
    QVERIFY(!m.turnierOffen());
    QVERIFY(!m.Turnier());
    QVERIFY(!m.Schütze());
    QVERIFY(aktiv(m, "BT_TurnierOpen"));
    for (const char* n : {"BT_TurnierClose", "BT_Anmeldung", "BT_Kolventa", "BT_SchiessKarten", "BT_Ergebnisse", "BT_Auswertung"})
        QVERIFY2(!aktiv(m, n), n);
}
} // namespace

// Qt Test class: every private slot below is a test, run in declaration order with init() before
// each. A slot with the _data suffix supplies the rows for the test of the same name, which reads
// them with QFETCH.
class TestTurnier : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<TMainFRM> neuesHauptfenster(const QStringList& argumente = {})
    {
        auto m = std::make_unique<TMainFRM>();
        // The command line is set before show() because a tournament named there opens while the
        // window comes up. Tests that expect a question during that opening queue its answer
        // before calling this.
        m->setzeBefehlszeile(argumente);
        m->show();
        return m;
    }

    // Each call hands back a folder from Testumgebung, so the files of different tests live apart.
    QString ordner(const QString& name) { return Testumgebung::neuerOrdner(name); }

private Q_SLOTS:
    // Runs before every test. Queued dialog answers and the log of shown dialogs are discarded, so
    // an answer left unused by one test cannot be consumed by the next. The settings file is
    // deleted so each test starts from default settings.
    void init()
    {
        Dialoge::verwerfeAntworten();
        Dialoge::leereProtokoll();
        Internet::setzeVorgabe(true);
        QFile::remove(Pfade::iniDatei());
        // Empty factories are registered for both module windows before each test, replacing
        // factories from earlier tests, including lambdas that capture a finished test's local
        // counters by reference. With an empty factory the buttons open nothing.
        Modulfenster::registriere(Modulfenster::Einstellungen, {});
        Modulfenster::registriere(Modulfenster::NeuesTurnier, {});
    }

    // Each row describes a tournament header and what opening it must yield. zieleGesamt is
    // zieleP1 times the number of courses, ungerade is whether that total is odd, and lqvx is the
    // expected text of the QVX label.
    void oeffnenUeberBefehlszeileUndDialog_data()
    {
        QTest::addColumn<int>("dauer");
        QTest::addColumn<int>("parcours");
        QTest::addColumn<int>("zieleP1");
        QTest::addColumn<bool>("qvx");
        QTest::addColumn<bool>("import");
        QTest::addColumn<int>("schützen");
        QTest::addColumn<int>("zieleGesamt");
        QTest::addColumn<bool>("ungerade");
        QTest::addColumn<QString>("lqvx");
        // One course of 27 targets gives a total of 27, which is odd. There are five archers, so
        // every archer-dependent button is enabled.
        QTest::newRow("ein Kurs, 27 Ziele") << 1 << 1 << 27 << false << false << 5 << 27 << true << QString();
        // Two courses of 14 give 2 × 14 = 28, which is even. This is also the only row with two
        // days and two courses, so it alone expects the day question.
        QTest::newRow("zwei Kurse, 14 Ziele") << 2 << 2 << 14 << false << false << 3 << 28 << false << QString();
        // Club mode with no archers: the label shows "QVX", and the three buttons that need
        // archers must stay disabled.
        QTest::newRow("Clubmodus") << 1 << 1 << 20 << true << false << 0 << 20 << false << QStringLiteral("QVX");
        // A header marked as converted shows "Old". It has two days but only one course, so no day
        // question is asked despite dauer 2.
        QTest::newRow("umgewandelt") << 2 << 1 << 21 << false << true << 2 << 21 << true << QStringLiteral("Old");
    }
    // The same file is opened twice, first from the command line and then through the open button
    // with its path queued as the dialog answer. Both ways must give identical state.
    void oeffnenUeberBefehlszeileUndDialog()
    {
        QFETCH(int, dauer);
        QFETCH(int, parcours);
        QFETCH(int, zieleP1);
        QFETCH(bool, qvx);
        QFETCH(bool, import);
        QFETCH(int, schützen);
        QFETCH(int, zieleGesamt);
        QFETCH(bool, ungerade);
        QFETCH(QString, lqvx);
        Testdaten::Turnier kopf;
        kopf.name = QStringLiteral("Waldturnier %1").arg(QTest::currentDataTag());
        kopf.dauer = dauer;
        kopf.parcours = parcours;
        kopf.zieleP1 = zieleP1;
        kopf.qvx = qvx;
        kopf.import = import;
        const QString pfad = Testdaten::turnier(ordner(QStringLiteral("oeffnen")) + QStringLiteral("/w.tm4"), kopf, schützen);

        // Each pass builds a fresh main window and clears the dialog log first, so the
        // day-question count at the end covers only that pass.
        for (const bool befehlszeile : {true, false}) {
            Dialoge::leereProtokoll();
            auto m = neuesHauptfenster(befehlszeile ? QStringList{pfad} : QStringList{});
            if (!befehlszeile) {
                Dialoge::setzeNächsteAntwort(pfad);
                m->knopf(QStringLiteral("BT_TurnierOpen"))->click();
            }
            QVERIFY(m->turnierOffen());
            QCOMPARE(m->zustand.TurnierDatei, pfad);
            QCOMPARE(m->zustand.ZieleGesamt, zieleGesamt);
            QCOMPARE(m->zustand.ZieleUngerade, ungerade);
            QCOMPARE(m->LQVX()->text(), lqvx);
            QCOMPARE(m->zustand.QVXModus, qvx);
            QCOMPARE(m->windowTitle(), QStringLiteral("3D-Vendel - ") + kopf.name);
            QVERIFY(!aktiv(*m, "BT_TurnierOpen"));
            for (const char* n : {"BT_TurnierClose", "BT_Anmeldung", "BT_SchiessKarten"})
                QVERIFY2(aktiv(*m, n), n);
            for (const char* n : {"BT_Kolventa", "BT_Ergebnisse", "BT_Auswertung"})
                QVERIFY2(aktiv(*m, n) == (schützen > 0), n);
            QVERIFY(!m->aktion(QStringLiteral("SkinMenü"))->isEnabled());
            // The target matrix holds one slot more than the total: two courses of 14 give 2 × 14
            // + 1 = 29, and one course of 27 gives 28.
            QCOMPARE(m->zielMatrix.größe(), kopf.parcours == 2 ? 2 * zieleP1 + 1 : zieleP1 + 1);
            QCOMPARE(m->Karte1.Anzahl, zieleP1);
            QCOMPARE(m->knopf(QStringLiteral("BT_TurnierNeu"))->text(), QStringLiteral("Turniereinstellungen"));
            const auto gezeigt = Dialoge::gezeigt();
            const int tagFragen = int(std::count_if(gezeigt.begin(), gezeigt.end(),
                                                    [](const Dialoge::Gezeigt& g) { return g.art == QLatin1String("TurnierTag"); }));
            // Only two days combined with two courses asks which day is shot. For example, the
            // converted row has dauer 2 but parcours 1 and must ask nothing.
            QCOMPARE(tagFragen, dauer == 2 && parcours == 2 ? 1 : 0);
        }
    }

    void kopfAenderungBerechnetKartenNeu()
    {
        const QString pfad = Testdaten::turnier(ordner(QStringLiteral("kopf")) + QStringLiteral("/k.tm4"), {}, 2);
        auto m = neuesHauptfenster({pfad});
        // 29 slots stand for the default test header's 28 targets plus one.
        QCOMPARE(m->zielMatrix.größe(), 29);
        Cursor& t = *m->Turnier();
        // Editing the header through the window's own Turnier cursor and saving must make the
        // window recompute its matrix and score card. Fifteen targets then give 15 + 1 = 16 slots.
        t.bearbeiten();
        t.setze(QStringLiteral("ZieleP1"), 15);
        t.setze(QStringLiteral("ZieleGes"), 15);
        t.speichern();
        QCOMPARE(m->zielMatrix.größe(), 16);
        QCOMPARE(m->Karte1.Anzahl, 15);
        QCOMPARE(m->Karte1.LinksBis, 8); // first half of an odd count: (n + 1) / 2
    }

    void befehlszeileNurFuerVorhandeneTm4()
    {
        const QString ordnerPfad = ordner(QStringLiteral("param"));
        const QString gross = Testdaten::turnier(ordnerPfad + QStringLiteral("/gross.TM4"));
        // These are three command lines that must open nothing and show nothing: a file with the
        // upper-case ending .TM4, a path that does not exist, and a folder whose name lacks the
        // .tm4 ending.
        for (const QStringList& argumente :
             {QStringList{gross}, QStringList{ordnerPfad + QStringLiteral("/fehlt.tm4")}, QStringList{ordnerPfad}}) {
            auto m = neuesHauptfenster(argumente);
            QVERIFY(!m->OpenParamTurnier());
            prüfeGeschlossen(*m);
            QVERIFY(Dialoge::gezeigt().isEmpty());
        }
    }

    // Opening a two-day, two-course club file and choosing day 2 turns club mode off, both in the
    // window state and in the file's QVX column. The total is 2 × 14 = 28.
    void zweiTageZweiKurseFragtNachDemTag()
    {
        QFile::remove(Pfade::iniDatei());
        Testdaten::Turnier kopf;
        kopf.dauer = 2;
        kopf.parcours = 2;
        kopf.zieleP1 = 14;
        kopf.qvx = true;
        const QString pfad = Testdaten::turnier(ordner(QStringLiteral("tag")) + QStringLiteral("/t.tm4"), kopf, 4);
        // The day question comes up while the command-line file opens inside neuesHauptfenster, so
        // its answer must be queued before that call.
        Dialoge::setzeNächsteAntwort(2);
        auto m = neuesHauptfenster({pfad});
        QVERIFY(m->turnierOffen());
        QCOMPARE(m->zustand.TurnierTag, 2);
        QVERIFY(!m->zustand.QVXModus);
        QVERIFY(!m->zustand.QVXEinTag);
        QCOMPARE(m->LQVX()->text(), QString());
        // This is read through a separate read-only connection, so it shows the cleared flag was
        // written to the file and not only held in the window.
        QCOMPARE(lies(pfad, QStringLiteral("SELECT \"QVX\" FROM \"Turnier\"")).toInt(), 0);
        QCOMPARE(m->zustand.ZieleGesamt, 28);
        QCOMPARE(m->zustand.ParcoursName1, QStringLiteral("Gelb"));
        QCOMPARE(m->zustand.ParcoursName2, QStringLiteral("Rot"));
    }

    // With the program-level QVX setting on and a club header, the menu gets season tournaments
    // labelled with the current year and the import actions become visible. Closing hides the
    // import action again.
    void clubTurnierBereitetOnlineImportVor()
    {
        // Written to the settings file before the window is created, so it is already set when the
        // tournament opens.
        IniDatei(Pfade::iniDatei()).schreibeWahr(QStringLiteral("Programm"), QStringLiteral("QVX"), true);
        Testdaten::Turnier kopf;
        kopf.qvx = true;
        const QString pfad = Testdaten::turnier(ordner(QStringLiteral("club")) + QStringLiteral("/c.tm4"), kopf, 2);
        auto m = neuesHauptfenster({pfad});
        const QString jahr = QString::number(QDate::currentDate().year());
        QCOMPARE(m->aktion(QStringLiteral("Frühling"))->text(), QStringLiteral("Frühlingsturnier ") + jahr);
        QCOMPARE(m->aktion(QStringLiteral("Herbst"))->text(), QStringLiteral("Herbstturnier ") + jahr);
        QVERIFY(m->aktion(QStringLiteral("QVX_Import"))->isVisible());
        QVERIFY(m->aktion(QStringLiteral("N4"))->isVisible());
        QVERIFY(m->zustand.QVXEinTag);
        m->BT_TurnierCloseClick();
        QVERIFY(!m->aktion(QStringLiteral("QVX_Import"))->isVisible());
    }

    // Each row is the raw content of a file that must be refused, plus a text the command-line
    // error must contain. The dialog path checks only the fixed heading.
    void unbrauchbareDateienWerdenAbgewiesen_data()
    {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("grund"); // part of the reason the command line shows
        auto bytes = [](const QString& p) {
            QFile f(p);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        };
        // A tournament of 400 archers, changed by SQL before it is read as bytes.
        auto geändert = [&](const QString& sql) {
            // Every call builds a fresh 400-archer tournament in a new folder. The large file
            // means that halving it or dropping its last page still leaves a partial database.
            const QString p = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("voll")) + QStringLiteral("/v.tm4"), {}, 400);
            // An empty sql leaves the file untouched. Otherwise the text is split on ';' because
            // ändere runs one statement per call.
            if (!sql.isEmpty())
                for (const QString& a : sql.split(QLatin1Char(';')))
                    ändere(p, a);
            return bytes(p);
        };
        // The unmodified 400-archer file is the base for the truncated and bit-flipped rows.
        const QByteArray voll = geändert({});
        const QByteArray alt =
            bytes(Testdaten::altesTurnier(Testumgebung::neuerOrdner(QStringLiteral("altinhalt")) + QStringLiteral("/a.TM3"), 3));
        // One bit of an archer's name in the table, so the name indexes no longer match it.
        QByteArray gekippt = voll;
        // XOR with 0x02 flips one bit in the first byte of the first place that name occurs in the
        // file.
        gekippt[gekippt.indexOf("Sch\xC3\xBCtze 0123")] ^= 0x02;
        const QString kaputt = QStringLiteral("beschädigt");
        const QString ungültig = QStringLiteral("Turnierdaten der Datei sind ungültig");
        const QString index = QStringLiteral("Index \"ByName\"");
        QTest::newRow("Text") << QByteArray("Name;Verein\nMaier;SV\n") << kaputt;
        QTest::newRow("leer") << QByteArray() << QStringLiteral("Tabelle \"Turnier\" fehlt");
        // Half the file, and the file minus its last 4096 bytes (one page at SQLite's default page
        // size), must both be reported as damaged.
        QTest::newRow("abgeschnitten") << voll.left(voll.size() / 2) << kaputt;
        QTest::newRow("eine Seite zu kurz") << voll.left(voll.size() - 4096) << kaputt;
        QTest::newRow("Bit gekippt") << gekippt << kaputt;
        // Another database without a Turnier table gives the same reason as an empty file.
        QTest::newRow("Pool-Datei") << vorlagenInhalt(QStringLiteral("HISTORY")) << QStringLiteral("Tabelle \"Turnier\" fehlt");
        // An old-format tournament stored under the .tm4 ending is refused as no tournament file.
        // In the dialog path only two dialogs appear, so no conversion is offered.
        QTest::newRow("altes Format mit neuer Endung") << alt << QStringLiteral("keine Turnierdatei");
        // These rows set header values no tournament can have: 100000 targets, a single target,
        // three courses, and a total of 2147483647 that cannot match the per-course counts.
        QTest::newRow("100000 Ziele") << geändert(QStringLiteral("UPDATE Turnier SET ZieleGes=100000, ZieleP1=100000")) << ungültig;
        QTest::newRow("ein Ziel") << geändert(QStringLiteral("UPDATE Turnier SET ZieleGes=1, ZieleP1=1")) << ungültig;
        QTest::newRow("drei Parcours") << geändert(QStringLiteral("UPDATE Turnier SET Parcours=3, Dauer=2, ZieleGes=84, ZieleP2=28"))
                                       << ungültig;
        QTest::newRow("Summe passt nicht") << geändert(QStringLiteral("UPDATE Turnier SET ZieleGes=2147483647")) << ungültig;
        // The ByName index is replaced by one on lower(Name), or dropped in the next row. In both
        // cases the reason names the index.
        QTest::newRow("Index auf Ausdruck") << geändert(QStringLiteral(
                                                   "DROP INDEX \"ByName\";CREATE INDEX \"ByName\" ON \"Schütze\"(lower(Name))"))
                                            << index;
        QTest::newRow("Index fehlt") << geändert(QStringLiteral("DROP INDEX \"ByName\"")) << index;
    }
    // The bytes are written to k.tm4 and opened twice, first through the dialog and then from the
    // command line, each time in a fresh window.
    void unbrauchbareDateienWerdenAbgewiesen()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, grund);
        const QString pfad = ordner(QStringLiteral("kaputt")) + QStringLiteral("/k.tm4");
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
        f.close();
        // The hash is taken once before both passes: neither opening, refusing nor closing may
        // write a single byte to the file.
        const QByteArray vorher = prüfsumme(pfad);
        const QString format = QStringLiteral("Datenformat wird nicht unterstützt");
        for (const bool befehlszeile : {false, true}) {
            Dialoge::leereProtokoll();
            auto m = neuesHauptfenster(befehlszeile ? QStringList{pfad} : QStringList{});
            if (!befehlszeile) {
                Dialoge::setzeNächsteAntwort(pfad);
                m->BT_TurnierOpenClick();
                // There are two entries: the open dialog itself and the error, which in this path
                // carries only the fixed heading.
                QCOMPARE(Dialoge::gezeigt().size(), 2);
                QCOMPARE(Dialoge::gezeigt().last().titel, QStringLiteral("Fehler"));
                QCOMPARE(Dialoge::gezeigt().last().text, format);
            } else {
                // Double-clicked: the same message, with the file and the reason, once
                // however often the window is activated again.
                QCOMPARE(Dialoge::gezeigt().size(), 1);
                const Dialoge::Gezeigt g = Dialoge::gezeigt().first();
                QCOMPARE(g.titel, QStringLiteral("Fehler"));
                QVERIFY2(g.text.startsWith(format) && g.text.contains(QDir::toNativeSeparators(pfad)) && g.text.contains(grund),
                         qPrintable(g.text));
                // A second call to the command-line opener must fail quietly, so the log still
                // holds one message.
                QVERIFY(!m->OpenParamTurnier());
                QCOMPARE(Dialoge::gezeigt().size(), 1);
            }
            prüfeGeschlossen(*m);
            QCOMPARE(m->windowTitle(), QStringLiteral("3D-Vendrel"));
            m->close();
            // This is compared after close(), so shutting the window down must not touch the
            // refused file either.
            QCOMPARE(prüfsumme(pfad), vorher);
        }
    }

    // A folder named x.tm4 passes the ending check yet is not a file. Unlike the folder without
    // the ending, it gets exactly one message mentioning a folder.
    void ordnerAufDerBefehlszeileWirdGemeldet()
    {
        const QString pfad = ordner(QStringLiteral("ordnerparam")) + QStringLiteral("/x.tm4");
        QVERIFY(QDir().mkpath(pfad));
        Dialoge::leereProtokoll();
        auto m = neuesHauptfenster({pfad});
        QCOMPARE(Dialoge::gezeigt().size(), 1);
        QVERIFY2(Dialoge::gezeigt().first().text.contains(QStringLiteral("Ordner")), qPrintable(Dialoge::gezeigt().first().text));
        prüfeGeschlossen(*m);
    }

    void schreibgeschuetzteDatei()
    {
        const QString pfad = Testdaten::turnier(ordner(QStringLiteral("nurlesen")) + QStringLiteral("/r.tm4"), {}, 5);
        // Owner and group may only read. The open must be refused with a message and leave the
        // file byte-for-byte the same.
        QVERIFY(QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        const QByteArray vorher = prüfsumme(pfad);
        auto m = neuesHauptfenster();
        Dialoge::setzeNächsteAntwort(pfad);
        m->BT_TurnierOpenClick();
        QCOMPARE(Dialoge::gezeigt().last().titel, QStringLiteral("Fehler"));
        QVERIFY(Dialoge::gezeigt().last().text.contains(QStringLiteral("schreibgeschützt")));
        prüfeGeschlossen(*m);
        // The direct opener is refused as well, not only the dialog path.
        QVERIFY(!m->öffneTurnierDatei(pfad));
        m->close();
        QCOMPARE(prüfsumme(pfad), vorher);
        QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void ordnerOhneSchreibrecht()
    {
        if (geteuid() == 0)
            QSKIP("root may write into any folder; the folder check cannot be seen as root");
        const QString o = ordner(QStringLiteral("ordnernurlesen"));
        const QString pfad = Testdaten::turnier(o + QStringLiteral("/r.tm4"), {}, 5);
        // The file itself keeps its permissions, but the folder loses its write bit, so only the
        // folder check can refuse the open.
        QVERIFY(QFile::setPermissions(o, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        auto m = neuesHauptfenster();
        Dialoge::setzeNächsteAntwort(pfad);
        m->BT_TurnierOpenClick();
        QVERIFY(Dialoge::gezeigt().last().text.contains(QStringLiteral("Schreibrechte")));
        prüfeGeschlossen(*m);
        QFile::setPermissions(o, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // An old TM3 tournament is converted to a new .tm4 beside it and then checked field by field:
    // the header, every archer, and the ID given to a new archer.
    void altesFormatWirdUmgewandelt()
    {
        const QString o = ordner(QStringLiteral("tm3"));
        const QString alt = Testdaten::altesTurnier(o + QStringLiteral("/Sommer.TM3"), 6, 20, 2);
        // Some old rows without group or with other attendance values.
        ändere(alt, QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = NULL, \"AnwTage\" = 1 WHERE \"ID\" = 102"));
        ändere(alt, QStringLiteral("UPDATE \"Schütze\" SET \"AnwTage\" = 2, \"Punkte2\" = 77, \"Kill\" = 3, \"Körper\" = 4, "
                                   "\"Wertung\" = 177.0304, \"Platz\" = 9 WHERE \"ID\" = 103"));
        ändere(alt, QStringLiteral("UPDATE \"Schütze\" SET \"AnwTage\" = NULL WHERE \"ID\" = 104"));
        // The hash is taken after the edits above, so the check at the end shows the conversion
        // reads the old file without writing to it.
        const QByteArray vorher = prüfsumme(alt);
        const QString neu = o + QStringLiteral("/Sommer.tm4");

        auto m = neuesHauptfenster();
        // The three answers are consumed in order: the file to open, Yes to the conversion
        // question, then the save path. Any other dialog order would hand each dialog the wrong
        // answer.
        Dialoge::setzeNächsteAntwort(alt);
        Dialoge::setzeNächsteAntwort(QMessageBox::Yes);
        Dialoge::setzeNächsteAntwort(neu);
        m->BT_TurnierOpenClick();
        const auto gezeigt = Dialoge::gezeigt();
        // Index 0 is the open dialog, and indexes 1 and 2 are the question and the save dialog.
        QCOMPARE(gezeigt.size(), 3);
        QCOMPARE(gezeigt[1].art, QStringLiteral("frage"));
        QCOMPARE(gezeigt[1].titel, QStringLiteral("Altes Datenformat"));
        QCOMPARE(gezeigt[1].text, QStringLiteral("Veraltetes Datenformat\r Versuchen die Daten zu Importieren? "));
        QCOMPARE(gezeigt[2].art, QStringLiteral("speichern"));
        QCOMPARE(gezeigt[2].titel, QStringLiteral("Daten speichern"));
        QCOMPARE(gezeigt[2].text, neu); // proposed: the old name with ".tm4"

        QVERIFY(m->zustand.DatenImportOK);
        QVERIFY(m->turnierOffen());
        QCOMPARE(m->DBTurnier()->pfad(), neu);
        QCOMPARE(m->zustand.TurnierDatei, neu);
        QCOMPARE(m->LQVX()->text(), QStringLiteral("QVX"));
        QVERIFY(m->zustand.QVXModus);
        QVERIFY(m->zustand.AltImport);
        QCOMPARE(m->zustand.ZieleGesamt, 20);
        QCOMPARE(m->Schütze()->anzahl(), 6);
        QCOMPARE(prüfsumme(alt), vorher);

        Cursor& t = *m->Turnier();
        QCOMPARE(t.anzahl(), 1);
        QCOMPARE(t.text(QStringLiteral("Name")), QStringLiteral("Altes Turnier"));
        QCOMPARE(t.text(QStringLiteral("Veranstalter")), QStringLiteral("SV Alt"));
        QCOMPARE(t.zahl(QStringLiteral("Dauer")), 2);
        QCOMPARE(t.zahl(QStringLiteral("Parcours")), 1);
        QCOMPARE(t.zahl(QStringLiteral("ZieleP1")), 20);
        QCOMPARE(t.zahl(QStringLiteral("ZieleGes")), 20);
        QCOMPARE(t.zahl(QStringLiteral("ZieleP2")), 0);
        // Only one course was converted: the second course's target list stays NULL with count 0,
        // while the first list holds all 20 targets.
        QVERIFY(t.istNull(QStringLiteral("Ziele2")));
        QCOMPARE(textZuListe(t.text(QStringLiteral("Ziele1"))).size(), 20);
        QCOMPARE(textZuListe(t.text(QStringLiteral("Klassen"))), QStringList{QStringLiteral("Herren")});
        QVERIFY(t.wahr(QStringLiteral("QVX")));
        QVERIFY(t.wahr(QStringLiteral("Import")));

        Cursor& s = *m->Schütze();
        QVERIFY(s.setzeIndex(QStringLiteral("ByID")));
        QList<qint64> ids;
        // Archers are walked in ByID order, so the collected IDs also show that converted IDs keep
        // their old values and order.
        for (s.erster(); !s.eof(); s.nächster()) {
            ids << s.zahl(QStringLiteral("ID"));
            QCOMPARE(s.zahl(QStringLiteral("Parcours")), 1);
            QVERIFY(s.wahr(QStringLiteral("Gedruckt1")));
            QVERIFY(s.wahr(QStringLiteral("Gedruckt2")));
            QVERIFY(!s.istNull(QStringLiteral("Neu")) && !s.wahr(QStringLiteral("Neu")));
            // Every converted archer gets its group copied as the day-1 group, including NULL for
            // archer 102.
            QCOMPARE(s.wert(QStringLiteral("Gruppe")), s.wert(QStringLiteral("GruppeTag1")));
        }
        QCOMPARE(ids, (QList<qint64>{101, 102, 103, 104, 105, 106}));
        QVERIFY(s.finde(QStringLiteral("ID"), 101));
        QCOMPARE(s.zahl(QStringLiteral("Gruppe")), 1);
        QCOMPARE(s.zahl(QStringLiteral("Punkte1")), 101);
        // AnwTage drives the two print flags. The generated value of archer 101 sets both, 1 sets
        // only day 1 (102), 2 only day 2 (103), and NULL leaves both NULL (104).
        QVERIFY(s.wahr(QStringLiteral("SZ_Druck1")) && s.wahr(QStringLiteral("SZ_Druck2")));
        QVERIFY(s.finde(QStringLiteral("ID"), 102));
        QVERIFY(s.istNull(QStringLiteral("Gruppe")) && s.istNull(QStringLiteral("GruppeTag1")));
        QVERIFY(s.wahr(QStringLiteral("SZ_Druck1")) && !s.wahr(QStringLiteral("SZ_Druck2")));
        QVERIFY(s.finde(QStringLiteral("ID"), 103));
        QVERIFY(!s.wahr(QStringLiteral("SZ_Druck1")) && s.wahr(QStringLiteral("SZ_Druck2")));
        QCOMPARE(s.zahl(QStringLiteral("Punkte2")), 77);
        QCOMPARE(s.zahl(QStringLiteral("Kill")), 3);
        QCOMPARE(s.zahl(QStringLiteral("Körper")), 4);
        // QCOMPARE on doubles compares fuzzily, so slight storage rounding of 177.0304 still
        // passes.
        QCOMPARE(s.kommazahl(QStringLiteral("Wertung")), 177.0304);
        QCOMPARE(s.zahl(QStringLiteral("Platz")), 9);
        QVERIFY(s.finde(QStringLiteral("ID"), 104));
        QVERIFY(s.istNull(QStringLiteral("SZ_Druck1")) && s.istNull(QStringLiteral("SZ_Druck2")));

        // A new archer continues after the highest kept ID.
        s.anhängen();
        // The ID is filled in only by speichern(). With 106 as the highest kept ID, 106 + 1 gives
        // 107.
        s.setze(QStringLiteral("Name"), QStringLiteral("Neu Hinzu"));
        s.speichern();
        QCOMPARE(s.zahl(QStringLiteral("ID")), 107);
    }

    // The columns are the answer to the conversion question, the save path, damage done to the old
    // file, and a text the final error must contain. An empty text means no message at all.
    void umwandlungAbgebrochenOderFehlgeschlagen_data()
    {
        QTest::addColumn<QVariant>("antwortFrage");
        QTest::addColumn<QString>("ziel");    // relative to the folder; "" = save dialog cancelled
        QTest::addColumn<QString>("schaden"); // "datei": no database at all; else SQL run on the old file
        QTest::addColumn<QString>("meldung");
        const QVariant ja = int(QMessageBox::Yes);
        const QString neu = QStringLiteral("Neu.tm4");
        // Answering "Nein" and cancelling the save dialog with an empty path both end the attempt
        // without any message.
        QTest::newRow("Nein") << QVariant(int(QMessageBox::No)) << QString() << QString() << QString();
        QTest::newRow("Speichern abgebrochen") << ja << QString() << QString() << QString();
        QTest::newRow("Ziel ist die alte Datei")
            << ja << QStringLiteral("Alt.TM3") << QString() << QStringLiteral("nicht die alte Turnierdatei");
        // The absolute path /proc/neu.tm4 is used as it is, and regular files cannot be created
        // under /proc on Linux.
        QTest::newRow("Ziel nicht beschreibbar")
            << ja << QStringLiteral("/proc/neu.tm4") << QString() << QStringLiteral("kann nicht geschrieben werden");
        // "datei" replaces the old file with plain text, so it fails at reading rather than at the
        // checks of its columns or header.
        QTest::newRow("alte Datei kaputt") << ja << neu << QStringLiteral("datei") << QStringLiteral("kann nicht gelesen werden");
        // Archers without names, or a header no tournament can have, are not converted.
        QTest::newRow("Name umbenannt") << ja << neu << QStringLiteral("ALTER TABLE \"Schütze\" RENAME COLUMN \"Name\" TO \"Nachname\"")
                                        << QStringLiteral("kein Feld \"Name\"");
        QTest::newRow("Punkte fehlen") << ja << neu << QStringLiteral("ALTER TABLE \"Schütze\" DROP COLUMN \"Punkte1\"")
                                       << QStringLiteral("kein Feld \"Punkte1\"");
        QTest::newRow("100000 Ziele") << ja << neu << QStringLiteral("UPDATE \"Turnier\" SET \"AnzZiele\" = 100000")
                                      << QStringLiteral("ungültige Turnierdaten");
    }
    // Builds a damaged or intact old file, answers the three dialogs, and requires that nothing
    // opens, nothing is written, and only the expected message appears.
    void umwandlungAbgebrochenOderFehlgeschlagen()
    {
        QFETCH(QVariant, antwortFrage);
        QFETCH(QString, ziel);
        QFETCH(QString, schaden);
        QFETCH(QString, meldung);
        const QString o = ordner(QStringLiteral("tm3fehler"));
        const QString alt = o + QStringLiteral("/Alt.TM3");
        if (schaden == QLatin1String("datei")) {
            QFile f(alt);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keine Datenbank");
        } else {
            Testdaten::altesTurnier(alt, 4);
            if (!schaden.isEmpty())
                ändere(alt, schaden);
        }
        const QByteArray vorher = prüfsumme(alt);
        auto m = neuesHauptfenster();
        Dialoge::setzeNächsteAntwort(alt);
        // All three answers are queued even when the flow stops early. Leftovers are discarded by
        // the next test's init().
        Dialoge::setzeNächsteAntwort(antwortFrage);
        // For example, "Alt.TM3" becomes <folder>/Alt.TM3, "/proc/neu.tm4" stays as it is, and ""
        // stays empty to cancel the save dialog.
        const QString zielPfad = ziel.isEmpty() ? QString() : (ziel.startsWith(QLatin1Char('/')) ? ziel : o + QLatin1Char('/') + ziel);
        Dialoge::setzeNächsteAntwort(zielPfad);
        m->BT_TurnierOpenClick();
        prüfeGeschlossen(*m);
        QVERIFY(!m->zustand.DatenImportOK);
        QCOMPARE(prüfsumme(alt), vorher);
        // Afterwards the folder must hold only the old file, with no half-written .tm4 left even
        // when the failure comes after the save path was chosen.
        QCOMPARE(QDir(o).entryList(QDir::Files), QStringList{QStringLiteral("Alt.TM3")});
        const auto gezeigt = Dialoge::gezeigt();
        // With no expected text, no entry of kind "meldung" may appear. The open dialog and the
        // question are of other kinds and are allowed.
        if (meldung.isEmpty()) {
            QVERIFY(
                std::none_of(gezeigt.begin(), gezeigt.end(), [](const Dialoge::Gezeigt& g) { return g.art == QLatin1String("meldung"); }));
        } else {
            QCOMPARE(gezeigt.last().titel, QStringLiteral("Fehler"));
            QVERIFY2(gezeigt.last().text.contains(meldung), qPrintable(gezeigt.last().text));
        }
    }

    // A two-day, two-course file whose groups were moved for day 2 is closed from a working state.
    // Closing must put every group and course back to day 1.
    void schliessenStelltGruppenDesErstenTagesHer()
    {
        Testdaten::Turnier kopf;
        kopf.dauer = 2;
        kopf.parcours = 2;
        kopf.zieleP1 = 14;
        const QString pfad = Testdaten::turnier(ordner(QStringLiteral("schliessen")) + QStringLiteral("/s.tm4"), kopf, 30);
        // Day 2 moved every group to the other course; some archers have no day-1 group.
        ändere(pfad, QStringLiteral(
                         "UPDATE \"Schütze\" SET \"Gruppe\" = CASE WHEN \"Gruppe\" <= 14 THEN \"Gruppe\" + 14 ELSE \"Gruppe\" - 14 END, "
                         "\"Parcours\" = 3 - \"Parcours\""));
        // Worked through the SQL above: an archer with group 15 on course 2 ends in group 1 on
        // course 3 − 2 = 1, while GruppeTag1 keeps 15. Archers 3 and 4 then lose their day-1 group
        // and are put on course 2.
        ändere(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"GruppeTag1\" = NULL, \"Parcours\" = 2 WHERE \"ID\" IN (3, 4)"));
        // This is the answer for the day question asked while the command-line file opens.
        Dialoge::setzeNächsteAntwort(1);
        auto m = neuesHauptfenster({pfad});
        QVERIFY(m->turnierOffen());
        m->Led()->setzeFarbe(TLed::Farbe::Gruen);
        m->Led()->setzeAn(true);
        m->setzeTitel(QStringLiteral("Anmeldung"));
        // A filter is left active on the archer cursor, and the restore must still reach all 30
        // archers, not only group 1.
        m->Schütze()->setzeFilter(QStringLiteral("\"Gruppe\" = ?"), {1});
        m->Schütze()->setzeGefiltert(true);
        m->knopf(QStringLiteral("BT_TurnierClose"))->click();

        // IS NOT treats NULL as a value, so archers 3 and 4 pass only if Gruppe became NULL like
        // their GruppeTag1.
        QCOMPARE(lies(pfad, QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"GruppeTag1\" IS NOT \"Gruppe\"")).toInt(), 0);
        // Course follows from the restored group: groups up to 14 go on course 1 and from 15 on
        // course 2, so the archer in the example above is back in group 15 on course 2.
        QCOMPARE(lies(pfad, QStringLiteral("SELECT \"Parcours\" FROM \"Schütze\" WHERE \"GruppeTag1\" = 14")).toInt(), 1);
        QCOMPARE(lies(pfad, QStringLiteral("SELECT \"Parcours\" FROM \"Schütze\" WHERE \"GruppeTag1\" = 15")).toInt(), 2);
        QCOMPARE(lies(pfad, QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"Parcours\" = 1 AND \"GruppeTag1\" > 14")).toInt(), 0);
        QCOMPARE(lies(pfad, QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"Parcours\" = 2 AND \"GruppeTag1\" <= 14")).toInt(), 0);
        // Without a day-1 group: no group, course left as it was.
        QVERIFY(lies(pfad, QStringLiteral("SELECT \"Gruppe\" FROM \"Schütze\" WHERE \"ID\" = 3")).isNull());
        // Archer 3 keeps the course 2 it was given, since with no day-1 group no course is
        // derived.
        QCOMPARE(lies(pfad, QStringLiteral("SELECT \"Parcours\" FROM \"Schütze\" WHERE \"ID\" = 3")).toInt(), 2);

        prüfeGeschlossen(*m);
        QCOMPARE(m->knopf(QStringLiteral("BT_TurnierNeu"))->text(), QStringLiteral("Neues Turnier"));
        QCOMPARE(m->windowTitle(), QStringLiteral("3D-Vendel"));
        // The remaining checks show that closing resets the whole window: LED, titles, status
        // texts, progress, menus and the station timer.
        QCOMPARE(m->Led()->farbe(), TLed::Farbe::Rot);
        QVERIFY(!m->Led()->an());
        QCOMPARE(m->netzwerkStatus(), QStringLiteral("Netzwerk: Nicht verbunden"));
        QCOMPARE(m->titel(), QString());
        QCOMPARE(m->LQVX()->text(), QString());
        QCOMPARE(m->Fortschritt()->value(), 0);
        QVERIFY(m->aktion(QStringLiteral("SkinMenü"))->isEnabled());
        QVERIFY(!m->aktion(QStringLiteral("AlleAnwesend"))->isEnabled());
        QCOMPARE(m->zustand.TurnierDatei, pfad); // kept for the settings
        QVERIFY(!m->station().timerLäuft());
    }

    void schliessenIstEineTransaktion()
    {
        Testdaten::Turnier kopf;
        kopf.dauer = 2;
        kopf.parcours = 2;
        kopf.zieleP1 = 10;
        const QString pfad = Testdaten::turnier(ordner(QStringLiteral("atomar")) + QStringLiteral("/a.tm4"), kopf, 50);
        // Every archer is put in group 1, so restoring day-1 groups has rows to update across the
        // table. The trigger then aborts the update at ID 40.
        ändere(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = 1"));
        // A failure at the 40th archer: not one archer may have been put back.
        ändere(pfad, QStringLiteral("CREATE TRIGGER \"Stopp\" BEFORE UPDATE ON \"Schütze\" WHEN NEW.\"ID\" = 40 "
                                    "BEGIN SELECT RAISE(ABORT, 'Platte voll'); END"));
        // This answers the day question raised by the command-line open.
        Dialoge::setzeNächsteAntwort(1);
        auto m = neuesHauptfenster({pfad});
        // The log is cleared after opening, so only dialogs raised by closing are counted.
        Dialoge::leereProtokoll();
        m->BT_TurnierCloseClick();
        QCOMPARE(Dialoge::gezeigt().size(), 1);
        QVERIFY(Dialoge::gezeigt().first().text.contains(QStringLiteral("Platte voll")));
        prüfeGeschlossen(*m);
        // All 50 archers are still in group 1, so no row before ID 40 stayed changed and the
        // restore was rolled back as a whole. The window still ends closed.
        QCOMPARE(lies(pfad, QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"Gruppe\" = 1")).toInt(), 50);
    }

    // After the command-line tournament is closed, an activation of the window reopens it, unless
    // another file was opened from the dialog in the meantime.
    void aktivierungOeffnetBefehlszeilenTurnierWieder()
    {
        const QString o = ordner(QStringLiteral("aktiv"));
        const QString param = Testdaten::turnier(o + QStringLiteral("/param.tm4"), {}, 2);
        Testdaten::Turnier anderer;
        anderer.name = QStringLiteral("Anderes");
        const QString zweites = Testdaten::turnier(o + QStringLiteral("/zweites.tm4"), anderer, 1);
        auto m = neuesHauptfenster({param});
        QVERIFY(m->turnierOffen());
        m->BT_TurnierCloseClick();
        QVERIFY(!m->turnierOffen());

        // The window must really be active before the event is sent by hand. sendEvent delivers it
        // synchronously, so the checks right after see its effect.
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m.get()));
        QEvent aktivierung(QEvent::ActivationChange);
        QCoreApplication::sendEvent(m.get(), &aktivierung);
        QVERIFY(m->turnierOffen());
        QCOMPARE(m->DBTurnier()->pfad(), param);
        QCOMPARE(m->knopf(QStringLiteral("BT_TurnierNeu"))->text(), QStringLiteral("Turniereinstellungen"));
        // The stop action is only compared against the station timer, whatever state that timer
        // has.
        QCOMPARE(m->aktion(QStringLiteral("Stoppen1"))->isEnabled(), m->station().timerLäuft());

        // A module window that closes by itself gives the input back: an activation too.
        m->BT_TurnierCloseClick();
        // A factory returning a plain widget lets the new-tournament button open a module window
        // without the real setup dialog.
        Modulfenster::registriere(Modulfenster::NeuesTurnier, [](TMainFRM&) { return new QWidget; });
        m->BT_TurnierNeuClick();
        QVERIFY(!m->turnierOffen());
        m->modul(Modulfenster::NeuesTurnier)->close();
        // Closing the sub-window and the activation that follows run through the event loop, so
        // QTRY waits for both.
        QTRY_VERIFY(m->findChild<QMdiArea*>()->subWindowList().isEmpty());
        QTRY_VERIFY(m->turnierOffen());
        QCOMPARE(m->DBTurnier()->pfad(), param);

        // A tournament opened from the dialog is not replaced by the command-line one.
        Dialoge::setzeNächsteAntwort(zweites);
        // A file opened through the dialog takes the place of the command-line one for later
        // activations.
        m->BT_TurnierOpenClick();
        QCOMPARE(m->DBTurnier()->pfad(), zweites);
        // The same activation event is sent again, and the dialog-opened file must stay open.
        QCoreApplication::sendEvent(m.get(), &aktivierung);
        QCOMPARE(m->DBTurnier()->pfad(), zweites);
        QCOMPARE(m->zustand.TurnierDatei, zweites);
    }

    // Checks what the new-tournament button opens with no tournament, with one open, and how it
    // locks the open button meanwhile.
    void turnierNeuKnopf()
    {
        auto m = neuesHauptfenster();
        // Without the setup dialogs in the program nothing opens and nothing is locked.
        m->BT_TurnierNeuClick();
        QVERIFY(aktiv(*m, "BT_TurnierNeu"));
        QVERIFY(aktiv(*m, "BT_TurnierOpen"));

        // The counters record how often each factory is called.
        int neu = 0, einstellungen = 0;
        Modulfenster::registriere(Modulfenster::NeuesTurnier, [&neu](TMainFRM&) {
            ++neu;
            return new QWidget;
        });
        Modulfenster::registriere(Modulfenster::Einstellungen, [&einstellungen](TMainFRM&) {
            ++einstellungen;
            return new QWidget;
        });
        // With a factory in place, the button opens the module and both buttons stay disabled
        // while it is shown.
        m->BT_TurnierNeuClick();
        QCOMPARE(neu, 1);
        QVERIFY(m->modul(Modulfenster::NeuesTurnier));
        QVERIFY(!aktiv(*m, "BT_TurnierNeu"));
        QVERIFY(!aktiv(*m, "BT_TurnierOpen"));
        QCOMPARE(m->zustand.LetztesFenster, -1);

        // Opening from the dialog shows the settings window; the button then opens it too.
        const QString pfad = Testdaten::turnier(ordner(QStringLiteral("neu")) + QStringLiteral("/n.tm4"), {}, 1);
        Dialoge::setzeNächsteAntwort(pfad);
        // Calling the slot directly works even though the open button is disabled. Opening a file
        // closes the new-tournament module and shows the settings module.
        m->BT_TurnierOpenClick();
        QVERIFY(!m->modul(Modulfenster::NeuesTurnier));
        QCOMPARE(einstellungen, 1);
        QVERIFY(m->modul(Modulfenster::Einstellungen));
        m->SchließeAlleModulfenster();
        // The button is enabled by hand before the click. With a tournament open it opens the
        // settings module, so that factory's count reaches 2.
        m->knopf(QStringLiteral("BT_TurnierNeu"))->setEnabled(true);
        m->knopf(QStringLiteral("BT_TurnierNeu"))->click();
        QCOMPARE(einstellungen, 2);
        QVERIFY(aktiv(*m, "BT_Kolventa"));
    }

    // Closing the program must restore day-1 groups the way closing a tournament does, and must
    // also shrink the file.
    void programmendeKompaktiertUndStelltGruppenHer()
    {
        const QString pfad = Testdaten::turnier(ordner(QStringLiteral("ende")) + QStringLiteral("/e.tm4"), {}, 600);
        auto m = neuesHauptfenster({pfad});
        // This change goes through a second connection while the window holds the file open.
        // Closing must still put archer 1 back from 99 to 1.
        ändere(pfad, QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = 99 WHERE \"ID\" = 1"));
        {
            // Every archer above ID 10 is deleted inside the window's own database, leaving free
            // pages that compaction at exit can give back.
            Transaktion tx(*m->DBTurnier());
            m->DBTurnier()->ausführen(QStringLiteral("DELETE FROM \"Schütze\" WHERE \"ID\" > 10"));
            tx.bestätigen();
        }
        // The size is read after the commit and before close, so the comparison measures only what
        // closing does.
        const qint64 vorher = QFileInfo(pfad).size();
        m->close();
        QVERIFY(!m->turnierOffen());
        QVERIFY(QFileInfo(pfad).size() < vorher);
        QCOMPARE(m->Fortschritt()->value(), 100);
        // integrity_check returns the single row "ok" for an intact database, read here through a
        // new connection after the window has closed.
        QCOMPARE(lies(pfad, QStringLiteral("SELECT \"Gruppe\" FROM \"Schütze\" WHERE \"ID\" = 1")).toInt(), 1);
        QCOMPARE(lies(pfad, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // Sets the title and status texts by hand after the activation has run, then saves a
    // screenshot of the main window with a tournament open.
    void bildschirmfotoMitOffenemTurnier()
    {
        Testdaten::Turnier kopf;
        kopf.name = QStringLiteral("Frühjahrsturnier am Waldrand");
        kopf.qvx = true;
        const QString pfad = Testdaten::turnier(ordner(QStringLiteral("foto")) + QStringLiteral("/f.tm4"), kopf, 12);
        auto m = neuesHauptfenster({pfad});
        QCoreApplication::processEvents(); // activation first: it empties status panel 1
        m->setzeTitel(QStringLiteral("Anmeldung"));
        m->setzeStatus(QStringLiteral("12 Schützen angemeldet"));
        m->setzeNetzwerkStatus(QStringLiteral("Netzwerk: Nicht verbunden"));
        m->Fortschritt()->setValue(60);
        const QString bild = Testumgebung::bildschirmfoto(m.get(), QStringLiteral("hauptfenster_turnier_offen"));
        QVERIFY(QImage(bild).width() >= 1023);
    }
};

VENDREL_TEST_MAIN(TestTurnier)
#include "tst_turnier.moc"
