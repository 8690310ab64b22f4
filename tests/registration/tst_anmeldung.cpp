// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "core/pfade.h"
#include "registration/anmeldungfrm.h"
#include "registration/cursormodell.h"
#include "registration/historyfrm.h"
#include "registration/installation.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

#include <memory>

namespace {
// The module kind of the registration window (its button tag).
constexpr int anmeldungsFenster = 2;

// Implements StationsLink in memory: while an is true, each record passed to sende is appended to
// gesendet and true is returned; when an is false nothing is kept and false is returned.
class FalscheStation : public StationsLink
{
public:
    bool an = true;
    QList<TNetzwerkRecord> gesendet;
    // Set through setzeTimer; tests read it to see whether the window started the station timer.
    bool timer = false;
    bool verbunden() const override { return an; }
    bool sende(const TNetzwerkRecord& r) override
    {
        if (an)
            gesendet << r;
        return an;
    }
    bool timerLäuft() const override { return timer; }
    void setzeTimer(bool t) override { timer = t; }
    void neuStarten() override {}
};

// A main window with an open tournament and the registration window showing.
struct Sitzung
{
    std::unique_ptr<TMainFRM> main;
    // Members are destroyed in reverse order, so station goes before main; the destructor
    // therefore unhooks the link before that happens.
    FalscheStation station;
    TAnmeldungFRM* fenster = nullptr;

    // Resets queued dialog answers and the dialog log, rebuilds an empty pool file with the given
    // rows, creates a tournament with kopf and schützen archers, and opens it with the
    // registration window showing.
    explicit Sitzung(const Testdaten::Turnier& kopf = {}, int schützen = 0, const QList<QStringList>& pool = {})
    {
        Dialoge::verwerfeAntworten();
        Dialoge::leereProtokoll();
        // The settings folder must exist before the pool file inside it is written.
        QDir().mkpath(Pfade::einstellungsOrdner());
        QFile::remove(Pfade::poolDatei());
        Testdaten::pool(Pfade::poolDatei(), 0);
        {
            Datenbank db(Pfade::poolDatei());
            db.öffnen({});
            // The rows are inserted in one transaction, which is confirmed before the connection
            // closes.
            Transaktion tx(db);
            for (const QStringList& e : pool)
                db.ausführen(QStringLiteral("INSERT INTO Pool VALUES (?,?,?,?)"), {e.value(0), e.value(1), e.value(2), e.value(3)});
            tx.bestätigen();
        }
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("sitzung")) + QStringLiteral("/t.tm4");
        Testdaten::turnier(pfad, kopf, schützen);
        main = std::make_unique<TMainFRM>();
        installiereAnmeldung(*main);
        main->setzeStationsLink(&station);
        // qFatal ends the whole run here, because every later step would use the missing
        // tournament or window.
        if (!main->öffneTurnierDatei(pfad))
            qFatal("Turnier");
        main->show();
        // Making the main window active lets key clicks and focus changes in the tests reach their
        // widgets.
        QApplication::setActiveWindow(main.get());
        main->oeffneModulKnopf(anmeldungsFenster);
        fenster = qobject_cast<TAnmeldungFRM*>(main->modul(anmeldungsFenster));
        if (!fenster)
            qFatal("Anmeldung");
        // Lets deferred work after opening, such as filling the lists, finish before a test
        // inspects the window.
        QCoreApplication::processEvents();
    }
    // Closes the module windows while main and station still exist.
    ~Sitzung()
    {
        main->setzeStationsLink(nullptr);
        main->SchließeAlleModulfenster();
    }
    // Finds a control by object name in the registration window; a missing control aborts the run,
    // so callers never get null.
    template <typename T> T* k(const char* name) const
    {
        T* w = fenster->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("Control %s fehlt", name);
        return w;
    }
    QComboBox* name() const { return k<QComboBox>("Name"); }
    QComboBox* verein() const { return k<QComboBox>("Verein"); }
    // findText returns -1 for an unknown or empty text, which clears the selection;
    // fehlendeAngaben relies on this to leave Bogen or Klasse empty.
    void wähle(const char* box, const QString& text) const
    {
        QComboBox* b = k<QComboBox>(box);
        b->setCurrentIndex(b->findText(text));
    }
    // Fills name, a fixed club, class and bow, then calls the save handler directly, as the Save
    // button would.
    void erfasse(const QString& n, const QString& klasse = QStringLiteral("Herren"), const QString& bogen = QStringLiteral("Compound"))
    {
        name()->setEditText(n);
        verein()->setEditText(QStringLiteral("SV Nord"));
        wähle("Klasse", klasse);
        wähle("Bogen", bogen);
        fenster->SpeichernClick();
    }
    // Runs the query on the tournament connection and joins each row's columns with "|"; null
    // values become empty strings, so each row is one comparable string.
    QStringList
    zeilen(const QString& sql = QStringLiteral("SELECT Name, Verein, Klasse, Bogen, AnwTage FROM \"Schütze\" ORDER BY ID")) const
    {
        QSqlQuery q(main->DBTurnier()->sql());
        q.exec(sql);
        QStringList r;
        while (q.next()) {
            QStringList z;
            for (int i = 0; i < q.record().count(); ++i)
                z << q.value(i).toString();
            r << z.join(QLatin1Char('|'));
        }
        return r;
    }
    // Pool rows in insertion order (rowid), each as "Name|Verein|Klasse|Bogen".
    QStringList poolZeilen() const
    {
        QSqlQuery q(main->PoolDB()->sql());
        q.exec(QStringLiteral("SELECT Name, Verein, Klasse, Bogen FROM Pool ORDER BY rowid"));
        QStringList r;
        while (q.next())
            r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join(
                QLatin1Char('|'));
        return r;
    }
    // Caption of the main window's top panel, which shows the registration count.
    QString titel() const { return main->findChild<QLabel*>(QStringLiteral("TopPanel"))->text(); }
    // Texts of every dialog logged since the session last cleared the log.
    QStringList meldungen() const
    {
        QStringList m;
        for (const auto& g : Dialoge::gezeigt())
            m << g.text;
        return m;
    }
};

// Header for a two-day tournament, which makes the window show the Tag2 box.
Testdaten::Turnier zweiTage()
{
    Testdaten::Turnier k;
    k.dauer = 2;
    return k;
}
} // namespace

class TestAnmeldung : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oeffnenUndSteuerelemente()
    {
        Sitzung s(zweiTage(), 3);
        QCOMPARE(s.titel(), QStringLiteral("Anmeldung (3)"));
        QVERIFY(s.main->aktion(QStringLiteral("ImportDaten"))->isEnabled());
        QVERIFY(s.main->aktion(QStringLiteral("AlleAnwesend"))->isEnabled());
        // Opening the window starts the station timer through setzeTimer.
        QVERIFY(s.station.timer);
        QCOMPARE(s.name()->lineEdit()->placeholderText(), QStringLiteral("Nach / Vorname"));
        QCOMPARE(s.name()->lineEdit()->maxLength(), 254);
        // Three classes are offered and none is preselected.
        QCOMPARE(s.k<QComboBox>("Klasse")->count(), 3);
        QCOMPARE(s.k<QComboBox>("Klasse")->currentIndex(), -1);
        QVERIFY(s.k<QPushButton>("Loeschen")->isHidden());
        QVERIFY(s.k<QPushButton>("Abbrechen")->isHidden());
        QVERIFY(!s.k<QCheckBox>("Tag2")->isHidden());
        QVERIFY(s.k<QLabel>("Label5")->isHidden());
        QCOMPARE(s.k<QLabel>("Label1")->buddy(), s.name());
        // Layout rule: H = (W - 500) div 2; name H - 7 wide, club H - 30, 3 pixels apart.
        const int H = (s.fenster->width() - 500) / 2;
        QCOMPARE(s.name()->width(), H - 7);
        QCOMPARE(s.verein()->width(), H - 30);
        QCOMPARE(s.verein()->x(), s.name()->x() + s.name()->width() + 3);
        QCOMPARE(s.k<QComboBox>("Klasse")->x(), s.verein()->x() + s.verein()->width() + 3);
        QCOMPARE(s.k<QLabel>("Label2")->x(), s.verein()->x());
        auto* grid = s.k<QTableView>("AnmeldeGrid");
        QCOMPARE(grid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Anwesend"));
        // Column 4 shows the attendance days; the generated first archer reads "12", while a
        // one-day registration stores "1".
        QCOMPARE(grid->model()->data(grid->model()->index(0, 4)).toString(), QStringLiteral("12"));
        // The tester watches the model through the save, re-sort and refresh below and fails the
        // test on any inconsistent model signal.
        QAbstractItemModelTester prüfer(grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        s.erfasse(QStringLiteral("Zahn Udo"));
        s.fenster->AnmeldeGridTitleClick(1);
        s.fenster->schütze().aktualisieren();
    }

    // The default header is a one-day tournament: Tag2 is hidden, and Tag1 is ticked and cannot be
    // changed.
    void einTagesTurnier()
    {
        Sitzung s;
        QVERIFY(s.k<QCheckBox>("Tag2")->isHidden());
        QVERIFY(!s.k<QCheckBox>("Tag1")->isEnabled());
        QVERIFY(s.k<QCheckBox>("Tag1")->isChecked());
        QVERIFY(!s.k<QLabel>("Label5")->isHidden());
        QCOMPARE(s.k<QCheckBox>("Tag1")->y(), s.k<QComboBox>("Bogen")->y() + 3);
        // Ticking the hidden Tag2 box has no effect; the saved row still records only day 1.
        s.k<QCheckBox>("Tag2")->setChecked(true);
        s.erfasse(QStringLiteral("Eva Roth"));
        QCOMPARE(s.zeilen(), QStringList{QStringLiteral("Eva Roth|SV Nord|Herren|Compound|1")});
        QVERIFY(!s.main->aktion(QStringLiteral("AlleAnwesend"))->isEnabled()); // no archer when shown
        Testumgebung::bildschirmfoto(s.fenster, QStringLiteral("anmeldung-eintag"));
    }

    // Each repeated name gets one more "¹" appended: the third "Maier Max" is stored as "Maier
    // Max¹¹" with ID 3.
    void eindeutigeNamenUndStationsrecord()
    {
        Sitzung s(zweiTage());
        QCOMPARE(s.main->status(), QString()); // the lists are filled: "Lade History..." is gone
        for (int i = 0; i < 3; ++i)
            s.erfasse(QStringLiteral("Maier Max"));
        const QString m = QStringLiteral("¹");
        QCOMPARE(s.zeilen(QStringLiteral("SELECT Name FROM \"Schütze\" ORDER BY ID")),
                 (QStringList{QStringLiteral("Maier Max"), QStringLiteral("Maier Max") + m, QStringLiteral("Maier Max") + m + m}));
        QCOMPARE(s.station.gesendet.size(), 3);
        const TNetzwerkRecord& r = s.station.gesendet.last();
        QCOMPARE(r.Befehl, QStringLiteral("Anmeldung"));
        QCOMPARE(r.Name, QStringLiteral("Maier Max") + m + m);
        // The registration record carries the new ID, group 0 and -1 for both target fields.
        QCOMPARE(r.ID, 3);
        QCOMPARE(r.Gruppe, 0);
        QCOMPARE(r.ZieleP1, -1);
        QCOMPARE(r.ZieleGes, -1);
        // Reset after saving: fields empty, classes kept, both days ticked.
        QCOMPARE(s.name()->currentText(), QString());
        QCOMPARE(s.k<QComboBox>("Klasse")->currentText(), QStringLiteral("Herren"));
        QCOMPARE(s.titel(), QStringLiteral("Anmeldung (3)"));
        // The pool got one entry; the completion list knows it now.
        QCOMPARE(s.poolZeilen(), QStringList{QStringLiteral("Maier Max|SV Nord|Herren|Compound")});
        QVERIFY(s.name()->findText(QStringLiteral("Maier Max")) >= 0);
        // Not connected: saved, nothing sent, nothing reported.
        s.station.an = false;
        s.erfasse(QStringLiteral("Eva Roth"));
        QCOMPARE(s.station.gesendet.size(), 3);
        QCOMPARE(s.zeilen().size(), 4);
        QVERIFY(Dialoge::gezeigt().isEmpty());
        s.erfasse(QStringLiteral("Ärger Anna"));
        QStringList liste;
        for (int i = 0; i < s.name()->count(); ++i)
            liste << s.name()->itemText(i);
        // The name list is sorted so that "Ärger Anna" comes before "Eva Roth".
        QCOMPARE(liste, (QStringList{QStringLiteral("Ärger Anna"), QStringLiteral("Eva Roth"), QStringLiteral("Maier Max")}));
    }

    // Each row fills one more field than the one before, so the checks are met in order: name
    // (spaces count as empty), bow, class, then days; no row ticks a day.
    void fehlendeAngaben_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bogen");
        QTest::addColumn<QString>("klasse");
        QTest::addColumn<bool>("tage");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("Name") << QStringLiteral("  ") << QString() << QString() << false << QStringLiteral("Der Name des Schützen fehlt.");
        QTest::newRow("Bogen") << QStringLiteral("Eva") << QString() << QString() << false << QStringLiteral("Die Bogenklasse fehlt.");
        QTest::newRow("Klasse") << QStringLiteral("Eva") << QStringLiteral("Blank") << QString() << false
                                << QStringLiteral("Die Schützenklasse fehlt.");
        QTest::newRow("Tag") << QStringLiteral("Eva") << QStringLiteral("Blank") << QStringLiteral("Damen") << false
                             << QStringLiteral("Es ist kein Tag für die Anmeldung angegeben.");
    }
    // Only the first missing item is reported, in one dialog titled "Fehler", and nothing is
    // stored or sent.
    void fehlendeAngaben()
    {
        QFETCH(QString, name);
        QFETCH(QString, bogen);
        QFETCH(QString, klasse);
        QFETCH(bool, tage);
        QFETCH(QString, meldung);
        Sitzung s(zweiTage());
        s.name()->setEditText(name);
        s.wähle("Bogen", bogen);
        s.wähle("Klasse", klasse);
        s.k<QCheckBox>("Tag1")->setChecked(tage);
        s.k<QCheckBox>("Tag2")->setChecked(tage);
        s.fenster->SpeichernClick();
        QCOMPARE(s.meldungen(), QStringList{meldung});
        QCOMPARE(Dialoge::gezeigt().value(0).titel, QStringLiteral("Fehler"));
        QVERIFY(s.zeilen().isEmpty());
        QVERIFY(s.station.gesendet.isEmpty());
    }

    void bearbeitenUndAbbrechen()
    {
        Sitzung s(zweiTage());
        s.erfasse(QStringLiteral("Maier Max"));
        s.erfasse(QStringLiteral("Maier Max"), QStringLiteral("Damen"), QStringLiteral("Blank"));
        s.erfasse(QStringLiteral("Roth Eva"));
        auto* grid = s.k<QTableView>("AnmeldeGrid");
        s.fenster->schütze().finde(QStringLiteral("Name"), QStringLiteral("Maier Max¹"));
        // The cursor's record number is 1-based while grid rows are 0-based, so the current row is
        // one less.
        QCOMPARE(grid->currentIndex().row(), s.fenster->schütze().nummer() - 1);
        // Double-clicking loads the current record: the name shows without its "¹", the Save
        // button turns into "Übernehmen", Delete appears and the grid is disabled until the edit
        // ends.
        s.fenster->AnmeldeGridDblClick();
        QCOMPARE(s.name()->currentText(), QStringLiteral("Maier Max"));
        QCOMPARE(s.k<QPushButton>("Speichern")->text(), QStringLiteral("Übernehmen"));
        QVERIFY(!s.k<QPushButton>("Loeschen")->isHidden());
        QVERIFY(!grid->isEnabled());
        QCOMPARE(s.k<QComboBox>("Klasse")->currentText(), QStringLiteral("Damen"));
        QCOMPARE(s.k<QComboBox>("Bogen")->currentText(), QStringLiteral("Blank"));
        // BearbeitungsSatz holds the record number under edit and returns to -1 once the edit is
        // saved or cancelled.
        QCOMPARE(s.fenster->BearbeitungsSatz(), s.fenster->schütze().nummer());
        Testumgebung::bildschirmfoto(s.fenster, QStringLiteral("anmeldung-bearbeiten"));
        // The Cancel button, shown only while editing, must fit inside the window.
        QVERIFY(s.k<QPushButton>("Abbrechen")->geometry().right() < s.fenster->width());
        s.k<QCheckBox>("Tag2")->setChecked(false);
        s.fenster->SpeichernClick();
        // Saving the unchanged base name keeps the stored "¹", and only day 1 stays ticked.
        QCOMPARE(s.zeilen().value(1), QStringLiteral("Maier Max¹|SV Nord|Damen|Blank|1"));
        QCOMPARE(s.fenster->BearbeitungsSatz(), -1);
        QVERIFY(grid->isEnabled());
        // Renaming onto another archer changes only the edited one.
        s.fenster->schütze().finde(QStringLiteral("Name"), QStringLiteral("Roth Eva"));
        s.fenster->AnmeldeGridDblClick();
        s.name()->setEditText(QStringLiteral("Maier Max"));
        s.fenster->SpeichernClick();
        // "Roth Eva" renamed to "Maier Max" becomes "Maier Max¹¹" because two archers with that
        // base name exist; the other two rows keep their names.
        QCOMPARE(s.zeilen(QStringLiteral("SELECT Name FROM \"Schütze\" ORDER BY ID")),
                 (QStringList{QStringLiteral("Maier Max"), QStringLiteral("Maier Max¹"), QStringLiteral("Maier Max¹¹")}));
        // Edit with no day ticked stores AnwTage empty, and sends nothing.
        const int gesendet = s.station.gesendet.size();
        s.fenster->AnmeldeGridDblClick();
        s.k<QCheckBox>("Tag1")->setChecked(false);
        s.k<QCheckBox>("Tag2")->setChecked(false);
        s.fenster->SpeichernClick();
        // The count query returns one row, "1": exactly one archer has no attendance days.
        QVERIFY(s.zeilen(QStringLiteral("SELECT count(*) FROM \"Schütze\" WHERE AnwTage IS NULL")) == QStringList{QStringLiteral("1")});
        QCOMPARE(s.station.gesendet.size(), gesendet);
        // Cancel
        s.fenster->AnmeldeGridDblClick();
        s.fenster->AbbrechenClick();
        // After cancelling, the title reads "Anmeldungen (3)" and the form returns to its empty
        // state.
        QCOMPARE(s.titel(), QStringLiteral("Anmeldungen (3)"));
        QCOMPARE(s.k<QPushButton>("Speichern")->text(), QStringLiteral("Speichern"));
        QVERIFY(s.k<QPushButton>("Abbrechen")->isHidden());
        QCOMPARE(s.name()->currentText(), QString());
    }

    void loeschen()
    {
        Sitzung s(zweiTage(), 2);
        s.fenster->schütze().finde(QStringLiteral("Name"), QStringLiteral("Schütze 0002"));
        // With no answer queued, the confirmation counts as No and nothing is deleted.
        s.fenster->LoeschenClick(); // unanswered: No
        QCOMPARE(s.zeilen().size(), 2);
        QCOMPARE(Dialoge::gezeigt().value(0).text, QStringLiteral("Teilnehmer Schütze 0002 wirklich löschen?"));
        QCOMPARE(Dialoge::gezeigt().value(0).titel, QStringLiteral("Löschen"));
        Dialoge::setzeNächsteAntwort(int(QMessageBox::Yes));
        s.fenster->LoeschenClick();
        QCOMPARE(s.zeilen(QStringLiteral("SELECT Name FROM \"Schütze\"")), QStringList{QStringLiteral("Schütze 0001")});
        // The delete goes to the station as one record with Name "Delete", the deleted ID 2 and
        // group -1.
        QCOMPARE(s.station.gesendet.size(), 1);
        QCOMPARE(s.station.gesendet.at(0).Name, QStringLiteral("Delete"));
        QCOMPARE(s.station.gesendet.at(0).ID, 2);
        QCOMPARE(s.station.gesendet.at(0).Gruppe, -1);
        QCOMPARE(s.titel(), QStringLiteral("Anmeldung (1)"));
        QCOMPARE(s.k<QComboBox>("Klasse")->currentIndex(), -1);
        Dialoge::setzeNächsteAntwort(int(QMessageBox::Yes));
        // Deleting the last archer disables the buttons that need archers.
        s.fenster->LoeschenClick();
        QVERIFY(!s.main->knopf(QStringLiteral("BT_Kolventa"))->isEnabled());
        QVERIFY(!s.main->knopf(QStringLiteral("BT_Auswertung"))->isEnabled());
    }

    // Typing "$" starts an input lock: the characters after it are not added to the name, the
    // first Return ends the lock without saving, and the next Return saves "Eva".
    void dollarSperre()
    {
        Sitzung s(zweiTage());
        s.wähle("Klasse", QStringLiteral("Herren"));
        s.wähle("Bogen", QStringLiteral("Blank"));
        QLineEdit* feld = s.name()->lineEdit();
        feld->setFocus();
        QTest::keyClicks(feld, QStringLiteral("Eva"));
        QTest::keyClicks(feld, QStringLiteral("$123"));
        QVERIFY(s.fenster->EingabeSperre());
        QTest::keyClick(feld, Qt::Key_Return);
        QVERIFY(!s.fenster->EingabeSperre());
        QCOMPARE(feld->text(), QStringLiteral("Eva"));
        QVERIFY(s.zeilen().isEmpty());
        QTest::keyClick(feld, Qt::Key_Return);
        QCOMPARE(s.zeilen(QStringLiteral("SELECT Name FROM \"Schütze\"")), QStringList{QStringLiteral("Eva")});
        // Escape empties the fields.
        QTest::keyClicks(feld, QStringLiteral("Udo"));
        // Escape clears the name field.
        QTest::keyClick(feld, Qt::Key_Escape);
        QCOMPARE(feld->text(), QString());
    }

    // Keys and focus changes reach the box that holds the focus, not its edit field.
    void tastaturAmFeld()
    {
        Sitzung s(zweiTage());
        s.wähle("Klasse", QStringLiteral("Herren"));
        s.wähle("Bogen", QStringLiteral("Blank"));
        QComboBox* box = s.name();
        QTest::keyClicks(box, QStringLiteral("hans weber"));
        QCOMPARE(box->currentText(), QStringLiteral("hans weber"));
        // Losing focus capitalises each word of the name, so "hans weber" becomes "Hans Weber".
        QFocusEvent weg(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &weg);
        QCOMPARE(box->currentText(), QStringLiteral("Hans Weber"));
        QTest::keyClicks(box, QStringLiteral("$123"));
        QVERIFY(s.fenster->EingabeSperre());
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!s.fenster->EingabeSperre());
        QCOMPARE(box->currentText(), QStringLiteral("Hans Weber"));
        QVERIFY(s.zeilen().isEmpty());
        // Return in the club box also saves the registration.
        QTest::keyClick(s.verein(), Qt::Key_Return);
        QCOMPARE(s.zeilen(QStringLiteral("SELECT Name FROM \"Schütze\"")), QStringList{QStringLiteral("Hans Weber")});
    }

    // The pool entry is spelled in mixed case; on leaving the name box the trimmed name is matched
    // case-insensitively and takes the pool's spelling, club, and the list spellings of class and
    // bow.
    void nameVerlassen()
    {
        Sitzung s(zweiTage(), 0,
                  {{QStringLiteral("Hans Müller"), QStringLiteral("SV Süd"), QStringLiteral("HERREN"), QStringLiteral("langbogen")}});
        s.name()->setEditText(QStringLiteral("  hans müller "));
        s.fenster->NameExit();
        QCOMPARE(s.name()->currentText(), QStringLiteral("Hans Müller"));
        QCOMPARE(s.verein()->currentText(), QStringLiteral("SV Süd"));
        QCOMPARE(s.k<QComboBox>("Klasse")->currentText(), QStringLiteral("Herren"));
        QCOMPARE(s.k<QComboBox>("Bogen")->currentText(), QStringLiteral("Langbogen"));
        // Completion from the pool, regardless of case.
        QCompleter* c = s.name()->completer();
        c->setCompletionPrefix(QStringLiteral("hans m"));
        QCOMPARE(c->currentCompletion(), QStringLiteral("Hans Müller"));
        // A "$" typed while the completion list is open still locks the input.
        QLineEdit* feld = s.name()->lineEdit();
        feld->setFocus();
        feld->clear();
        QTest::keyClicks(feld, QStringLiteral("Ha"));
        QTRY_VERIFY(c->popup()->isVisible());
        // The keys go to the open completion popup rather than the edit field, and the name must
        // still stay "Ha".
        QTest::keyClicks(c->popup(), QStringLiteral("$12"));
        QVERIFY(s.fenster->EingabeSperre());
        QCOMPARE(feld->text(), QStringLiteral("Ha"));
        // Return goes to whichever widget has the keys: the popup if it is still visible,
        // otherwise the field.
        QTest::keyClick(c->popup()->isVisible() ? static_cast<QWidget*>(c->popup()) : feld, Qt::Key_Return);
        QVERIFY(!s.fenster->EingabeSperre());
        s.name()->setEditText(QStringLiteral("ärger anna"));
        s.fenster->NameExit();
        QCOMPARE(s.name()->currentText(), QStringLiteral("ärger Anna"));
        // With no pool match, the club chosen before is kept.
        QCOMPARE(s.verein()->currentText(), QStringLiteral("SV Süd")); // unknown: kept
    }

    // Quotes, SQL text, LIKE wildcards, a superscript and a 254-character name are all saved and
    // must come back unchanged, apart from truncation.
    void boeseNamen()
    {
        Sitzung s(zweiTage());
        const QStringList namen = {QStringLiteral("O'Brien \"Jim\""), QStringLiteral("x'); DROP TABLE \"Schütze\"; --"),
                                   QStringLiteral("%_ Groß¹ ä"), QString(254, QChar(0x00F6))};
        for (const QString& n : namen)
            s.erfasse(n);
        QStringList erwartet;
        for (const QString& n : namen)
            erwartet << n.left(100);
        QCOMPARE(s.zeilen(QStringLiteral("SELECT Name FROM \"Schütze\" ORDER BY ID")), erwartet);
        QCOMPARE(s.poolZeilen().size(), 4);
        QCOMPARE(s.poolZeilen().value(3).section(QLatin1Char('|'), 0, 0), namen.at(3).left(50));
        s.erfasse(namen.at(3));
        // Saving the long name again stores its first 99 characters plus "¹", so the suffix still
        // fits in 100, and the pool gains no second entry.
        QCOMPARE(s.zeilen(QStringLiteral("SELECT Name FROM \"Schütze\" ORDER BY ID")).value(4), namen.at(3).left(99) + QStringLiteral("¹"));
        QCOMPARE(s.poolZeilen().size(), 4);
    }

    void gitter()
    {
        Sitzung s(zweiTage(), 5);
        auto* grid = s.k<QTableView>("AnmeldeGrid");
        auto* modell = qobject_cast<CursorModell*>(grid->model());
        QVERIFY(modell);
        QAbstractItemModelTester prüfer(modell, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Title click: index "By" + field; the clicked title bold italic blue, others italic black.
        s.fenster->AnmeldeGridTitleClick(1);
        // A header click selects the index "By" plus the clicked field, so column 1 gives
        // "ByVerein".
        QCOMPARE(s.fenster->schütze().index(), QStringLiteral("ByVerein"));
        const QFont f = modell->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>();
        QVERIFY(f.bold() && f.italic());
        QCOMPARE(modell->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QVERIFY(!modell->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QVERIFY(modell->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().italic());
        s.fenster->AnmeldeGridTitleClick(0);
        QCOMPARE(s.fenster->schütze().index(), QStringLiteral("ByName"));
        // Even record numbers grey.
        QCOMPARE(modell->data(modell->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xDD, 0xDD, 0xDD));
        QCOMPARE(modell->data(modell->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        // Column moves are undone.
        grid->horizontalHeader()->moveSection(0, 3);
        QCOMPARE(grid->horizontalHeader()->visualIndex(0), 0);
        // First-letter search, consumed by the grid.
        grid->setFocus();
        // Typing "S" jumps to the first name starting with S (record 1); the grid consumes the
        // key, so the name box stays empty.
        QTest::keyClick(grid, Qt::Key_S);
        QCOMPARE(s.fenster->schütze().nummer(), 1);
        QCOMPARE(s.k<QComboBox>("Name")->currentText(), QString());
        s.fenster->schütze().gehezu(4);
        QCOMPARE(grid->currentIndex().row(), 3);
        QCOMPARE(s.main->status(), QStringLiteral("Startnummer 4: Schütze 0004"));
        // Context menu captions.
        auto* menü = s.fenster->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        // Emitting aboutToShow makes the window rebuild the captions from the current record,
        // "Schütze 0004".
        Q_EMIT menü->aboutToShow();
        QCOMPARE(s.fenster->findChild<QAction*>(QStringLiteral("Bearbeiten1"))->text(), QStringLiteral("Schütze 0004 bearbeiten"));
        QCOMPARE(s.fenster->findChild<QAction*>(QStringLiteral("L1"))->text(), QStringLiteral("Schütze 0004 löschen"));
        // Double click opens the current row for editing.
        const QPoint punkt = grid->visualRect(modell->index(2, 0)).center();
        // A single click first makes row 2 current, so the double-click opens "Schütze 0003".
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, punkt);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, punkt);
        QCOMPARE(s.name()->currentText(), QStringLiteral("Schütze 0003"));
        s.fenster->AbbrechenClick();
        Testumgebung::bildschirmfoto(s.main.get(), QStringLiteral("anmeldung"));
    }

    void leeresMenue()
    {
        // With no archers, emitting aboutToShow disables both menu entries.
        Sitzung s(zweiTage());
        auto* menü = s.fenster->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        Q_EMIT menü->aboutToShow();
        QVERIFY(!s.fenster->findChild<QAction*>(QStringLiteral("Bearbeiten1"))->isEnabled());
        QVERIFY(!s.fenster->findChild<QAction*>(QStringLiteral("L1"))->isEnabled());
    }

    void schliessenUndAltlisten()
    {
        {
            Sitzung s(zweiTage(), 1);
            // Column 2 is the class column; its width is written to the settings under
            // Anmeldung/Klasse when the window closes.
            s.k<QTableView>("AnmeldeGrid")->setColumnWidth(2, 123);
            s.main->SchließeAlleModulfenster();
            QCOMPARE(s.main->ini().leseZahl(QStringLiteral("Anmeldung"), QStringLiteral("Klasse")), 123);
            QVERIFY(!s.main->aktion(QStringLiteral("ImportDaten"))->isEnabled());
            QVERIFY(!s.main->aktion(QStringLiteral("AlleAnwesend"))->isEnabled());
            QVERIFY(s.main->knopf(QStringLiteral("BT_Anmeldung"))->isEnabled());
            QVERIFY(s.main->knopf(QStringLiteral("BT_Kolventa"))->isEnabled());
            QCOMPARE(s.titel(), QString());
            QVERIFY(!s.main->modul(anmeldungsFenster));
            // The settings persist to the next session; the old-style name list written here is
            // read by the next window.
            s.main->ini().schreibeZahl(QStringLiteral("Schützen"), QStringLiteral("Anzahl"), 2);
            s.main->ini().schreibeText(QStringLiteral("Schützen"), QStringLiteral("Name1"), QStringLiteral("Alt Anna"));
        }
        Sitzung s;
        QCOMPARE(s.k<QTableView>("AnmeldeGrid")->columnWidth(2), 123);
        QStringList namen;
        for (int i = 0; i < s.name()->count(); ++i)
            namen << s.name()->itemText(i);
        QCOMPARE(namen, (QStringList{QStringLiteral("Alt Anna"), QStringLiteral("Fehler")}));
        // Removes the old list so later sessions start without it.
        s.main->ini().löscheAbschnitt(QStringLiteral("Schützen"));
    }

    // The name and club completion follows the pool: entries added by a registration are
    // offered when the window opens again, entries changed in the pool editor at once.
    void vervollstaendigungFolgtDemPool()
    {
        Sitzung s(zweiTage(), 0,
                  {{QStringLiteral("Alt Eintrag"), QStringLiteral("SV Alt"), QStringLiteral("Herren"), QStringLiteral("Compound")}});
        // Exact-match lookup, so "Alt Eintrag" does not match "Alt Umbenannt".
        auto hat = [](QComboBox* b, const char* text) { return b->findText(QString::fromUtf8(text), Qt::MatchExactly) >= 0; };
        QVERIFY(hat(s.name(), "Alt Eintrag"));
        s.verein()->setEditText(QString());
        s.erfasse(QStringLiteral("Zora Neu"));
        // Names added while registering appear only once the window is opened again.
        s.main->SchließeAlleModulfenster();
        QCoreApplication::processEvents();
        s.main->oeffneModulKnopf(anmeldungsFenster);
        s.fenster = qobject_cast<TAnmeldungFRM*>(s.main->modul(anmeldungsFenster));
        QVERIFY(s.fenster);
        QVERIFY(hat(s.name(), "Zora Neu"));
        QVERIFY(hat(s.verein(), "SV Nord"));
        QVERIFY(hat(s.name(), "Alt Eintrag"));

        // The pool editor (its own connection) renames and deletes; the open window follows.
        {
            // A second connection to the pool file changes rows behind the open window; the scope
            // closes it before the window reloads.
            Datenbank editor(Pfade::poolDatei());
            QVERIFY(editor.öffnen({}));
            editor.ausführen(QStringLiteral("UPDATE Pool SET Name = 'Alt Umbenannt' WHERE Name = 'Alt Eintrag'"));
            editor.ausführen(QStringLiteral("DELETE FROM Pool WHERE Name = 'Zora Neu'"));
        }
        Dialoge::setzeNächsteAntwort(0);
        // After H1 is triggered with answer 0 queued, the lists show the renamed entry and no
        // longer show the deleted one.
        s.k<QAction>("H1")->trigger();
        QVERIFY(hat(s.name(), "Alt Umbenannt"));
        QVERIFY(!hat(s.name(), "Alt Eintrag"));
        QVERIFY(!hat(s.name(), "Zora Neu"));
        QCOMPARE(s.name()->currentText(), QString()); // the typed text is left alone
    }

    // After saves, edits that move a registration in the order and deletes, the grid shows
    // what a fresh read of the file shows, in the same order.
    void gitterGleichtFrischemLesen()
    {
        // Worked count: 12 generated archers, plus 3 saved, minus 1 deleted, plus the second
        // "Ärger Anna" gives 15 rows.
        Sitzung s(zweiTage(), 12);
        s.erfasse(QStringLiteral("Aaron Erster"));
        s.erfasse(QStringLiteral("Zacharias Letzter"));
        s.erfasse(QStringLiteral("Ärger Anna"));
        QVERIFY(s.fenster->schütze().finde(QStringLiteral("Name"), QStringLiteral("Aaron Erster")));
        // Renaming "Aaron Erster" to "Yvonne Umbenannt" moves the record from near the top to near
        // the end of the name order.
        s.fenster->AnmeldeGridDblClick();
        s.name()->setEditText(QStringLiteral("Yvonne Umbenannt"));
        s.fenster->SpeichernClick();
        QVERIFY(s.fenster->schütze().finde(QStringLiteral("Name"), QStringLiteral("Schütze 0005")));
        Dialoge::setzeNächsteAntwort(int(QMessageBox::Yes));
        s.fenster->LoeschenClick();
        s.erfasse(QStringLiteral("Ärger Anna")); // a second one: "Ärger Anna¹"
        auto* grid = s.k<QTableView>("AnmeldeGrid");
        QStringList gezeigt, gelesen;
        for (int i = 0; i < grid->model()->rowCount(); ++i)
            gezeigt << grid->model()->index(i, 0).data().toString() + QLatin1Char('|') + grid->model()->index(i, 1).data().toString();
        // A separate cursor on the same database, sorted by ByName, supplies the expected rows, so
        // the grid must match a fresh read in content and order.
        Cursor frisch(*s.main->DBTurnier(), QStringLiteral("Schütze"));
        frisch.setzeIndex(QStringLiteral("ByName"));
        frisch.öffnen();
        for (int i = 0; i < frisch.anzahl(); ++i)
            gelesen << frisch.wertIn(i, QStringLiteral("Name")).toString() + QLatin1Char('|') +
                           frisch.wertIn(i, QStringLiteral("Verein")).toString();
        QCOMPARE(gezeigt, gelesen);
        QCOMPARE(gelesen.size(), 12 + 3);
        QVERIFY(gelesen.contains(QStringLiteral("Yvonne Umbenannt|SV Nord")));
        QVERIFY(gelesen.contains(QStringLiteral("Ärger Anna¹|SV Nord")));
    }
};

VENDREL_TEST_MAIN(TestAnmeldung)
#include "tst_anmeldung.moc"
