// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ergebnisfrm.h"
#include "results/ergebnisgitter.h"
#include "results/installation.h"
#include "results/rechnerfrm.h"
#include "results/schuetzemodell.h"
#include "results/telefoneingabenfrm.h"
#include "results/telefonprotokoll.h"

#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/offenesturnier.h"
#include "desk/anwendung.h"
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "results/festgehalten.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"
#include "web/telefoneingabe.h"
#include "web/telefongruppe.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QToolButton>

#include <memory>

namespace {
constexpr int ModulErgebnisse = 5; // tag of the "Ergebnisse" button

// Records what the club-mode voice would say.
struct Ansagen
{
    QStringList texte;
};
Ansagen g_ansagen;
class Aufnahme : public Sprachausgabe
{
public:
    void sage(const QString& text) override { g_ansagen.texte << text; }
};

// Six archers with the cases the window tells apart (ID: name, group, days, day-1 points).
struct Zeile
{
    int id;
    const char* name;
    QVariant gruppe;
    int anw;
    QVariant punkte1;
};
const Zeile zeilen[] = {
    {1, "Anton", 3, 12, {}}, {2, "Berta", 1, 12, 150}, {3, "Cäsar", 2, 2, {}},
    {4, "Dora", 2, 1, 120},  {5, "Emil", 0, 12, {}},   {6, "Ärger", {}, 12, {}},
};
} // namespace

class TstErgebnis : public QObject
{
    Q_OBJECT

    std::unique_ptr<TMainFRM> m_main;
    TErgebnisFRM* m_f = nullptr;
    int m_nr = 0;

    QString turnier(int dauer)
    {
        Testdaten::Turnier kopf;
        kopf.dauer = dauer;
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("e%1").arg(++m_nr)) + QStringLiteral("/t.tm4");
        Testdaten::turnier(pfad, kopf, 6);
        Datenbank db(pfad);
        if (!db.öffnen({QStringLiteral("Schütze")}))
            qFatal("Turnier nicht geöffnet");
        for (const Zeile& z : zeilen)
            db.ausführen(
                QStringLiteral("UPDATE \"Schütze\" SET \"Name\"=?, \"Gruppe\"=?, \"AnwTage\"=?, \"Punkte1\"=?, \"Punkte2\"=? "
                               "WHERE \"ID\"=?"),
                {QString::fromUtf8(z.name), z.gruppe, dauer == 1 ? 1 : z.anw, z.punkte1, dauer == 1 ? QVariant(99) : QVariant(), z.id});
        return pfad;
    }

    // Opens a fresh tournament and the results window; false (with the reason logged) when
    // that fails.
    [[nodiscard]] bool öffne(int dauer = 2, bool qvx = false)
    {
        m_main = std::make_unique<TMainFRM>();
        installiereErgebnisse(*m_main);
        QString fehler;
        if (!m_main->öffneTurnierDatei(turnier(dauer), &fehler)) {
            qWarning() << "Turnier:" << fehler;
            return false;
        }
        m_main->resize(1200, 800);
        m_main->show();
        m_main->zustand.QVXModus = qvx; // after show: showing reads the program settings
        m_main->station().setzeTimer(true);
        m_main->oeffneModulKnopf(ModulErgebnisse);
        m_f = qobject_cast<TErgebnisFRM*>(m_main->modul(ModulErgebnisse));
        if (!m_f)
            return false;
        QApplication::processEvents();
        return m_f->isVisible();
    }

    // Value in the file, whatever the window shows.
    QVariant wert(int id, const char* feld) const
    {
        Cursor c(*m_main->DBTurnier(), QStringLiteral("Schütze"));
        c.öffnen();
        if (!c.finde(QStringLiteral("ID"), id))
            return QStringLiteral("fehlt");
        return c.wert(QString::fromUtf8(feld));
    }
    // Every day value of every archer, to show that nothing was stored by accident.
    QVariantList allePunkte() const
    {
        Cursor c(*m_main->DBTurnier(), QStringLiteral("Schütze"));
        c.setzeIndex(QStringLiteral("ByID"));
        c.öffnen();
        QVariantList l;
        for (int i = 0; i < c.anzahl(); ++i)
            for (const char* f : {"Punkte1", "Punkte2", "PunkteGes", "Kill", "Körper"})
                l << c.wertIn(i, QString::fromUtf8(f));
        return l;
    }

    int aktuelleId() const { return int(m_f->schütze().zahl(QStringLiteral("ID"))); }
    int gridId() const { return int(m_f->schütze().wertIn(m_f->grid()->currentIndex().row(), QStringLiteral("ID")).toLongLong()); }
    int spalte() const { return m_f->grid()->currentIndex().column(); }
    QStringList namen() const
    {
        QStringList n;
        for (int i = 0; i < m_f->schütze().anzahl(); ++i)
            n << m_f->schütze().wertIn(i, QStringLiteral("Name")).toString();
        return n;
    }
    // Where typed keys go: the open cell editor, else the grid.
    QWidget* ziel() const { return m_f->grid()->editor() ? static_cast<QWidget*>(m_f->grid()->editor()) : m_f->grid(); }
    void tippe(const QString& text)
    {
        for (QChar c : text) {
            if (c == QLatin1Char('\r')) {
                QTest::keyClick(ziel(), Qt::Key_Return);
            } else if (c.unicode() > 127) { // beyond what keyClicks maps
                QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(ziel(), &druck);
            } else
                QTest::keyClicks(ziel(), QString(c));
        }
    }
    void geheZu(int id)
    {
        QVERIFY(m_f->schütze().finde(QStringLiteral("ID"), id));
        QCOMPARE(gridId(), id);
    }
    QStringList statusTexte() const
    {
        QStringList t;
        for (QLabel* l : m_main->statusBar()->findChildren<QLabel*>())
            t << l->text();
        return t;
    }
    QString titel() const { return m_main->findChild<QLabel*>(QStringLiteral("TopPanel"))->text(); }
    QPushButton* knopf(const char* name) const { return m_f->findChild<QPushButton*>(QLatin1String(name)); }

    // The owner announces a phone's store; delivered at once, as the event loop would next.
    void meldeTelefon()
    {
        m_main->offenesTurnier().meldeAenderung(Aenderung::alles(Herkunft::Telefon));
        QCoreApplication::sendPostedEvents(&m_main->offenesTurnier(), QEvent::MetaCall);
    }

    // A group's phone stores a day-1 score of 290 for the archer, and the windows hear of it.
    bool telefonSpeichert(int gruppe, int id)
    {
        Datenbank& db = *m_main->DBTurnier();
        QVector<int> werte(28, 10);
        werte[0] = 20;
        const auto a = Telefoneingabe::einreichen(db, Erfassung::leseKopf(db, false, false), {gruppe, 1, {}}, {id, werte, {}, {}});
        m_main->offenesTurnier().meldeAenderung(Aenderung::fürSchützen(Herkunft::Telefon, {id}));
        QCoreApplication::processEvents(); // announcements go out on the next turn of the loop
        return a.art == Telefoneingabe::Antwort::Art::Gespeichert;
    }
    QStringList fragen() const
    {
        QStringList t;
        for (const auto& g : Dialoge::gezeigt())
            if (g.art == QStringLiteral("frage"))
                t << g.text;
        return t;
    }
    // Every value but those of the archer with ID 1 (the first five of allePunkte()).
    QVariantList ohneAnton() const { return allePunkte().mid(5); }

private Q_SLOTS:
    void initTestCase()
    {
        // Standard buttons in German, as the program shows them (the guide's pictures).
        ladeDeutscheÜbersetzung(*qApp);
        TErgebnisFRM::setzeStimmenFabrik([] { return std::make_unique<Aufnahme>(); });
    }
    void init()
    {
        Dialoge::verwerfeAntworten();
        Dialoge::leereProtokoll();
        g_ansagen = {};
    }
    void cleanup()
    {
        m_f = nullptr;
        m_main.reset();
    }

    void aufbau()
    {
        QVERIFY(öffne());
        QAbstractItemModelTester tester(m_f->modell(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTableView* g = m_f->grid();
        const QStringList titel = {"Name", "Verein", "Klasse", "Bogen", "Gruppe", "Tag 1", "Tag 2", "Gesamt", "Kill"};
        for (int s = 0; s < titel.size(); ++s)
            QCOMPARE(g->model()->headerData(s, Qt::Horizontal).toString(), titel[s]);
        QVERIFY(g->isColumnHidden(8));
        QVERIFY(!g->isColumnHidden(6));
        QVERIFY(g->horizontalHeader()->sectionsClickable());
        QVERIFY(!g->horizontalHeader()->sectionsMovable());
        QCOMPARE(g->model()->index(0, 0).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter, 0);
        for (int s = 2; s <= 7; ++s)
            QCOMPARE(g->model()->index(0, s).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QVERIFY(g->model()->headerData(4, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(g->model()->headerData(4, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
        QCOMPARE(this->titel(), QStringLiteral("Ergebnisse (Alle)"));
        QVERIFY(!m_main->station().timerLäuft());
        QCOMPARE(m_f->Gruppen()->count(), 3);
        QCOMPARE(m_f->Gruppen()->itemText(0), QStringLiteral("Gruppe 1"));
        QCOMPARE(m_f->Gruppen()->itemText(2), QStringLiteral("Gruppe 3"));
        QCOMPARE(m_f->Gruppen()->placeholderText(), QStringLiteral("Alle"));
        QVERIFY(!m_f->Stimme());
        // By group, then name; empty and 0 first.
        QCOMPARE(namen(), (QStringList{"Ärger", "Emil", "Berta", "Cäsar", "Dora", "Anton"}));
        // Inserts are refused by the cursor itself.
        m_f->schütze().anhängen();
        QCOMPARE(m_f->schütze().zustand(), CursorZustand::Lesen);
        m_f->schütze().speichern();
        QCOMPARE(m_f->schütze().anzahl(), 6);
        // Only the day points are editable, only on the archer's days.
        auto editierbar = [g](int zeile, int s) { return bool(g->model()->flags(g->model()->index(zeile, s)) & Qt::ItemIsEditable); };
        QVERIFY(!editierbar(2, 0) && !editierbar(2, 4) && !editierbar(2, 7));
        QVERIFY(editierbar(2, 5) && editierbar(2, 6));  // Berta, both days
        QVERIFY(!editierbar(3, 5) && editierbar(3, 6)); // Cäsar, day 2
        QVERIFY(editierbar(4, 5) && !editierbar(4, 6)); // Dora, day 1
        QVERIFY(!g->model()->setData(g->model()->index(2, 0), QStringLiteral("X")));
        geheZu(2);
        Testumgebung::bildschirmfoto(m_main.get(), QStringLiteral("ergebnisse"));
    }

    void scannerWaehlt_data()
    {
        QTest::addColumn<int>("titelKlick");  // -1 none
        QTest::addColumn<QString>("ansicht"); // button or group item
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("erwartet");
        QTest::addColumn<int>("arbeitstag");
        QTest::newRow("Tag 2 nur") << 0 << "" << 3 << 6 << 1;
        QTest::newRow("beide Tage ohne Tag 1") << 1 << "" << 1 << 5 << 1;
        // Points on day 1 do not send the desk to day 2: the working day decides.
        QTest::newRow("beide Tage mit Tag 1") << 2 << "" << 2 << 5 << 1;
        QTest::newRow("beide Tage, Arbeitstag 2") << 2 << "" << 2 << 6 << 2;
        QTest::newRow("Tag 1 nur, Arbeitstag 2") << -1 << "Button2" << 4 << 5 << 2;
        QTest::newRow("ausserhalb der Gruppe") << 0 << "Gruppe 2" << 1 << 5 << 1;
        QTest::newRow("ausserhalb der Ansicht") << -1 << "Button2" << 6 << 5 << 1;
    }
    void scannerWaehlt()
    {
        QFETCH(int, titelKlick);
        QFETCH(QString, ansicht);
        QFETCH(int, id);
        QFETCH(int, erwartet);
        QFETCH(int, arbeitstag);
        QVERIFY(öffne());
        m_main->setzeArbeitstag(arbeitstag);
        QAbstractItemModelTester tester(m_f->modell(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        if (titelKlick >= 0)
            m_f->DBGrid1TitleClick(titelKlick);
        if (ansicht.startsWith(QLatin1String("Button")))
            knopf(qPrintable(ansicht))->click();
        else if (!ansicht.isEmpty())
            m_f->GruppenChange(m_f->Gruppen()->findText(ansicht));
        const QString index = m_f->schütze().index();
        const QVariantList vorher = allePunkte();
        tippe(QStringLiteral("$%1\r").arg(id));
        QCOMPARE(aktuelleId(), id);
        QCOMPARE(gridId(), id);
        QCOMPARE(spalte(), erwartet);
        QCOMPARE(m_f->schütze().index(), index);
        QVERIFY(!m_f->Kennungseingabe());
        QVERIFY(m_f->KennungsPuffer().isEmpty());
        QVERIFY(Dialoge::gezeigt().isEmpty());
        QVERIFY(m_f->grid()->isEnabled());
        QCOMPARE(allePunkte(), vorher);
        // The day cell is ready for the points.
        QTRY_VERIFY(m_f->grid()->editor());
        QCOMPARE(m_f->grid()->currentIndex().column(), erwartet);
    }

    // After a scan the points are typed on the keyboard, wherever the window put the focus.
    void punkteNachScanInDieZelle()
    {
        QVERIFY(öffne());
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        tippe(QStringLiteral("$3\r")); // day 2 only
        QTRY_VERIFY(m_f->grid()->editor());
        QWidget* fokus = QApplication::focusWidget();
        QVERIFY(fokus);
        QTest::keyClicks(fokus, QStringLiteral("250"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(wert(3, "Punkte2").toInt(), 250);
    }

    void unbekannteKennung()
    {
        QVERIFY(öffne());
        m_f->DBGrid1TitleClick(0);
        geheZu(4);
        const QStringList reihenfolge = namen();
        tippe(QStringLiteral("$999\r"));
        QCOMPARE(Dialoge::gezeigt().size(), 1);
        QCOMPARE(Dialoge::gezeigt().first().titel, QStringLiteral("Warnung"));
        QCOMPARE(Dialoge::gezeigt().first().text, QStringLiteral("Schütze nicht gefunden!"));
        QCOMPARE(aktuelleId(), 4);
        QCOMPARE(gridId(), 4);
        QCOMPARE(m_f->schütze().index(), QStringLiteral("ByName"));
        QCOMPARE(namen(), reihenfolge);
        QVERIFY(m_f->grid()->isEnabled());
    }

    void minusInDerZelleStartetKennung()
    {
        QVERIFY(öffne());
        geheZu(1);
        QTRY_VERIFY(m_f->grid()->editor());
        QTest::keyClicks(m_f->grid()->editor(), QStringLiteral("-"));
        QVERIFY(m_f->Kennungseingabe());
        QCOMPARE(m_f->grid()->editor()->text(), QString()); // the "-" never reaches the cell
        QTest::keyClicks(ziel(), QStringLiteral("2"));
        QTest::keyClick(ziel(), Qt::Key_Return);
        QCOMPARE(aktuelleId(), 2);
        QVERIFY(wert(1, "Punkte1").isNull());
        QVERIFY(wert(2, "Punkte2").isNull());
        // "/" and "#" work the same way.
        tippe(QStringLiteral("/1#"));
        QCOMPARE(aktuelleId(), 1);
    }

    void schlechteEingaben()
    {
        QVERIFY(öffne());
        geheZu(5);
        const QVariantList vorher = allePunkte();
        tippe(QStringLiteral("$12345678901234567890\r")); // beyond 32 bits: ends silently
        QCOMPARE(aktuelleId(), 5);
        QVERIFY(Dialoge::gezeigt().isEmpty());
        tippe(QStringLiteral("$\r")); // no digits
        QCOMPARE(aktuelleId(), 5);
        QVERIFY(Dialoge::gezeigt().isEmpty());
        tippe(QStringLiteral("$$$4\r"));
        QCOMPARE(aktuelleId(), 4);
        tippe(QStringLiteral("$1")); // no Enter: the next scan starts afresh
        QVERIFY(m_f->Kennungseingabe());
        tippe(QStringLiteral("$3\r"));
        QCOMPARE(aktuelleId(), 3);
        tippe(QStringLiteral("$2x\r")); // letters inside an entry are dropped
        QCOMPARE(aktuelleId(), 2);
        QCOMPARE(allePunkte(), vorher);
        QVERIFY(Dialoge::gezeigt().isEmpty());
    }

    void buchstabensuche()
    {
        QVERIFY(öffne());
        const QVariantList vorher = allePunkte();
        tippe(QStringLiteral("d"));
        QCOMPARE(aktuelleId(), 4);
        tippe(QStringLiteral("ä")); // "Ärger" under its own letter
        QCOMPARE(aktuelleId(), 6);
        m_f->DBGrid1TitleClick(0);
        QCOMPARE(namen(), (QStringList{"Anton", "Ärger", "Berta", "Cäsar", "Dora", "Emil"}));
        tippe(QStringLiteral("c"));
        QCOMPARE(aktuelleId(), 3);
        tippe(QStringLiteral("z")); // nothing after: stays
        QCOMPARE(allePunkte(), vorher);
    }

    void punkteUndWertung()
    {
        QVERIFY(öffne());
        QAbstractItemModelTester tester(m_f->modell(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        geheZu(1);
        QCOMPARE(spalte(), 5); // both days: the working day's column, kept when moving
        m_f->grid()->setCurrentIndex(m_f->modell()->index(m_f->grid()->currentIndex().row(), 5));
        QCOMPARE(spalte(), 5);
        // The calculator adds kill and body hits to the day's points.
        Dialoge::setzeNächsteAntwort(QVariant::fromValue(Rechnerwerte{150, 5, 7}));
        QTRY_VERIFY(m_f->grid()->editor());
        m_f->grid()->editor()->knopf()->click();
        QCOMPARE(wert(1, "Punkte1").toInt(), 150);
        QCOMPARE(wert(1, "Kill").toInt(), 5);
        QCOMPARE(wert(1, "Körper").toInt(), 7);
        QCOMPARE(wert(1, "Wertung").toDouble(), 150.0507);
        // Day 2 typed into the cell, Enter posts and moves on.
        m_f->grid()->setCurrentIndex(m_f->modell()->index(m_f->grid()->currentIndex().row(), 6));
        QCOMPARE(spalte(), 6);
        QTRY_VERIFY(m_f->grid()->editor());
        tippe(QStringLiteral("162\r"));
        QCOMPARE(wert(1, "Punkte2").toInt(), 162);
        QCOMPARE(wert(1, "PunkteGes").toInt(), 312);
        QCOMPARE(wert(1, "Wertung").toDouble(), 312.0507);
        QCOMPARE(aktuelleId(), 1); // the last row: Enter has nowhere to go
        QCOMPARE(spalte(), 5);     // and prepares the working day's column

        // Zero on both days: total empty, rating 0.
        geheZu(5);
        m_f->grid()->setCurrentIndex(m_f->modell()->index(m_f->grid()->currentIndex().row(), 5));
        tippe(QStringLiteral("0\r"));
        QCOMPARE(wert(5, "Punkte1").toString(), QStringLiteral("0"));
        geheZu(5);
        m_f->grid()->setCurrentIndex(m_f->modell()->index(m_f->grid()->currentIndex().row(), 6));
        tippe(QStringLiteral("0\r"));
        QCOMPARE(wert(5, "Punkte1").toString(), QStringLiteral("0"));
        QCOMPARE(wert(5, "Punkte2").toString(), QStringLiteral("0"));
        QVERIFY(wert(5, "PunkteGes").isNull());
        QCOMPARE(wert(5, "Wertung").toDouble(), 0.0);
    }

    void enterNaechsteZeile()
    {
        QVERIFY(öffne());
        // Order: Ärger, Emil, Berta, Cäsar, Dora, Anton.
        geheZu(5); // Emil, both days, no points
        tippe(QStringLiteral("\r"));
        QCOMPARE(aktuelleId(), 2); // Berta has day-1 points, the working day is day 1
        QCOMPARE(spalte(), 5);
        tippe(QStringLiteral("\r"));
        QCOMPARE(aktuelleId(), 3); // day 2 only
        QCOMPARE(spalte(), 6);
        tippe(QStringLiteral("\r"));
        QCOMPARE(aktuelleId(), 4); // day 1 only
        QCOMPARE(spalte(), 5);
        tippe(QStringLiteral("\r"));
        QCOMPARE(aktuelleId(), 1); // both days, none yet
        QCOMPARE(spalte(), 5);
        QCOMPARE(wert(4, "Punkte1").toInt(), 120); // nothing changed on the way
    }

    void spaltenwahl()
    {
        QVERIFY(öffne());
        geheZu(1);
        QTableView* g = m_f->grid();
        const int zeile = g->currentIndex().row();
        g->setCurrentIndex(g->model()->index(zeile, 0)); // left of the days: day 1
        QCOMPARE(spalte(), 5);
        g->setCurrentIndex(g->model()->index(zeile, 7)); // right of the days: day 2
        QCOMPARE(spalte(), 6);
        // A click into another row's name lands on that row's day.
        g->setCurrentIndex(g->model()->index(m_f->schütze().anzahl() - 1, 1));
        QCOMPARE(aktuelleId(), 1);
        geheZu(3);
        QCOMPARE(spalte(), 6);
        g->setCurrentIndex(g->model()->index(g->currentIndex().row(), 2));
        QCOMPARE(spalte(), 6); // a day-2 archer is always put back on day 2
        QVERIFY(g->model()->flags(g->currentIndex()) & Qt::ItemIsEditable);
    }

    void ansichten()
    {
        QVERIFY(öffne());
        QAbstractItemModelTester tester(m_f->modell(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        knopf("Button2")->click();
        QCOMPARE(titel(), QStringLiteral("Ergebnisse (Alle in Gruppen eingeteilte Schützen)"));
        QCOMPARE(namen(), (QStringList{"Berta", "Cäsar", "Dora", "Anton"}));
        m_f->Gruppen()->setCurrentIndex(1);
        m_f->GruppenChange(1);
        QCOMPARE(titel(), QStringLiteral("Ergebnisse (Gruppe 2)"));
        QCOMPARE(namen(), (QStringList{"Cäsar", "Dora"}));
        knopf("Button3")->click();
        QCOMPARE(titel(), QStringLiteral("Ergebnisse (Nur Schützen ohne Punkte)"));
        // Empty counts as no points; Berta has day 1 only, so she still shows.
        QCOMPARE(namen().size(), 6);
        geheZu(2);
        m_f->grid()->setCurrentIndex(m_f->modell()->index(m_f->grid()->currentIndex().row(), 6));
        tippe(QStringLiteral("140\r"));
        knopf("Button3")->click();
        QVERIFY(!namen().contains(QStringLiteral("Berta")));
        QCOMPARE(namen().size(), 5);
        knopf("Button1")->click();
        QCOMPARE(titel(), QStringLiteral("Ergebnisse (Alle)"));
        QCOMPARE(namen().size(), 6);
        QCOMPARE(m_f->schütze().index(), QStringLiteral("ByGruppe"));
        QCOMPARE(m_f->Gruppen()->currentIndex(), -1);
        QVERIFY(m_f->grid()->isVisible());
    }

    void ansichtWechseltSchuetzen()
    {
        QVERIFY(öffne());
        geheZu(1); // Anton, the last row, both days, working day 1 selected
        QCOMPARE(spalte(), 5);
        // Anton is not in group 2: the cursor lands on another archer, whose days decide.
        m_f->GruppenChange(m_f->Gruppen()->findText(QStringLiteral("Gruppe 2")));
        QCOMPARE(namen(), (QStringList{"Cäsar", "Dora"}));
        QCOMPARE(gridId(), aktuelleId());
        QCOMPARE(spalte(), aktuelleId() == 4 ? 5 : 6);
        QVERIFY(m_f->modell()->flags(m_f->grid()->currentIndex()) & Qt::ItemIsEditable);
    }

    void titelKlick()
    {
        QVERIFY(öffne());
        QAbstractItemModelTester tester(m_f->modell(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto* m = m_f->modell();
        m_f->grid()->horizontalHeader()->sectionClicked(1);
        QCOMPARE(m_f->schütze().index(), QStringLiteral("ByVerein"));
        QVERIFY(m->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QVERIFY(!m->headerData(4, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
        QVERIFY(m->headerData(4, Qt::Horizontal, Qt::FontRole).value<QFont>().italic());
        QCOMPARE(m->headerData(4, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
        QVERIFY(spalte() == 5 || spalte() == 6);
        m_f->grid()->horizontalHeader()->sectionClicked(7); // no sort on points
        QCOMPARE(m_f->schütze().index(), QStringLiteral("ByVerein"));
        m_f->grid()->horizontalHeader()->sectionClicked(2);
        QCOMPARE(m_f->schütze().index(), QStringLiteral("ByKlasse"));
    }

    void rechnerAbbruchLaesstZeile()
    {
        QVERIFY(öffne());
        geheZu(4);
        const QVariantList vorher = allePunkte();
        // The real calculator, left through its close box after a few presses.
        Dialoge::setzeNächsteAntwort(QVariant::fromValue(RechnerBedienung([](TRechnerFRM& r) {
            r.punktKnopf(20)->click();
            r.punktKnopf(16)->click();
            r.close();
        })));
        m_f->PunkterechnerClick();
        QCOMPARE(TRechnerFRM::letzteWerte(), Rechnerwerte{});
        QCOMPARE(allePunkte(), vorher);
        // And through "Fertig": the values replace the stored ones.
        Dialoge::setzeNächsteAntwort(QVariant::fromValue(RechnerBedienung([](TRechnerFRM& r) {
            for (int v : {20, 16, 14})
                r.punktKnopf(v)->click();
            r.findChild<QPushButton*>(QStringLiteral("Fertig"))->click();
        })));
        m_f->PunkterechnerClick();
        QCOMPARE(wert(4, "Punkte1").toInt(), 50);
        QCOMPARE(wert(4, "Kill").toInt(), 1);
        QCOMPARE(wert(4, "Körper").toInt(), 1);
        QCOMPARE(wert(4, "Wertung").toDouble(), 50.0101);
    }

    void eintagesTurnier()
    {
        QVERIFY(öffne(1));
        QVERIFY(m_f->grid()->isColumnHidden(6));
        for (int id = 1; id <= 6; ++id)
            QVERIFY2(wert(id, "Punkte2").isNull(), qPrintable(QString::number(id)));
        QCOMPARE(wert(4, "PunkteGes").toInt(), 120);
        QCOMPARE(wert(4, "Wertung").toDouble(), 120.0);
        QVERIFY(wert(1, "PunkteGes").isNull());
        tippe(QStringLiteral("$2\r"));
        QCOMPARE(aktuelleId(), 2);
        QCOMPARE(spalte(), 5);
        m_f->grid()->setCurrentIndex(m_f->modell()->index(m_f->grid()->currentIndex().row(), 7));
        QCOMPARE(spalte(), 5); // one day: always back on day 1
        m_f->grid()->setCurrentIndex(m_f->modell()->index(m_f->grid()->currentIndex().row(), 6));
        QCOMPARE(spalte(), 5);
        Testumgebung::bildschirmfoto(m_main.get(), QStringLiteral("ergebnisse_eintag"));
    }

    void spaltenbreiten()
    {
        QVERIFY(öffne());
        m_f->grid()->setColumnWidth(0, 123);
        m_f->grid()->setColumnWidth(5, 61);
        m_main->SchließeAlleModulfenster();
        QCOMPARE(titel(), QString());
        QCOMPARE(m_main->ini().leseZahl(QStringLiteral("Ergebnis"), QStringLiteral("Name")), 123);
        QCOMPARE(m_main->ini().leseZahl(QStringLiteral("Ergebnis"), QStringLiteral("Tag1")), 61);
        QCOMPARE(m_main->ini().leseZahl(QStringLiteral("Ergebnis"), QStringLiteral("Kill")), 50);
        m_main->oeffneModulKnopf(ModulErgebnisse);
        m_f = qobject_cast<TErgebnisFRM*>(m_main->modul(ModulErgebnisse));
        QVERIFY(m_f);
        QTRY_VERIFY(m_f->isVisible());
        QCOMPARE(m_f->grid()->columnWidth(0), 123);
        QCOMPARE(m_f->grid()->columnWidth(5), 61);
    }

    // Widths and hidden columns set together are laid out at once, before anything is
    // painted: the scroll range fits the new widths without a turn of the event loop.
    void spaltenSofortAngeordnet()
    {
        QVERIFY(öffne());
        Ergebnisgitter* g = m_f->grid();
        const int sichtbar = g->viewport()->width();
        g->setzeSpalten(QVector<int>(Ergebnis::AnzahlSpalten, sichtbar), {Ergebnis::SpKill});
        QVERIFY(g->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(g->columnWidth(0), sichtbar);
        QVERIFY(g->isColumnHidden(Ergebnis::SpKill));
        g->setzeSpalten(QVector<int>(Ergebnis::AnzahlSpalten, 20), {Ergebnis::SpKill, Ergebnis::SpTag2});
        QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
        QVERIFY(g->isColumnHidden(Ergebnis::SpTag2));
        QVERIFY(!g->isColumnHidden(Ergebnis::SpTag1));
    }

    void ansageImVereinsmodus()
    {
        QVERIFY(öffne(2, true));
        QVERIFY(m_f->Stimme());
        tippe(QStringLiteral("$4\r")); // day 1 with 120 points
        QCOMPARE(g_ansagen.texte, QStringList{QStringLiteral("120")});
        QVERIFY(!m_f->AnsageOffen());
        QVERIFY(statusTexte().contains(QStringLiteral("Dora: 120 Punkte")));
        m_main->setzeArbeitstag(2);
        tippe(QStringLiteral("$2\r")); // day 2 selected, still empty: nothing said
        QCOMPARE(g_ansagen.texte.size(), 1);
        tippe(QStringLiteral("$999\r")); // unknown: nothing said
        QCOMPARE(g_ansagen.texte.size(), 1);
        tippe(QStringLiteral("$4\r"));
        QCOMPARE(g_ansagen.texte.size(), 2);
        // Outside club mode there is no voice at all.
        cleanup();
        QVERIFY(öffne(2, false));
        QVERIFY(!m_f->Stimme());
        tippe(QStringLiteral("$4\r"));
        QCOMPARE(g_ansagen.texte.size(), 2);
    }

    void leereAnsichtVerstecktGrid()
    {
        QVERIFY(öffne());
        m_main->DBTurnier()->ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\"=0"));
        knopf("Button2")->click();
        QCOMPARE(m_f->schütze().anzahl(), 0);
        QVERIFY(m_f->grid()->isHidden());
        knopf("Button3")->click(); // hidden grid: only the caption changes
        QCOMPARE(titel(), QStringLiteral("Ergebnisse (Nur Schützen ohne Punkte)"));
        QCOMPARE(m_f->schütze().anzahl(), 0);
        for (QChar c : QStringLiteral("$4\r"))
            m_f->DBGrid1KeyPress(c, c == QLatin1Char('\r'));
        QCOMPARE(aktuelleId(), 4); // found among all archers
        QVERIFY(!m_f->grid()->isHidden());
        QCOMPARE(titel(), QStringLiteral("Ergebnisse (Alle)"));
        m_f->PunkterechnerClick();
        knopf("Button1")->click();
        QVERIFY(!m_f->grid()->isHidden());
        QCOMPARE(m_f->schütze().anzahl(), 6);
    }

    void ohneSprachmaschineStill()
    {
        QtSprachausgabe s(QStringLiteral("gibt-es-nicht"));
        QVERIFY(!s.bereit());
        s.sage(QStringLiteral("150"));
    }

    // The calculator is open for Anton on "Nur Schützen ohne Punkte" when the group's phone
    // stores him, so he leaves the view: "Fertig" still goes to Anton, after asking, and to
    // nobody else.
    void rechnerBleibtBeimSchuetzen_data()
    {
        QTest::addColumn<bool>("ersetzen");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }
    void rechnerBleibtBeimSchuetzen()
    {
        QFETCH(bool, ersetzen);
        QVERIFY(öffne(1));
        knopf("Button3")->click();
        geheZu(1);
        QCOMPARE(spalte(), int(Ergebnis::SpTag1));
        const QVariantList andere = ohneAnton();
        bool gespeichert = false;
        Dialoge::setzeNächsteAntwort(QVariant::fromValue(RechnerBedienung([&](TRechnerFRM& r) {
            gespeichert = telefonSpeichert(3, 1);
            for (int i = 0; i < 3; ++i)
                r.punktKnopf(20)->click();
            r.findChild<QPushButton*>(QStringLiteral("Fertig"))->click();
        })));
        Dialoge::setzeNächsteAntwort(ersetzen ? QMessageBox::Yes : QMessageBox::No);
        m_f->PunkterechnerClick();
        QVERIFY(gespeichert);
        QCOMPARE(ohneAnton(), andere);
        QCOMPARE(Dialoge::offeneAntworten(), 0);
        QCOMPARE(fragen(), QStringList{"Punkte Tag 1 von Anton wurden inzwischen vom Telefon gespeichert: 290. Durch 60 ersetzen?"});
        QCOMPARE(wert(1, "Punkte1").toInt(), ersetzen ? 60 : 290);
        if (ersetzen) {
            QCOMPARE(wert(1, "Kill").toInt(), 3);
            QCOMPARE(wert(1, "PunkteGes").toInt(), 60);
        }
        QVERIFY(!namen().contains(QStringLiteral("Anton")));
        if (ersetzen) {
            QMessageBox box(QMessageBox::Question, Festhalten::frageTitel(), fragen().constFirst(), QMessageBox::Yes | QMessageBox::No,
                            m_main.get());
            box.show();
            Testumgebung::bildschirmfotoMitDialog(*m_main, &box, QStringLiteral("ergebnisse_inzwischen_gespeichert"));
        }
    }

    // A cell holding typed points stays open and on its archer while a phone stores; Enter
    // asks when that archer was stored meanwhile ("Nein" keeps the phone's value) and stores
    // without asking when someone else was.
    void getippteZelleBleibtBeimSchuetzen_data()
    {
        QTest::addColumn<int>("telefonFuer");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QVariant>("erwartet");
        QTest::newRow("anderer Schütze") << 3 << int(QMessageBox::NoButton) << QVariant(60);
        QTest::newRow("derselbe, Ja") << 1 << int(QMessageBox::Yes) << QVariant(60);
        QTest::newRow("derselbe, Nein") << 1 << int(QMessageBox::No) << QVariant(290);
    }
    void getippteZelleBleibtBeimSchuetzen()
    {
        QFETCH(int, telefonFuer);
        QFETCH(int, antwort);
        QFETCH(QVariant, erwartet);
        QVERIFY(öffne(1));
        knopf("Button3")->click();
        geheZu(1);
        tippe(QStringLiteral("60"));
        QVERIFY(telefonSpeichert(telefonFuer == 1 ? 3 : 2, telefonFuer));
        QApplication::processEvents();
        QVERIFY(m_f->grid()->editor());
        QCOMPARE(m_f->grid()->editor()->text(), QStringLiteral("60"));
        QCOMPARE(gridId(), 1);
        if (antwort != QMessageBox::NoButton)
            Dialoge::setzeNächsteAntwort(QMessageBox::StandardButton(antwort));
        tippe(QStringLiteral("\r"));
        QCOMPARE(Dialoge::offeneAntworten(), 0);
        QCOMPARE(fragen().size(), antwort != QMessageBox::NoButton ? 1 : 0);
        QCOMPARE(wert(1, "Punkte1").toInt(), erwartet.toInt());
        QCOMPARE(wert(3, "Punkte1").toInt(), telefonFuer == 3 ? 290 : 0);
        QVERIFY(wert(5, "Punkte1").isNull());
    }

    // After a change from elsewhere the current archer stays current while he is still shown,
    // though the row above him goes.
    void aenderungVonAussenBehaeltZeile()
    {
        QVERIFY(öffne(1));
        knopf("Button3")->click();
        const Cursor& s = m_f->schütze();
        QVERIFY(s.anzahl() >= 3);
        const qint64 oben = s.wertIn(0, QStringLiteral("ID")).toLongLong();
        const int letzter = int(s.wertIn(s.anzahl() - 1, QStringLiteral("ID")).toLongLong());
        geheZu(letzter);
        const int zeile = m_f->grid()->currentIndex().row();
        Datenbank andere(m_main->DBTurnier()->pfad());
        QVERIFY(andere.öffnen({QStringLiteral("Schütze")}));
        andere.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 250 WHERE \"ID\" = ?"), {oben});
        m_main->offenesTurnier().meldeAenderung(Aenderung::fürSchützen(Herkunft::Telefon, {oben}));
        QTRY_COMPARE(m_f->grid()->currentIndex().row(), zeile - 1);
        QCOMPARE(aktuelleId(), letzter);
        QCOMPARE(gridId(), letzter);
        QCOMPARE(spalte(), int(Ergebnis::SpTag1));
    }

    // The window starts from the archers the main window holds in memory: what another
    // connection wrote since (points, a name that moves a row, a new archer) shows as the
    // file holds it, in group and name order, on the first archer.
    void oeffnetMitDemStandDerDatei()
    {
        QVERIFY(öffne());
        m_main->SchließeAlleModulfenster();
        QVERIFY(m_main->Schütze()->istOffen());
        Datenbank andere(m_main->DBTurnier()->pfad());
        QVERIFY(andere.öffnen({QStringLiteral("Schütze")}));
        andere.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 77 WHERE \"ID\" = 4"));
        andere.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Name\" = 'Adam' WHERE \"ID\" = 1"));
        andere.ausführen(QStringLiteral("INSERT INTO \"Schütze\" (\"ID\", \"Name\", \"Gruppe\", \"AnwTage\") VALUES (7, 'Zora', 1, 12)"));
        m_main->oeffneModulKnopf(ModulErgebnisse);
        m_f = qobject_cast<TErgebnisFRM*>(m_main->modul(ModulErgebnisse));
        QVERIFY(m_f);
        QTRY_VERIFY(m_f->isVisible());
        QCOMPARE(namen(), (QStringList{"Ärger", "Emil", "Berta", "Zora", "Cäsar", "Dora", "Adam"}));
        QCOMPARE(m_f->modell()->rowCount(), 7);
        QCOMPARE(m_f->modell()->index(5, Ergebnis::SpTag1).data().toInt(), 77);
        QCOMPARE(m_f->grid()->currentIndex().row(), 0);
        QCOMPARE(m_f->schütze().nummer(), 1);
    }

    // A score sent from a phone shows in the open grid at once, and in the list of phone
    // entries with its group, day and values.
    void eingabeVomTelefon()
    {
        QVERIFY(öffne());
        Datenbank& db = *m_main->DBTurnier();
        const Erfassung::Kopf k = Erfassung::leseKopf(db, false, false);
        QVector<int> werte(28, 10);
        werte[0] = 20;
        const auto a = Telefoneingabe::einreichen(db, k, {3, 1, {}}, {1, werte, QStringLiteral("127.0.0.1"), {}});
        QCOMPARE(int(a.art), int(Telefoneingabe::Antwort::Art::Gespeichert));
        m_main->offenesTurnier().meldeAenderung(Aenderung::fürSchützen(Herkunft::Telefon, {1}));
        int zeile = -1;
        for (int r = 0; r < m_f->modell()->rowCount(); ++r)
            if (m_f->modell()->index(r, Ergebnis::SpName).data().toString() == QStringLiteral("Anton"))
                zeile = r;
        QVERIFY(zeile >= 0);
        QTRY_COMPARE(m_f->modell()->index(zeile, Ergebnis::SpTag1).data().toString(), QStringLiteral("290"));

        m_f->findChild<QPushButton*>(QStringLiteral("TelefonEingaben"))->click();
        auto* liste = m_f->findChild<TTelefonEingabenFRM*>();
        QVERIFY(liste && liste->isVisible());
        QTableWidget* l = liste->Liste();
        using S = TTelefonEingabenFRM;
        QCOMPARE(l->rowCount(), 1);
        QCOMPARE(l->item(0, S::SpArt)->text(), QStringLiteral("angenommen"));
        QCOMPARE(l->item(0, S::SpGruppe)->text(), QStringLiteral("3"));
        QCOMPARE(l->item(0, S::SpName)->text(), QStringLiteral("Anton"));
        QCOMPARE(l->item(0, S::SpGesendet)->text(), QStringLiteral("290"));
        QCOMPARE(l->item(0, S::SpGespeichert)->text(), QStringLiteral("290"));
        QVERIFY(!liste->Übernehmen()->isEnabled());

        // Accepted, refused and conflicting submissions follow while the list is open: the
        // phone path logs what it refuses and announces it after its commit.
        const auto weise = [&](qint64 id, const char* name, int gruppe, const QVector<int>& w, qint64 gespeichert, const QString& grund) {
            Telefonprotokoll::Abweisung a;
            a.zeit = QDateTime::currentDateTime().addSecs(1);
            a.gruppe = gruppe;
            a.tag = 1;
            a.schützeId = id;
            a.name = QString::fromUtf8(name);
            a.werte = w;
            a.gespeichert = gespeichert;
            a.grund = grund;
            a.adresse = QStringLiteral("127.0.0.2");
            Telefonprotokoll::protokolliereAbgewiesen(db, a);
        };
        {
            OffenesTurnier::Schreiben telefon(m_main->offenesTurnier(), Herkunft::Telefon);
            weise(4, "Dora", 2, werte, 120, Telefoneingabe::bereitsErfasst(120));
            weise(5, "Emil", 3, werte, 0, QStringLiteral("Dieser Schütze gehört nicht zu dieser Gruppe."));
            QVector<int> zweitesTelefon = werte;
            zweitesTelefon[27] = 8;
            weise(1, "Anton", 3, zweitesTelefon, 290, Telefoneingabe::bereitsErfasst(290));
            telefon.bestätigen();
        }
        QTRY_COMPARE(l->rowCount(), 4);
        QStringList arten;
        for (int r = 0; r < l->rowCount(); ++r)
            arten << l->item(r, S::SpArt)->text();
        QCOMPARE(arten, (QStringList{"Konflikt", "abgewiesen", "Konflikt", "angenommen"}));
        QCOMPARE(l->item(0, S::SpGesendet)->text(), QStringLiteral("288"));
        QCOMPARE(l->item(0, S::SpGespeichert)->text(), QStringLiteral("290"));
        QVERIFY(l->item(0, S::SpGrund)->text().startsWith(QStringLiteral("Bereits erfasst: 290")));
        QCOMPARE(l->item(0, S::SpAdresse)->text(), QStringLiteral("127.0.0.2"));

        // The detail shows all 28 values of both phones, the differing one marked.
        l->selectRow(0);
        const QString detail = liste->Detail()->toPlainText();
        QVERIFY2(!detail.contains(QChar(0x2026)), qPrintable(detail));
        QVERIFY(detail.contains(QStringLiteral("Gesendet")) && detail.contains(QStringLiteral("Gespeichert")));
        // Every cell a line: 26 tens sent beside 27 stored, the 8 sent at the last target.
        const QStringList zellen = detail.split(QRegularExpression(QStringLiteral("\\s*\\n\\s*")));
        QCOMPARE(zellen.count(QStringLiteral("10")), 26 + 27 + 1); // and target 10 in the heading
        QCOMPARE(zellen.count(QStringLiteral("8")), 1 + 1);
        QCOMPARE(zellen.count(QStringLiteral("28")), 1); // the last target's number
        m_main->resize(1366, 768);
        Testumgebung::bildschirmfotoMitDialog(*m_main, liste, QStringLiteral("eingaben_vom_telefon_konflikt"));

        // "Telefonwert übernehmen" asks; No keeps the stored 290, Yes stores 288 and logs it.
        QVERIFY(liste->Übernehmen()->isEnabled());
        Dialoge::setzeNächsteAntwort(QMessageBox::No);
        liste->Übernehmen()->click();
        QCOMPARE(Dialoge::gezeigt().last().text, QStringLiteral("Punkte Tag 1 von Anton: 290 durch 288 ersetzen?"));
        QCOMPARE(wert(1, "Punkte1").toInt(), 290);
        // Corrected at the desk meanwhile: the question names the value stored now.
        db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte1\" = 289 WHERE \"ID\" = 1"));
        Dialoge::setzeNächsteAntwort(QMessageBox::No);
        liste->Übernehmen()->click();
        QCOMPARE(Dialoge::gezeigt().last().text, QStringLiteral("Punkte Tag 1 von Anton: 289 durch 288 ersetzen?"));
        Dialoge::setzeNächsteAntwort(QMessageBox::Yes);
        liste->Übernehmen()->click();
        QCOMPARE(wert(1, "Punkte1").toInt(), 288);
        QTRY_COMPARE(m_f->modell()->index(zeile, Ergebnis::SpTag1).data().toString(), QStringLiteral("288"));
        QCOMPARE(l->item(0, S::SpArt)->text(), QStringLiteral("übernommen"));
        QVERIFY(l->item(0, S::SpGrund)->text().contains(QStringLiteral("übernommen")));
        QVERIFY(!liste->Übernehmen()->isEnabled());

        // A group's send counter-signed by Ärger, who did not finish; Emil is stored. The
        // accepted entry names the counter-signer, the second page lists the send.
        QTableWidget* z = liste->Gegenzeichnungen();
        QCOMPARE(z->rowCount(), 0);
        db.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Gruppe\" = 4 WHERE \"ID\" IN (5, 6)"));
        Telefongruppe::Eingabe gruppe;
        gruppe.schützen = {{5, werte, false}, {6, {}, true}};
        gruppe.gegenzeichner = 6;
        gruppe.einreichung = QStringLiteral("gruppe-vier-tag-eins");
        gruppe.adresse = QStringLiteral("127.0.0.4");
        QCOMPARE(Telefongruppe::einreichen(db, k, {4, 1, {}}, gruppe).art, Telefongruppe::Antwort::Art::Gespeichert);
        m_main->offenesTurnier().meldeAenderung(Aenderung::fürSchützen(Herkunft::Telefon, {5}));
        QTRY_COMPARE(z->rowCount(), 1);
        QCOMPARE(l->rowCount(), 5);
        const auto angenommen = [l](const QString& name) {
            for (int r = 0; r < l->rowCount(); ++r)
                if (l->item(r, S::SpName)->text() == name && l->item(r, S::SpArt)->text() == QStringLiteral("angenommen"))
                    return r;
            return -1;
        };
        QVERIFY(angenommen(QStringLiteral("Emil")) >= 0);
        l->selectRow(angenommen(QStringLiteral("Emil")));
        QVERIFY2(liste->Detail()->toPlainText().contains(QStringLiteral("Gegenzeichnung durch Ärger")),
                 qPrintable(liste->Detail()->toPlainText()));
        l->selectRow(angenommen(QStringLiteral("Anton"))); // a single archer's send: nobody counter-signed
        QVERIFY(!liste->Detail()->toPlainText().contains(QStringLiteral("Gegenzeichnung")));

        // The second page by keyboard, its list named for screen readers.
        QCOMPARE(liste->Seiten()->currentIndex(), 0);
        liste->activateWindow();
        QTest::keyClick(liste, Qt::Key_G, Qt::AltModifier);
        QTRY_COMPARE(liste->Seiten()->currentWidget(), z->parentWidget());
        QCOMPARE(z->accessibleName(), QStringLiteral("Gegenzeichnungen"));
        QStringList zelle;
        for (int s = 0; s < S::ZAnzahlSpalten; ++s)
            zelle << z->item(0, s)->text();
        QCOMPARE(zelle.mid(S::ZSpGruppe), (QStringList{"4", "1", "Ärger", "127.0.0.4", "Emil", "Ärger"}));

        // Group 1's send stores nobody (Berta's 150 were typed at the desk) and still shows,
        // above the older one.
        gruppe.schützen = {{2, werte, false}};
        gruppe.gegenzeichner = 2;
        gruppe.einreichung = QStringLiteral("gruppe-eins-tag-eins");
        gruppe.adresse = QStringLiteral("127.0.0.5");
        QCOMPARE(Telefongruppe::einreichen(db, k, {1, 1, {}}, gruppe).art, Telefongruppe::Antwort::Art::Gespeichert);
        m_main->offenesTurnier().meldeAenderung(Aenderung::alles(Herkunft::Telefon));
        QTRY_COMPARE(z->rowCount(), 2);
        QCOMPARE(z->item(0, S::ZSpGegenzeichner)->text(), QStringLiteral("Berta"));
        QCOMPARE(z->item(0, S::ZSpGespeichert)->text(), QStringLiteral("kein Schütze"));
        QCOMPARE(z->item(1, S::ZSpGegenzeichner)->text(), QStringLiteral("Ärger"));
        Testumgebung::bildschirmfotoMitDialog(*m_main, liste, QStringLiteral("eingaben_vom_telefon_gegenzeichnungen"));
        liste->Seiten()->setCurrentIndex(0);
        l->selectRow(angenommen(QStringLiteral("Emil")));
        Testumgebung::bildschirmfotoMitDialog(*m_main, liste, QStringLiteral("eingaben_vom_telefon"));
        liste->close();
    }

    // Two days, working day 1: a phone filled Anton's day 1; the desk's correction after a
    // scan goes into day 1 and asks before replacing. Switching the working day in the
    // status bar (by keyboard) moves the scanner to day 2 in this window too.
    void arbeitstag()
    {
        QVERIFY(öffne());
        auto* leiste = m_main->findChild<QComboBox*>(QStringLiteral("CB_Arbeitstag"));
        QVERIFY(leiste && leiste->isVisible() && m_f->Arbeitstag()->isVisible());
        QCOMPARE(leiste->accessibleName(), QStringLiteral("Arbeitstag"));
        QVERIFY(leiste->focusPolicy() & Qt::TabFocus);
        QCOMPARE(leiste->currentText(), QStringLiteral("Tag 1"));
        QCOMPARE(m_f->Arbeitstag()->currentText(), QStringLiteral("Tag 1"));

        Datenbank& db = *m_main->DBTurnier();
        const Erfassung::Kopf k = Erfassung::leseKopf(db, false, false);
        const auto a = Telefoneingabe::einreichen(db, k, {3, 1, {}}, {1, QVector<int>(28, 10) << 0, {}, {}});
        QCOMPARE(int(a.art), int(Telefoneingabe::Antwort::Art::Ungültig)); // 29 values: refused
        QCOMPARE(int(Telefoneingabe::einreichen(db, k, {3, 1, {}}, {1, QVector<int>(28, 10), {}, {}}).art),
                 int(Telefoneingabe::Antwort::Art::Gespeichert));
        QApplication::processEvents(); // the owner's announcement

        tippe(QStringLiteral("$1\r"));
        QCOMPARE(aktuelleId(), 1);
        QCOMPARE(spalte(), 5);
        Dialoge::setzeNächsteAntwort(QMessageBox::No);
        tippe(QStringLiteral("276\r"));
        QCOMPARE(Dialoge::gezeigt().last().text, QStringLiteral("Punkte Tag 1 von Anton: 280 durch 276 ersetzen?"));
        QCOMPARE(wert(1, "Punkte1").toInt(), 280);
        tippe(QStringLiteral("$1\r"));
        Dialoge::setzeNächsteAntwort(QMessageBox::Yes);
        tippe(QStringLiteral("276\r"));
        QCOMPARE(wert(1, "Punkte1").toInt(), 276);
        QVERIFY(wert(1, "Punkte2").isNull());
        QCOMPARE(wert(1, "PunkteGes").toInt(), 276);
        QCOMPARE(Dialoge::gezeigt().size(), 2);

        // By keyboard in the status bar: day 2 everywhere, the counter with it.
        leiste->setFocus();
        QTest::keyClick(leiste, Qt::Key_Down);
        QCOMPARE(m_main->arbeitstag(), 2);
        QCOMPARE(m_f->Arbeitstag()->currentText(), QStringLiteral("Tag 2"));
        QCOMPARE(m_f->arbeitsTag(), 2);
        tippe(QStringLiteral("$1\r"));
        QCOMPARE(spalte(), 6);
        tippe(QStringLiteral("250\r"));
        QCOMPARE(wert(1, "Punkte2").toInt(), 250);
        QCOMPARE(wert(1, "Punkte1").toInt(), 276);
        QCOMPARE(Dialoge::gezeigt().size(), 2); // nothing stored on day 2 before: no question
        // Stored elsewhere after the grid read the row: the question names the file's value.
        tippe(QStringLiteral("$2\r"));
        QCOMPARE(spalte(), 6);
        {
            Datenbank andere(db.pfad());
            QVERIFY(andere.öffnen({}));
            andere.ausführen(QStringLiteral("UPDATE \"Schütze\" SET \"Punkte2\" = 270 WHERE \"ID\" = 2"));
        }
        Dialoge::setzeNächsteAntwort(QMessageBox::Yes);
        tippe(QStringLiteral("265\r"));
        // One question only: the one for a value stored meanwhile, naming the file's value.
        QCOMPARE(Dialoge::gezeigt().last().text,
                 QStringLiteral("Punkte Tag 2 von Berta wurden inzwischen vom Telefon gespeichert: 270. Durch 265 ersetzen?"));
        QCOMPARE(Dialoge::gezeigt().size(), 3);
        QCOMPARE(wert(2, "Punkte2").toInt(), 265);

        // And back from the results window itself.
        m_f->Arbeitstag()->setFocus();
        QTest::keyClick(m_f->Arbeitstag(), Qt::Key_Up);
        QCOMPARE(m_main->arbeitstag(), 1);
        QCOMPARE(leiste->currentText(), QStringLiteral("Tag 1"));
    }

    // One day: no working day to show or switch.
    void arbeitstagEinTag()
    {
        QVERIFY(öffne(1));
        const auto* leiste = m_main->findChild<QComboBox*>(QStringLiteral("CB_Arbeitstag"));
        QVERIFY(!leiste || !leiste->isVisible());
        QVERIFY(!m_f->Arbeitstag()->isVisible());
        m_main->setzeArbeitstag(2);
        QCOMPARE(m_main->arbeitstag(), 1);
    }
};

VENDREL_TEST_MAIN(TstErgebnis)
#include "tst_ergebnis.moc"
