// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/inidatei.h"
#include "core/listenfeld.h"
#include "core/pfade.h"
#include "desk/dialoge.h"
#include "desk/led.h"
#include "desk/mainfrm.h"
#include "setup/einstellungenfrm.h"
#include "setup/installation.h"
#include "setup/neuesturnierfrm.h"
#include "setup/radiogruppe.h"
#include "setup/updown.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {
// A station link that only records what the dialog asks of it.
class Teststation : public StationsLink
{
public:
    // Connection state: verbunden and sende both report it.
    bool an = false;
    // Set by the dialogs through setzeTimer; tests set it beforehand to see whether it gets
    // switched off.
    bool timer = false;
    // Counts neuStarten calls, e.g. one restart per save while connected.
    int neustarts = 0;
    bool verbunden() const override { return an; }
    bool sende(const TNetzwerkRecord&) override { return an; }
    bool timerLäuft() const override { return timer; }
    void setzeTimer(bool ein) override { timer = ein; }
    void neuStarten() override { ++neustarts; }
};

// Finds a child by object name; a null widget returns null without searching, and a missing child
// is logged by name before null is returned.
template <typename T = QWidget> T* kind(QWidget* w, const QString& name)
{
    T* k = w ? w->findChild<T*>(name) : nullptr;
    if (!k)
        qWarning("Kein Element %s", qPrintable(name));
    return k;
}

// Texts of all rows in display order.
QStringList einträge(QListWidget* l)
{
    QStringList e;
    for (int i = 0; i < l->count(); ++i)
        e << l->item(i)->text();
    return e;
}

// Types into an edit and presses Enter there.
void tippeEin(QWidget* dlg, const QString& edit, const QString& text)
{
    // Clearing then inserting replaces any earlier text; the Return key then triggers the edit's
    // own action, such as adding to its list.
    auto* e = kind<QLineEdit>(dlg, edit);
    e->setFocus();
    e->clear();
    e->insert(text); // QTest types ASCII only
    QTest::keyClick(e, Qt::Key_Return);
}

// The single click makes the row current before the double click opens it for editing.
void doppelklick(QListWidget* l, int zeile)
{
    const QRect r = l->visualItemRect(l->item(zeile));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
}

// Text of the first recorded dialog of the given kind; the placeholder makes a failed comparison
// show that no such dialog appeared.
QString gezeigterText(const QString& art)
{
    for (const Dialoge::Gezeigt& g : Dialoge::gezeigt())
        if (g.art == art)
            return g.text;
    return QStringLiteral("<nicht gezeigt>");
}
} // namespace

class TestEinrichtungsdialoge : public QObject
{
    Q_OBJECT

    std::unique_ptr<TMainFRM> m_main;
    Teststation m_station;

    // Builds a fresh main window for each test, with setup installed and the recording station
    // attached. The fixed size keeps the layout widths reproducible, and waiting for activation
    // lets the focus checks work.
    TMainFRM& haupt()
    {
        m_main = std::make_unique<TMainFRM>();
        installiereEinrichtung(*m_main);
        m_main->setzeStationsLink(&m_station);
        m_main->resize(1400, 860);
        m_main->show();
        QApplication::setActiveWindow(m_main.get());
        if (!QTest::qWaitForWindowActive(m_main.get()))
            qWarning("Hauptfenster nicht aktiv");
        return *m_main;
    }
    // Returns null when the click opened no new-tournament dialog.
    TNeuesTurnierFrm* neuerDialog()
    {
        m_main->knopf(QStringLiteral("BT_TurnierNeu"))->click();
        return m_main->findChild<TNeuesTurnierFrm*>();
    }
    // Opens a tournament as the main window does and shows the settings dialog for it.
    TEinstellungenFRM* einstellungen(const QString& pfad)
    {
        // Returns null when the file cannot be opened as the main window does it.
        if (!m_main->öffneTurnierDatei(pfad))
            return nullptr;
        // With a tournament open the button reads "Turniereinstellungen" (see
        // speichernEinParcours); the caption is set here so the click opens the settings dialog
        // instead of a new tournament.
        m_main->knopf(QStringLiteral("BT_TurnierNeu"))->setText(QStringLiteral("Turniereinstellungen"));
        m_main->knopf(QStringLiteral("BT_TurnierNeu"))->click();
        return m_main->findChild<TEinstellungenFRM*>();
    }
    // Keys are "Section/Key"; e.g. "Parcours/NameP1" writes key NameP1 in section Parcours, and
    // everything after the first slash is the key.
    static void schreibeIni(const QMap<QString, QString>& werte)
    {
        IniDatei ini(Pfade::iniDatei());
        for (auto it = werte.cbegin(); it != werte.cend(); ++it)
            ini.schreibeText(it.key().section(QLatin1Char('/'), 0, 0), it.key().section(QLatin1Char('/'), 1), it.value());
    }

private Q_SLOTS:
    // Every test starts without an ini file, so the dialogs fall back to their built-in defaults;
    // queued answers, the dialog log and the station are reset too.
    void init()
    {
        QFile::remove(Pfade::iniDatei());
        Dialoge::verwerfeAntworten();
        Dialoge::leereProtokoll();
        m_station = Teststation{};
    }
    // The main window is destroyed first; then every answer queued with setzeNächsteAntwort must
    // have been used by some dialog.
    void cleanup()
    {
        m_main.reset();
        QCOMPARE(Dialoge::offeneAntworten(), 0);
    }

    void neuOhneEinstellungsdatei()
    {
        TMainFRM& m = haupt();
        TNeuesTurnierFrm* d = neuerDialog();
        QVERIFY(d);
        // Without an ini file the dialog shows the built-in defaults checked below: 28 targets,
        // courses "Gelb" and "Rot", one day, one course.
        QCOMPARE(d->windowTitle(), QStringLiteral("Neues Turnier"));
        QCOMPARE(kind<QLabel>(&m, QStringLiteral("TopPanel"))->text(), QStringLiteral("Turnier Neu"));
        // Both tournament buttons stay disabled while the dialog is open.
        QVERIFY(!m.knopf(QStringLiteral("BT_TurnierNeu"))->isEnabled());
        QVERIFY(!m.knopf(QStringLiteral("BT_TurnierOpen"))->isEnabled());

        auto* name = kind<QLineEdit>(d, QStringLiteral("TurnierName"));
        QCOMPARE(name->placeholderText(), QStringLiteral("Name des Turniers"));
        QCOMPARE(name->toolTip(), QString::fromUtf8("Nicht erlaubte Zeichen \n\\ / : *  ? \" < > |"));
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("Veranstalter"))->placeholderText(), QStringLiteral("Turnierveranstalter"));
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("Veranstalter"))->text(), QString());
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("AnzZiele"))->text(), QStringLiteral("28"));
        QVERIFY(kind<QLineEdit>(d, QStringLiteral("AnzZiele"))->isReadOnly());
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("NameP1"))->text(), QStringLiteral("Gelb"));
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("NameP2"))->text(), QStringLiteral("Rot"));
        QVERIFY(!kind<QLineEdit>(d, QStringLiteral("NameP1"))->isEnabled());
        QCOMPARE(kind<TRadioGruppe>(d, QStringLiteral("Tage"))->itemIndex(), 0);
        QCOMPARE(kind<TRadioGruppe>(d, QStringLiteral("Parcours"))->itemIndex(), 0);
        QVERIFY(!kind<TRadioGruppe>(d, QStringLiteral("Parcours"))->isEnabled());
        QVERIFY(kind<QLabel>(d, QStringLiteral("LGes"))->isHidden());
        QCOMPARE(kind<QListWidget>(d, QStringLiteral("LB_Klassen"))->count(), 0);
        QCOMPARE(kind<QListWidget>(d, QStringLiteral("LB_Bogen"))->count(), 0);
        // The title shows names entered against the target count.
        QCOMPARE(kind<QGroupBox>(d, QStringLiteral("ZieleBox1"))->title(), QStringLiteral("  Ziele (0/28)  "));
        QCOMPARE(kind<QGroupBox>(d, QStringLiteral("ZieleBox2"))->title(), QStringLiteral("  Ziele (0/28)  "));
        QVERIFY(!kind<QCheckBox>(d, QStringLiteral("Vorgabe"))->isChecked());
        // The name field has focus when the dialog opens.
        QCOMPARE(QApplication::focusWidget(), name);
        Testumgebung::bildschirmfoto(&m, QStringLiteral("neues_turnier_ein_parcours"));

        // Name: the key filter, the enabling of "Speichern" and the 50-character limit.
        auto* speichern = kind<QPushButton>(d, QStringLiteral("BT_Speichern"));
        QVERIFY(!speichern->isEnabled());
        // Typed ":" and "?" are dropped by the key filter.
        QTest::keyClicks(name, QStringLiteral("Herbst:Cup?"));
        QCOMPARE(name->text(), QStringLiteral("HerbstCup"));
        QVERIFY(speichern->isEnabled());
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        QVERIFY(!speichern->isEnabled());
        QTest::keyClick(name, Qt::Key_Space);
        QVERIFY(speichern->isEnabled()); // blanks count as a name
        name->clear();
        // Sixty typed characters, fifty kept.
        QTest::keyClicks(name, QString(60, QLatin1Char('x')));
        QCOMPARE(name->text().size(), 50);
        // Pasted text is not filtered by the key rule.
        name->clear();
        name->insert(QStringLiteral("Cup: 1/2"));
        QCOMPARE(name->text(), QStringLiteral("Cup: 1/2"));

        // Limits of the other fields.
        auto* nameP1 = kind<QLineEdit>(d, QStringLiteral("NameP1"));
        nameP1->clear();
        // The 20-character limit holds for inserted text too.
        nameP1->insert(QString(25, QLatin1Char('p')));
        QCOMPARE(nameP1->text().size(), 20);
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("NameP2"))->maxLength(), 20);
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("Veranstalter"))->maxLength(), 50);
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("KlassenName"))->maxLength(), 20);
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("BogenName"))->maxLength(), 20);
        // The label is the name field's buddy and also gives it its accessible name.
        QCOMPARE(kind<QLabel>(d, QStringLiteral("Label1"))->buddy(), name);
        QCOMPARE(name->accessibleName(), QStringLiteral("Turniername:"));
    }

    void vorgabenBeiJedemOeffnen()
    {
        TMainFRM& m = haupt();
        // Klassen/Anzahl is 2 while three class keys exist, so only Klasse0 and Klasse1 are read;
        // Verein/QVX 1 asks for club mode.
        schreibeIni({{"Verein/Name", "SV Waldhaus"},
                     {"Verein/QVX", "1"},
                     {"Turnier/AnzZiele", "14"},
                     {"Turnier/Dauer", "2"},
                     {"Parcours/Anzahl", "2"},
                     {"Parcours/NameP1", "Blau"},
                     {"Parcours/NameP2", "Grün"},
                     {"Klassen/Anzahl", "2"},
                     {"Klassen/Klasse0", "Herren"},
                     {"Klassen/Klasse1", "Damen"},
                     {"Klassen/Klasse2", "Alt"},
                     {"Bogen/Anzahl", "1"},
                     {"Bogen/Bogen0", "Langbogen"}});
        // A caption is set beforehand so the test can see the dialog clear it.
        m.LQVX()->setText(QStringLiteral("QVX"));
        TNeuesTurnierFrm* d = neuerDialog();
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("Veranstalter"))->text(), QStringLiteral("SV Waldhaus"));
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("AnzZiele"))->text(), QStringLiteral("14"));
        // Dauer 2 selects the second item, Parcours 2 likewise.
        QCOMPARE(kind<TRadioGruppe>(d, QStringLiteral("Tage"))->itemIndex(), 1);
        QCOMPARE(kind<TRadioGruppe>(d, QStringLiteral("Parcours"))->itemIndex(), 1);
        QVERIFY(kind<TRadioGruppe>(d, QStringLiteral("Parcours"))->isEnabled());
        QVERIFY(kind<QLineEdit>(d, QStringLiteral("NameP2"))->isEnabled());
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("NameP2"))->text(), QString::fromUtf8("Grün"));
        // 14 targets on each of two courses: 28.
        QCOMPARE(kind<QLabel>(d, QStringLiteral("LGes"))->text(), QStringLiteral("Gesamt: 28"));
        QVERIFY(kind<QLabel>(d, QStringLiteral("LGes"))->isVisible());
        QVERIFY(kind<QGroupBox>(d, QStringLiteral("ZieleBox2"))->isVisible());
        QCOMPARE(kind<QGroupBox>(d, QStringLiteral("ZieleBox2"))->title(), QStringLiteral("  Ziele (0/14)  "));
        // Two entries by "Anzahl" (the third key is left over), sorted by the list.
        QCOMPARE(einträge(kind<QListWidget>(d, QStringLiteral("LB_Klassen"))), QStringList({"Damen", "Herren"}));
        QCOMPARE(einträge(kind<QListWidget>(d, QStringLiteral("LB_Bogen"))), QStringList({"Langbogen"}));
        // Two courses end club mode for the new tournament.
        QVERIFY(!m.zustand.QVXModus);
        QCOMPARE(m.LQVX()->text(), QString());
        Testumgebung::bildschirmfoto(&m, QStringLiteral("neues_turnier_zwei_parcours"));
        kind<QPushButton>(d, QStringLiteral("BT_Abbrechen"))->click();
        // The dialog may be removed later than the click, so the check waits.
        QTRY_VERIFY(!m.findChild<TNeuesTurnierFrm*>());

        // The presets are read again for the next dialog: one day with club mode.
        schreibeIni({{"Turnier/Dauer", "1"}, {"Verein/Name", "BSV Nord"}});
        d = neuerDialog();
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("Veranstalter"))->text(), QStringLiteral("BSV Nord"));
        QCOMPARE(kind<TRadioGruppe>(d, QStringLiteral("Tage"))->itemIndex(), 0);
        QCOMPARE(kind<TRadioGruppe>(d, QStringLiteral("Parcours"))->itemIndex(), 0);
        QVERIFY(!kind<TRadioGruppe>(d, QStringLiteral("Parcours"))->isEnabled());
        QVERIFY(m.zustand.QVXModus);
        QVERIFY(!kind<QGroupBox>(d, QStringLiteral("ZieleBox2"))->isVisible());
    }

    // A selection made without a click (keyboard-less assistive tools set the state) runs
    // the same reactions as a click.
    void auswahlOhneKlickWirkt()
    {
        haupt();
        TNeuesTurnierFrm* d = neuerDialog();
        auto* tage = kind<TRadioGruppe>(d, QStringLiteral("Tage"));
        auto* parcours = kind<TRadioGruppe>(d, QStringLiteral("Parcours"));
        // Setting the checked state directly must run the same reaction as a click: two days
        // enable the course choice.
        tage->knopf(1)->setChecked(true);
        QVERIFY(parcours->isEnabled());
        parcours->knopf(1)->setChecked(true);
        QVERIFY(kind<QLineEdit>(d, QStringLiteral("NameP1"))->isEnabled());
        // Two courses of 28 targets.
        QCOMPARE(kind<QLabel>(d, QStringLiteral("LGes"))->text(), QStringLiteral("Gesamt: 56"));
        tage->knopf(0)->setChecked(true);
        // Back to one day resets the course choice to one course.
        QCOMPARE(parcours->itemIndex(), 0);
        QVERIFY(!parcours->isEnabled());
        QVERIFY(!kind<QLineEdit>(d, QStringLiteral("NameP1"))->isEnabled());
    }

    void tageParcoursUndBreiten()
    {
        TMainFRM& m = haupt();
        TNeuesTurnierFrm* d = neuerDialog();
        auto* tage = kind<TRadioGruppe>(d, QStringLiteral("Tage"));
        auto* parcours = kind<TRadioGruppe>(d, QStringLiteral("Parcours"));
        auto* box1 = kind<QGroupBox>(d, QStringLiteral("ZieleBox1"));
        auto* box2 = kind<QGroupBox>(d, QStringLiteral("ZieleBox2"));
        auto* klassen = kind<QGroupBox>(d, QStringLiteral("SchützenBox"));
        auto* bogen = kind<QGroupBox>(d, QStringLiteral("BogenBox"));
        // Each visible group box is the dialog width divided by the column count minus 22, and the
        // next one starts 22 further right; e.g. a width of 900 with three columns gives boxes of
        // 278 at steps of 300.
        const auto prüfeBreiten = [&](int teiler) {
            const int b = d->width() / teiler - 22;
            QCOMPARE(klassen->width(), b);
            QCOMPARE(bogen->width(), b);
            QCOMPARE(box1->width(), b);
            QCOMPARE(bogen->x(), klassen->x() + b + 22);
            QCOMPARE(box1->x(), bogen->x() + b + 22);
        };
        // One day and one course: three columns, classes, bows and targets.
        prüfeBreiten(3);
        QVERIFY(!box2->isVisible());

        QTest::mouseClick(tage->knopf(1), Qt::LeftButton);
        QVERIFY(parcours->isEnabled());
        QCOMPARE(parcours->itemIndex(), 0);
        QTest::mouseClick(parcours->knopf(1), Qt::LeftButton);
        QVERIFY(kind<QLineEdit>(d, QStringLiteral("NameP1"))->isEnabled());
        QVERIFY(kind<QLabel>(d, QStringLiteral("LPName2"))->isEnabled());
        QCOMPARE(kind<QLabel>(d, QStringLiteral("LGes"))->text(), QStringLiteral("Gesamt: 56"));
        QVERIFY(kind<QLabel>(d, QStringLiteral("LGes"))->isVisible());
        // The second course adds a fourth column.
        prüfeBreiten(4);
        QVERIFY(box2->isVisible());
        QCOMPARE(box2->width(), box1->width());
        QCOMPARE(box2->x(), box1->x() + box1->width() + 22);

        // The layout follows the width.
        m.resize(1600, 900);
        // The relayout after resizing may come later, so the check waits.
        QTRY_COMPARE(klassen->width(), d->width() / 4 - 22);

        // Back to one day: one course, names disabled, three groups.
        QTest::mouseClick(tage->knopf(0), Qt::LeftButton);
        QCOMPARE(parcours->itemIndex(), 0);
        QVERIFY(!parcours->isEnabled());
        QVERIFY(!kind<QLineEdit>(d, QStringLiteral("NameP2"))->isEnabled());
        QVERIFY(!kind<QLabel>(d, QStringLiteral("LGes"))->isVisible());
        prüfeBreiten(3);
        QVERIFY(!box2->isVisible());
        // The hidden second box takes the first box's geometry.
        QCOMPARE(box2->geometry(), box1->geometry());
    }

    void anzahlUndZieltitel()
    {
        haupt();
        TNeuesTurnierFrm* d = neuerDialog();
        auto* hochRunter = kind<TUpDown>(d, QStringLiteral("AnzahlZiele"));
        auto* box1 = kind<QGroupBox>(d, QStringLiteral("ZieleBox1"));
        auto* box2 = kind<QGroupBox>(d, QStringLiteral("ZieleBox2"));
        for (const char* z : {"Hirsch", "Bär", "Wolf"})
            tippeEin(d, QStringLiteral("ZielName"), QString::fromUtf8(z));
        // After names are added the title includes the course label.
        QCOMPARE(box1->title(), QStringLiteral("  Ziele Parcours 1: (3/28)  "));

        QTest::mouseClick(hochRunter->runter(), Qt::LeftButton);
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("AnzZiele"))->text(), QStringLiteral("27"));
        // A count change rewrites both titles with 0 names, although the list keeps its three
        // entries, as the 4/27 after one more name shows.
        QCOMPARE(box1->title(), QStringLiteral("  Ziele Parcours 1: (0/27)  "));
        QCOMPARE(box2->title(), QStringLiteral("  Ziele Parcours 2: (0/27)  "));
        // The total is updated even while the label is hidden on one day: 27 * 2 = 54.
        QCOMPARE(kind<QLabel>(d, QStringLiteral("LGes"))->text(), QStringLiteral("Gesamt: 54"));
        tippeEin(d, QStringLiteral("ZielName"), QStringLiteral("Fuchs"));
        QCOMPARE(box1->title(), QStringLiteral("  Ziele Parcours 1: (4/27)  "));
        auto* liste = kind<QListWidget>(d, QStringLiteral("LB_Ziele1"));
        liste->setCurrentRow(0);
        // Row 0 is removed, "Hirsch".
        kind<QPushButton>(d, QStringLiteral("MinusZiel"))->click();
        QCOMPARE(box1->title(), QStringLiteral("  Ziele Parcours 1: (3/27)  "));
        QCOMPARE(einträge(liste), QStringList({QString::fromUtf8("Bär"), "Wolf", "Fuchs"}));

        // The up-down keeps 2..50.
        hochRunter->setPosition(1);
        QCOMPARE(hochRunter->position(), 2);
        hochRunter->setPosition(99);
        QCOMPARE(hochRunter->position(), 50);
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("AnzZiele"))->text(), QStringLiteral("50"));

        // A full target list ignores "+" without a message.
        hochRunter->setPosition(2);
        tippeEin(d, QStringLiteral("ZielName"), QStringLiteral("Luchs"));
        QCOMPARE(liste->count(), 3);
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("ZielName"))->text(), QString());
        QVERIFY(Dialoge::gezeigt().isEmpty());
    }

    // A screen reader finds the count by its caption and reads the number, told it cannot
    // change it there.
    void anzahlFuerBildschirmleser()
    {
        haupt();
        TNeuesTurnierFrm* d = neuerDialog();
        QTest::mouseClick(kind<TUpDown>(d, QStringLiteral("AnzahlZiele"))->runter(), Qt::LeftButton);
        // Walks the accessibility tree depth-first and returns the first node whose name starts
        // with the caption.
        std::function<QAccessibleInterface*(QAccessibleInterface*)> suche = [&](QAccessibleInterface* i) -> QAccessibleInterface* {
            if (i->text(QAccessible::Name).startsWith(QStringLiteral("Anzahl Scheiben")))
                return i;
            for (int k = 0; k < i->childCount(); ++k)
                if (QAccessibleInterface* f = suche(i->child(k)))
                    return f;
            return nullptr;
        };
        QAccessibleInterface* feld = suche(QAccessible::queryAccessibleInterface(d));
        QVERIFY(feld);
        // The value is read-only for assistive tools and offers no editable text interface.
        QVERIFY(feld->state().readOnly);
        QVERIFY(!feld->state().editable);
        QVERIFY(!feld->editableTextInterface());
        QCOMPARE(feld->text(QAccessible::Value), QStringLiteral("27"));
        QAccessibleTextInterface* text = feld->textInterface();
        QVERIFY(text);
        // "27" after one click down from 28.
        QCOMPARE(text->characterCount(), 2);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("27"));
        int anfang = -1, ende = -1;
        // The whole value is a single line.
        QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &anfang, &ende), QStringLiteral("27"));
        // A value changed later is what the reader gets next.
        kind<TUpDown>(d, QStringLiteral("AnzahlZiele"))->setPosition(9);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("9"));
    }

    void listenBearbeiten()
    {
        haupt();
        TNeuesTurnierFrm* d = neuerDialog();
        // A name makes "Speichern" available, so the checks below show that Enter in a list edit
        // adds an entry and does not save.
        QTest::keyClicks(kind<QLineEdit>(d, QStringLiteral("TurnierName")), QStringLiteral("Cup"));
        auto* klassen = kind<QListWidget>(d, QStringLiteral("LB_Klassen"));
        auto* plus = kind<QPushButton>(d, QStringLiteral("PlusKlasse"));
        auto* minus = kind<QPushButton>(d, QStringLiteral("MinusKlasse"));
        // Enter adds (trimmed, sorted, duplicates allowed, blanks ignored) and never saves.
        for (const char* k : {"Herren", "  Damen  ", "Ältere", "   ", "Herren"})
            tippeEin(d, QStringLiteral("KlassenName"), QString::fromUtf8(k));
        // "  Damen  " is trimmed, the blank entry is ignored, the second "Herren" is kept, and the
        // list is sorted with "Ältere" first.
        QCOMPARE(einträge(klassen), QStringList({"Ältere", "Damen", "Herren", "Herren"}));
        QVERIFY(Dialoge::gezeigt().isEmpty());
        QVERIFY(d->isVisible());
        tippeEin(d, QStringLiteral("KlassenName"), QString(25, QLatin1Char('k')));
        // The 25 characters are cut to 20, and the entry sorts after both "Herren".
        QCOMPARE(klassen->item(4)->text().size(), 20);

        // Double-click edits; "X" leaves the list unchanged.
        const QStringList vorher = einträge(klassen);
        // Row 1 is "Damen".
        doppelklick(klassen, 1);
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("KlassenName"))->text(), QStringLiteral("Damen"));
        QCOMPARE(plus->text(), QStringLiteral("OK"));
        QCOMPARE(minus->text(), QStringLiteral("X"));
        // "X" ends editing; the buttons return to "+" and "-" and the edit is cleared.
        minus->click();
        QCOMPARE(einträge(klassen), vorher);
        QCOMPARE(plus->text(), QStringLiteral("+"));
        QCOMPARE(minus->text(), QStringLiteral("-"));
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("KlassenName"))->text(), QString());

        // "OK" replaces the entry; the class list stays sorted.
        doppelklick(klassen, 1);
        auto* edit = kind<QLineEdit>(d, QStringLiteral("KlassenName"));
        edit->setText(QStringLiteral(" Jugend "));
        // " Jugend " replaces "Damen" trimmed and the list is sorted again.
        plus->click();
        QCOMPARE(einträge(klassen), QStringList({"Ältere", "Herren", "Herren", "Jugend", QString(20, QLatin1Char('k'))}));

        // "-" without a selection does nothing; with one it deletes.
        klassen->clearSelection();
        minus->click();
        // Without a selection nothing is removed: still five entries.
        QCOMPARE(klassen->count(), 5);
        klassen->setCurrentRow(0);
        // Row 0, "Ältere", is deleted.
        minus->click();
        QCOMPARE(einträge(klassen).first(), QStringLiteral("Herren"));

        // In a target list "OK" replaces at the place, and the edit gets the text selected.
        for (const char* z : {"Hirsch", "Bär", "Wolf"})
            tippeEin(d, QStringLiteral("ZielName"), QString::fromUtf8(z));
        auto* ziele = kind<QListWidget>(d, QStringLiteral("LB_Ziele1"));
        // Target lists are not sorted: the replacement keeps the first place.
        doppelklick(ziele, 0);
        auto* zielName = kind<QLineEdit>(d, QStringLiteral("ZielName"));
        // The old text is selected, so typing replaces it.
        QCOMPARE(zielName->selectedText(), QStringLiteral("Hirsch"));
        QCOMPARE(QApplication::focusWidget(), zielName);
        QTest::keyClicks(zielName, QStringLiteral("Zebra"));
        QTest::keyClick(zielName, Qt::Key_Return);
        QCOMPARE(einträge(ziele), QStringList({"Zebra", QString::fromUtf8("Bär"), "Wolf"}));
        QVERIFY(d->isVisible());
        QVERIFY(Dialoge::gezeigt().isEmpty());
    }

    void ziehenUndAblegen_data()
    {
        QTest::addColumn<bool>("andereListe");
        QTest::addColumn<int>("quelle"); // row dragged
        QTest::addColumn<int>("unter");  // row under the pointer before the removal; -1 = empty area
        QTest::addColumn<QStringList>("liste1");
        QTest::addColumn<QStringList>("liste2");
        // Within a list, the entry under the pointer is looked up after the removal.
        QTest::newRow("nach unten") << false << 0 << 2 << QStringList{"B", "C", "A", "D"} << QStringList{"X", "Y"};
        // Row 3 no longer exists after the removal, so A is appended.
        QTest::newRow("auf die letzte") << false << 0 << 3 << QStringList{"B", "C", "D", "A"} << QStringList{"X", "Y"};
        QTest::newRow("nach oben") << false << 3 << 0 << QStringList{"D", "A", "B", "C"} << QStringList{"X", "Y"};
        // C leaves course 1 and goes before X, the row under the pointer in course 2.
        QTest::newRow("in parcours 2") << true << 2 << 0 << QStringList{"A", "B", "D"} << QStringList{"C", "X", "Y"};
        // A drop on the empty area below the entries appends.
        QTest::newRow("ans ende von parcours 2") << true << 0 << -1 << QStringList{"B", "C", "D"} << QStringList{"X", "Y", "A"};
    }
    void ziehenUndAblegen()
    {
        QFETCH(bool, andereListe);
        QFETCH(int, quelle);
        QFETCH(int, unter);
        QFETCH(QStringList, liste1);
        QFETCH(QStringList, liste2);
        haupt();
        TNeuesTurnierFrm* d = neuerDialog();
        // Two days and two courses so both target lists exist.
        QTest::mouseClick(kind<TRadioGruppe>(d, QStringLiteral("Tage"))->knopf(1), Qt::LeftButton);
        QTest::mouseClick(kind<TRadioGruppe>(d, QStringLiteral("Parcours"))->knopf(1), Qt::LeftButton);
        for (const char* z : {"A", "B", "C", "D"})
            tippeEin(d, QStringLiteral("ZielName"), QString::fromLatin1(z));
        for (const char* z : {"X", "Y"})
            tippeEin(d, QStringLiteral("ZielName2"), QString::fromLatin1(z));
        auto* l1 = kind<QListWidget>(d, QStringLiteral("LB_Ziele1"));
        auto* l2 = kind<QListWidget>(d, QStringLiteral("LB_Ziele2"));
        const QString titel1 = kind<QGroupBox>(d, QStringLiteral("ZieleBox1"))->title();
        QListWidget* ziel = andereListe ? l2 : l1;
        l1->setCurrentRow(quelle);
        // For -1 the point lies near the bottom left of the viewport, below the two entries.
        const QPoint pos = unter >= 0 ? ziel->visualItemRect(ziel->item(unter)).center() : QPoint(5, ziel->viewport()->height() - 3);
        // The drop handler is called directly with source, target and position instead of
        // simulating a drag.
        d->ZielListeDragDrop(l1, ziel, pos);
        QCOMPARE(einträge(l1), liste1);
        QCOMPARE(einträge(l2), liste2);
        QCOMPARE(kind<QGroupBox>(d, QStringLiteral("ZieleBox1"))->title(), titel1); // no refresh on a drop
    }

    void speichernEinParcours()
    {
        TMainFRM& m = haupt();
        TNeuesTurnierFrm* d = neuerDialog();
        QTest::keyClicks(kind<QLineEdit>(d, QStringLiteral("TurnierName")), QStringLiteral("Herbstcup"));
        kind<QLineEdit>(d, QStringLiteral("Veranstalter"))->setText(QStringLiteral("SV Waldhaus"));
        tippeEin(d, QStringLiteral("KlassenName"), QStringLiteral("Herren"));
        tippeEin(d, QStringLiteral("BogenName"), QStringLiteral("Blank"));
        // 30 names entered while the count was 30, then the count lowered to 28.
        auto* hochRunter = kind<TUpDown>(d, QStringLiteral("AnzahlZiele"));
        // Two clicks up give 30 targets, so all 30 names fit; two clicks down bring the count back
        // to 28 with 30 names still listed.
        QTest::mouseClick(hochRunter->hoch(), Qt::LeftButton);
        QTest::mouseClick(hochRunter->hoch(), Qt::LeftButton);
        for (int i = 1; i <= 30; ++i)
            tippeEin(d, QStringLiteral("ZielName"), QStringLiteral("Ziel %1").arg(i));
        QCOMPARE(kind<QListWidget>(d, QStringLiteral("LB_Ziele1"))->count(), 30);
        QTest::mouseClick(hochRunter->runter(), Qt::LeftButton);
        QTest::mouseClick(hochRunter->runter(), Qt::LeftButton);

        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("neu1")) + QStringLiteral("/Herbstcup.tm4");
        // The queued answer is the path the file dialog returns.
        Dialoge::setzeNächsteAntwort(pfad);
        // Enter outside the list edits presses "Speichern".
        kind<QLineEdit>(d, QStringLiteral("Veranstalter"))->setFocus();
        QTest::keyClick(kind<QLineEdit>(d, QStringLiteral("Veranstalter")), Qt::Key_Return);
        // The file dialog offers the tournament name plus ".tm4".
        QCOMPARE(gezeigterText(QStringLiteral("speichern")), QStringLiteral("Herbstcup.tm4"));

        QTRY_VERIFY(!m.findChild<TNeuesTurnierFrm*>());
        QVERIFY(!QFile::exists(Pfade::iniDatei())); // "Als Vorgabe speichern" was not checked
        QVERIFY(m.turnierOffen());
        QCOMPARE(m.zustand.TurnierDatei, pfad);
        // The title may change after the dialog closes, so the check waits.
        QTRY_COMPARE(m.windowTitle(), QStringLiteral("3D-Vendel - Herbstcup"));
        QCOMPARE(m.knopf(QStringLiteral("BT_TurnierNeu"))->text(), QStringLiteral("Turniereinstellungen"));
        QVERIFY(m.knopf(QStringLiteral("BT_TurnierNeu"))->isEnabled());
        for (const char* n : {"BT_TurnierClose", "BT_Anmeldung", "BT_SchiessKarten", "BT_TurnierOpen"})
            QVERIFY2(m.knopf(QString::fromLatin1(n))->isEnabled(), n);
        for (const char* n : {"BT_Kolventa", "BT_Ergebnisse", "BT_Auswertung"})
            QVERIFY2(!m.knopf(QString::fromLatin1(n))->isEnabled(), n);
        QCOMPARE(kind<QLabel>(&m, QStringLiteral("TopPanel"))->text(), QString());
        QCOMPARE(m.zustand.ZieleGesamt, 28);
        QCOMPARE(m.zustand.ParcoursName1, QString());
        // Opening the new tournament started the station timer.
        QVERIFY(m_station.timer);

        Cursor* t = m.Turnier();
        QCOMPARE(t->anzahl(), 1);
        QCOMPARE(t->text(QStringLiteral("Name")), QStringLiteral("Herbstcup"));
        QCOMPARE(t->text(QStringLiteral("Veranstalter")), QStringLiteral("SV Waldhaus"));
        QCOMPARE(t->zahl(QStringLiteral("Dauer")), 1);
        QCOMPARE(t->zahl(QStringLiteral("Parcours")), 1);
        QCOMPARE(t->zahl(QStringLiteral("ZieleP1")), 28);
        QCOMPARE(t->zahl(QStringLiteral("ZieleP2")), 0);
        QCOMPARE(t->zahl(QStringLiteral("ZieleGes")), 28);
        // With one course no course names are stored.
        QVERIFY(t->istNull(QStringLiteral("NameP1")));
        QVERIFY(t->istNull(QStringLiteral("NameP2")));
        // Lists are stored one entry per line, each ended by CR LF.
        QCOMPARE(t->text(QStringLiteral("Klassen")), QStringLiteral("Herren\r\n"));
        QCOMPARE(t->text(QStringLiteral("Bogen")), QStringLiteral("Blank\r\n"));
        const QStringList ziele = textZuListe(t->text(QStringLiteral("Ziele1")));
        QCOMPARE(ziele.size(), 28);
        // Only the first 28 of the 30 names are saved, matching the count.
        QCOMPARE(ziele.last(), QStringLiteral("Ziel 28"));
        QCOMPARE(t->text(QStringLiteral("Ziele2")), QString());
        // A new tournament has no archers.
        QCOMPARE(m.Schütze()->anzahl(), 0);
    }

    void speichernZweiParcoursMitVorgabe()
    {
        TMainFRM& m = haupt();
        TNeuesTurnierFrm* d = neuerDialog();
        QTest::keyClicks(kind<QLineEdit>(d, QStringLiteral("TurnierName")), QStringLiteral("Sommer"));
        kind<QLineEdit>(d, QStringLiteral("Veranstalter"))->setText(QStringLiteral("BSV"));
        QTest::mouseClick(kind<TRadioGruppe>(d, QStringLiteral("Tage"))->knopf(1), Qt::LeftButton);
        QTest::mouseClick(kind<TRadioGruppe>(d, QStringLiteral("Parcours"))->knopf(1), Qt::LeftButton);
        // 14 targets on each course, 28 in all.
        kind<TUpDown>(d, QStringLiteral("AnzahlZiele"))->setPosition(14);
        kind<QLineEdit>(d, QStringLiteral("NameP1"))->setText(QStringLiteral("Blau"));
        tippeEin(d, QStringLiteral("ZielName2"), QStringLiteral("Keiler"));
        tippeEin(d, QStringLiteral("KlassenName"), QStringLiteral("Schüler"));
        // Checked, so the entries are written as presets when saving.
        QTest::mouseClick(kind<QCheckBox>(d, QStringLiteral("Vorgabe")), Qt::LeftButton);
        // The queued path has no extension; the file is saved with ".tm4" appended.
        const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("neu2")) + QStringLiteral("/sommer"); // no extension given
        Dialoge::setzeNächsteAntwort(pfad);
        kind<QPushButton>(d, QStringLiteral("BT_Speichern"))->click();
        QTRY_VERIFY(!m.findChild<TNeuesTurnierFrm*>());

        QCOMPARE(m.zustand.TurnierDatei, pfad + QStringLiteral(".tm4"));
        Cursor* t = m.Turnier();
        QCOMPARE(t->zahl(QStringLiteral("Dauer")), 2);
        QCOMPARE(t->zahl(QStringLiteral("Parcours")), 2);
        QCOMPARE(t->zahl(QStringLiteral("ZieleP1")), 14);
        QCOMPARE(t->zahl(QStringLiteral("ZieleP2")), 14);
        QCOMPARE(t->zahl(QStringLiteral("ZieleGes")), 28);
        QCOMPARE(t->text(QStringLiteral("NameP1")), QStringLiteral("Blau"));
        // The second course name was not edited and keeps the default "Rot".
        QCOMPARE(t->text(QStringLiteral("NameP2")), QStringLiteral("Rot"));
        QCOMPARE(t->text(QStringLiteral("Ziele2")), QStringLiteral("Keiler\r\n"));
        // The new tournament is not in club mode with two courses.
        QVERIFY(!t->wahr(QStringLiteral("QVX")));
        QCOMPARE(m.zustand.ZieleGesamt, 28);
        QCOMPARE(m.zustand.ParcoursName1, QStringLiteral("Blau"));
        QCOMPARE(m.zustand.ParcoursName2, QStringLiteral("Rot"));

        // The presets were written and the next dialog starts from them.
        const IniDatei ini(Pfade::iniDatei());
        // Keys appear in the order they were written.
        QCOMPARE(ini.schlüssel(QStringLiteral("Parcours")), QStringList({"NameP1", "NameP2", "Anzahl"}));
        QCOMPARE(ini.schlüssel(QStringLiteral("Turnier")), QStringList({"AnzZiele", "Dauer"}));
        // Closing the tournament makes the button open the new-tournament dialog again.
        m.BT_TurnierCloseClick();
        d = neuerDialog();
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("Veranstalter"))->text(), QStringLiteral("BSV"));
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("AnzZiele"))->text(), QStringLiteral("14"));
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("NameP1"))->text(), QStringLiteral("Blau"));
        QCOMPARE(kind<TRadioGruppe>(d, QStringLiteral("Parcours"))->itemIndex(), 1);
        QCOMPARE(einträge(kind<QListWidget>(d, QStringLiteral("LB_Klassen"))), QStringList({QString::fromUtf8("Schüler")}));
        QCOMPARE(kind<QListWidget>(d, QStringLiteral("LB_Ziele2"))->count(), 0); // target names are no presets
    }

    void speichernAbgebrochenErsetztOderGescheitert()
    {
        TMainFRM& m = haupt();
        TNeuesTurnierFrm* d = neuerDialog();
        auto* name = kind<QLineEdit>(d, QStringLiteral("TurnierName"));
        name->insert(QStringLiteral("Herbst/Cup: 2026?")); // pasted: not filtered
        tippeEin(d, QStringLiteral("KlassenName"), QStringLiteral("Herren"));
        auto* speichern = kind<QPushButton>(d, QStringLiteral("BT_Speichern"));
        const QString ordner = Testumgebung::neuerOrdner(QStringLiteral("fehler"));

        // Cancelled file dialog: nothing written, the dialog stays. The offered file name
        // has no forbidden characters.
        speichern->click();
        // "/", ":" and "?" are removed from the offered file name: "HerbstCup 2026.tm4".
        QCOMPARE(gezeigterText(QStringLiteral("speichern")), QStringLiteral("HerbstCup 2026.tm4"));
        QVERIFY(!d->NeuGespeichert);
        QCOMPARE(m.findChild<TNeuesTurnierFrm*>(), d);

        // An existing file: asked first; "Nein" leaves it untouched.
        const QString vorhanden = Testdaten::turnier(ordner + QStringLiteral("/vorhanden.tm4"), {}, 3);
        QFile f(vorhanden);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray alt = f.readAll();
        f.close();
        // The log is cleared so gezeigterText finds only this round's dialogs.
        Dialoge::leereProtokoll();
        // Answers are used in order: first the path for the file dialog, then "Nein" for the
        // replace question.
        Dialoge::setzeNächsteAntwort(vorhanden);
        Dialoge::setzeNächsteAntwort(int(QMessageBox::No));
        speichern->click();
        QVERIFY(gezeigterText(QStringLiteral("frage")).contains(QStringLiteral("vorhanden.tm4")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), alt);
        f.close();
        QCOMPARE(m.findChild<TNeuesTurnierFrm*>(), d);
        QVERIFY(!m.turnierOffen());

        // Unwritable target (tests run as root: the parent is a file): a German message,
        // the dialog stays open with its entries.
        Dialoge::leereProtokoll();
        // A path below an existing file cannot be created.
        Dialoge::setzeNächsteAntwort(QString(vorhanden + QStringLiteral("/neu.tm4")));
        speichern->click();
        QVERIFY(gezeigterText(QStringLiteral("meldung")).startsWith(QStringLiteral("Das Turnier konnte nicht gespeichert werden.")));
        QCOMPARE(m.findChild<TNeuesTurnierFrm*>(), d);
        QCOMPARE(name->text(), QStringLiteral("Herbst/Cup: 2026?"));
        QCOMPARE(kind<QListWidget>(d, QStringLiteral("LB_Klassen"))->count(), 1);
        QVERIFY(!m.turnierOffen());
        // The dialog is still open, so the button stays disabled.
        QVERIFY(!m.knopf(QStringLiteral("BT_TurnierNeu"))->isEnabled());

        // "Ja" replaces the existing file by the new tournament.
        Dialoge::setzeNächsteAntwort(vorhanden);
        Dialoge::setzeNächsteAntwort(int(QMessageBox::Yes));
        speichern->click();
        QTRY_VERIFY(!m.findChild<TNeuesTurnierFrm*>());
        // The replaced file holds the new tournament: no archers, and the name stored as entered,
        // unfiltered.
        QCOMPARE(m.Schütze()->anzahl(), 0);
        QCOMPARE(m.Turnier()->text(QStringLiteral("Name")), QStringLiteral("Herbst/Cup: 2026?"));
    }

    void abbrechenUndEsc()
    {
        TMainFRM& m = haupt();
        // The timer is set so the test can see cancelling switch it off.
        m_station.timer = true;
        // One round cancels with the button, the other with Escape; both must end the same way.
        for (bool esc : {false, true}) {
            TNeuesTurnierFrm* d = neuerDialog();
            QVERIFY(d);
            if (esc)
                QTest::keyClick(kind<QLineEdit>(d, QStringLiteral("TurnierName")), Qt::Key_Escape);
            else
                kind<QPushButton>(d, QStringLiteral("BT_Abbrechen"))->click();
            QTRY_VERIFY(!m.findChild<TNeuesTurnierFrm*>());
            QVERIFY(m.knopf(QStringLiteral("BT_TurnierNeu"))->isEnabled());
            QVERIFY(m.knopf(QStringLiteral("BT_TurnierOpen"))->isEnabled());
            QCOMPARE(kind<QLabel>(&m, QStringLiteral("TopPanel"))->text(), QString());
            // Cancelling without an open tournament stops the station timer.
            QVERIFY(!m_station.timer);
            QVERIFY(!m.turnierOffen());
        }
    }

    void einstellungenZeigenDasTurnier()
    {
        TMainFRM& m = haupt();
        Testdaten::Turnier kopf;
        kopf.dauer = 2;
        kopf.parcours = 2;
        kopf.zieleP1 = 14;
        kopf.nameP1 = QStringLiteral("Blau");
        kopf.nameP2 = QStringLiteral("Grün");
        // Two days, two courses, 14 targets each and four archers.
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("e1")) + QStringLiteral("/e.tm4"), kopf, 4);
        Dialoge::setzeNächsteAntwort(1); // day chooser on opening a two-day, two-course tournament
        TEinstellungenFRM* d = einstellungen(pfad);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Einstellungen"));
        QCOMPARE(kind<QLabel>(&m, QStringLiteral("TopPanel"))->text(), QStringLiteral("Einstellungen"));
        QVERIFY(!m.knopf(QStringLiteral("BT_TurnierNeu"))->isEnabled());
        auto* name = kind<QLineEdit>(d, QStringLiteral("NameTurnier"));
        // "Testturnier" and "SV Test" come from the Testdaten header.
        QCOMPARE(name->text(), QStringLiteral("Testturnier"));
        QCOMPARE(name->maxLength(), 50);
        QCOMPARE(name->toolTip(), QString::fromUtf8("Nicht erlaubte Zeichen \n\\ / : *  ? \" < > |"));
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("Veranstalter"))->text(), QStringLiteral("SV Test"));
        QCOMPARE(kind<TRadioGruppe>(d, QStringLiteral("Tage"))->itemIndex(), 1);
        QCOMPARE(kind<TRadioGruppe>(d, QStringLiteral("Parcours"))->itemIndex(), 1);
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("AnzZiele"))->text(), QStringLiteral("14"));
        QCOMPARE(kind<QLineEdit>(d, QStringLiteral("NameP2"))->text(), QString::fromUtf8("Grün"));
        QVERIFY(kind<QLabel>(d, QStringLiteral("LNameP2"))->isEnabled());
        QCOMPARE(kind<QLabel>(d, QStringLiteral("LGes"))->text(), QStringLiteral("Gesamt: 28"));
        // Bows are shown sorted.
        QCOMPARE(einträge(kind<QListWidget>(d, QStringLiteral("LB_Bogen"))), QStringList({"Blank", "Compound", "Langbogen"}));
        QCOMPARE(kind<QListWidget>(d, QStringLiteral("LB_Ziele"))->count(), 14);
        // Both courses have all 14 names of 14.
        QCOMPARE(kind<QGroupBox>(d, QStringLiteral("ZieleBox"))->title(), QStringLiteral("  Ziele (14/14)  "));
        QCOMPARE(kind<QGroupBox>(d, QStringLiteral("ZieleBox2"))->title(), QStringLiteral("  Ziele (14/14)  "));
        QVERIFY(kind<QPushButton>(d, QStringLiteral("BT_Speichern"))->isEnabled());
        QCOMPARE(QApplication::focusWidget(), name);
        Testumgebung::bildschirmfoto(&m, QStringLiteral("einstellungen_zwei_parcours"));

        // Typing in the name is filtered like in the new-tournament dialog; Enter does not save.
        name->clear();
        QTest::keyClicks(name, QStringLiteral("Fruh|jahr<"));
        // "|" and "<" are dropped by the key filter.
        QCOMPARE(name->text(), QStringLiteral("Fruhjahr"));
        QTest::keyClick(name, Qt::Key_Return);
        // The settings dialog is still open after Enter.
        QCOMPARE(m.findChild<TEinstellungenFRM*>(), d);

        // Delete on a target list removes the selected entry without a caption refresh;
        // "+" shows that group's own count.
        auto* l2 = kind<QListWidget>(d, QStringLiteral("LB_Ziele2"));
        l2->setFocus();
        l2->setCurrentRow(0);
        QTest::keyClick(l2, Qt::Key_Delete);
        l2->setCurrentRow(0);
        QTest::keyClick(l2, Qt::Key_Delete);
        // Two deletes: 14 names down to 12.
        QCOMPARE(l2->count(), 12);
        QCOMPARE(kind<QGroupBox>(d, QStringLiteral("ZieleBox2"))->title(), QStringLiteral("  Ziele (14/14)  "));
        tippeEin(d, QStringLiteral("ZielName2"), QStringLiteral("Keiler"));
        // Adding refreshes the title with the list's own count: 12 + 1 = 13.
        QCOMPARE(kind<QGroupBox>(d, QStringLiteral("ZieleBox2"))->title(), QStringLiteral("  Ziele (13/14)  "));
        l2->setCurrentRow(0);
        kind<QPushButton>(d, QStringLiteral("MinusZiel2"))->click();
        // Removing with "-" does not refresh the title either.
        QCOMPARE(kind<QGroupBox>(d, QStringLiteral("ZieleBox2"))->title(), QStringLiteral("  Ziele (13/14)  "));

        // "Abbrechen" saves nothing. The lamp shows the searching state: discovery goes on.
        m.Led()->setzeFarbe(TLed::Farbe::Gelb);
        kind<QPushButton>(d, QStringLiteral("BT_Abbrechen"))->click();
        QTRY_VERIFY(!m.findChild<TEinstellungenFRM*>());
        // The file still holds 14 names on course 2.
        QCOMPARE(textZuListe(m.Turnier()->text(QStringLiteral("Ziele2"))).size(), 14);
        QTRY_COMPARE(m.windowTitle(), QStringLiteral("3D-Vendel - Testturnier"));
        QVERIFY(m.knopf(QStringLiteral("BT_TurnierNeu"))->isEnabled());
        QVERIFY(m.aktion(QStringLiteral("Stoppen1"))->isEnabled());
        QVERIFY(m_station.timer);
    }

    void zieleVerringernEntferntGruppen()
    {
        TMainFRM& m = haupt();
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 14;
        // One course of 14 targets and 30 archers.
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("e2")) + QStringLiteral("/e.tm4"), kopf, 30);
        TEinstellungenFRM* d = einstellungen(pfad);
        QVERIFY(d);
        Testumgebung::bildschirmfoto(&m, QStringLiteral("einstellungen_ein_parcours"));
        auto* hochRunter = kind<TUpDown>(d, QStringLiteral("AnzahlZiele"));
        QTest::mouseClick(hochRunter->runter(), Qt::LeftButton);
        QTest::mouseClick(hochRunter->runter(), Qt::LeftButton);
        // Two clicks down give 12 targets; the title shows 0 names as after any count change.
        QCOMPARE(kind<QGroupBox>(d, QStringLiteral("ZieleBox"))->title(), QStringLiteral("  Ziele Parcours 1: (0/12)  "));
        kind<QPushButton>(d, QStringLiteral("BT_Speichern"))->click();
        QTRY_VERIFY(!m.findChild<TEinstellungenFRM*>());

        Cursor* t = m.Turnier();
        QCOMPARE(t->zahl(QStringLiteral("ZieleP1")), 12);
        QCOMPARE(t->zahl(QStringLiteral("ZieleGes")), 12);
        const QStringList ziele = textZuListe(t->text(QStringLiteral("Ziele1")));
        QCOMPARE(ziele.size(), 12);
        // The stored names are cut to the new count.
        QCOMPARE(ziele.last(), QStringLiteral("Ziel 12"));
        QCOMPARE(m.zustand.ZieleGesamt, 12);
        QVERIFY(!m.zustand.ZieleUngerade);

        Datenbank db(pfad);
        QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
        Cursor s(db, QStringLiteral("Schütze"));
        s.öffnen();
        int geleert = 0;
        // Every archer whose day-1 group lies above the new count of 12 loses group and course;
        // all others keep them.
        for (s.erster(); !s.eof(); s.nächster()) {
            const int tag1 = int(s.zahl(QStringLiteral("GruppeTag1")));
            QCOMPARE(s.istNull(QStringLiteral("Gruppe")), tag1 > 12);
            QCOMPARE(s.istNull(QStringLiteral("Parcours")), tag1 > 12);
            geleert += tag1 > 12;
        }
        // Thirty archers over 14 groups give groups 1..14, 1..14, 1, 2, so groups 13 and 14 hold
        // archers 13, 14, 27 and 28.
        QCOMPARE(geleert, 4); // archers 13, 14, 27, 28 of the round robin
    }

    void fehlerBeimSpeichernLaesstAllesAlt()
    {
        // The header and the removal of groups form one transaction: when updating the
        // archers fails, the header stays as it was and the dialog stays open.
        TMainFRM& m = haupt();
        Testdaten::Turnier kopf;
        kopf.zieleP1 = 14;
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("e7")) + QStringLiteral("/e.tm4"), kopf, 30);
        // Opens the file over its own connection and adds or drops a trigger that aborts every
        // update of the archer table.
        const auto sperre = [&](bool an) {
            Datenbank db(pfad);
            QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
            db.ausführen(
                an ? QStringLiteral("CREATE TRIGGER sperre BEFORE UPDATE ON \"Schütze\" BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")
                   : QStringLiteral("DROP TRIGGER sperre"));
        };
        sperre(true);
        TEinstellungenFRM* d = einstellungen(pfad);
        QVERIFY(d);
        // Twelve targets force the groups 13 and 14 to be cleared, an update the trigger aborts.
        kind<TUpDown>(d, QStringLiteral("AnzahlZiele"))->setPosition(12);
        kind<QPushButton>(d, QStringLiteral("BT_Speichern"))->click();
        QVERIFY(gezeigterText(QStringLiteral("meldung")).startsWith(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden.")));
        QCOMPARE(m.findChild<TEinstellungenFRM*>(), d);
        QCOMPARE(m.Turnier()->zahl(QStringLiteral("ZieleP1")), 14);
        QCOMPARE(textZuListe(m.Turnier()->text(QStringLiteral("Ziele1"))).size(), 14);
        QCOMPARE(m.zustand.ZieleGesamt, 14);
        QCOMPARE(m.zielMatrix.größe(), 15); // rebuilt from the header as it is again
        {
            Datenbank db(pfad);
            QVERIFY(db.öffnen({QStringLiteral("Turnier")}));
            Cursor t(db, QStringLiteral("Turnier"));
            t.öffnen();
            QCOMPARE(t.zahl(QStringLiteral("ZieleP1")), 14);
            QCOMPARE(t.zahl(QStringLiteral("ZieleGes")), 14);
        }
        sperre(false);
        kind<QPushButton>(d, QStringLiteral("BT_Abbrechen"))->click();
        QTRY_VERIFY(!m.findChild<TEinstellungenFRM*>());
    }

    void tageOderParcoursAendernLoeschtQvxUndImport_data()
    {
        QTest::addColumn<int>("tage");     // item chosen in "Turnierdauer"
        QTest::addColumn<int>("parcours"); // item chosen in "Anzahl Parcours"
        QTest::addColumn<bool>("gelöscht");
        QTest::newRow("ein tag bleibt") << 0 << 0 << false;
        QTest::newRow("zwei tage") << 1 << 0 << true;
        QTest::newRow("zwei tage, zwei parcours") << 1 << 1 << true;
    }
    void tageOderParcoursAendernLoeschtQvxUndImport()
    {
        QFETCH(int, tage);
        QFETCH(int, parcours);
        QFETCH(bool, gelöscht);
        TMainFRM& m = haupt();
        Testdaten::Turnier kopf;
        // Club mode and import are set so the test can see whether saving clears them.
        kopf.qvx = true;
        kopf.import = true;
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("e3")) + QStringLiteral("/e.tm4"), kopf, 2);
        TEinstellungenFRM* d = einstellungen(pfad);
        QVERIFY(m.zustand.QVXModus);
        QTest::mouseClick(kind<TRadioGruppe>(d, QStringLiteral("Tage"))->knopf(tage), Qt::LeftButton);
        QTest::mouseClick(kind<TRadioGruppe>(d, QStringLiteral("Parcours"))->knopf(parcours), Qt::LeftButton);
        kind<QPushButton>(d, QStringLiteral("BT_Speichern"))->click();
        QTRY_VERIFY(!m.findChild<TEinstellungenFRM*>());
        QCOMPARE(m.Turnier()->wahr(QStringLiteral("QVX")), !gelöscht);
        QCOMPARE(m.Turnier()->wahr(QStringLiteral("Import")), !gelöscht);
        QCOMPARE(m.Turnier()->zahl(QStringLiteral("Dauer")), tage + 1);
        // The default of 28 targets per course.
        QCOMPARE(m.Turnier()->zahl(QStringLiteral("ZieleGes")), 28 * (parcours + 1));
        QCOMPARE(m.zustand.ZieleGesamt, 28 * (parcours + 1));
    }

    void zweiAufEinenParcoursBehaeltNamen()
    {
        TMainFRM& m = haupt();
        Testdaten::Turnier kopf;
        kopf.dauer = 2;
        kopf.parcours = 2;
        kopf.zieleP1 = 10;
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("e4")) + QStringLiteral("/e.tm4"), kopf, 20);
        // Answer for the day chooser when the two-day file opens.
        Dialoge::setzeNächsteAntwort(1);
        TEinstellungenFRM* d = einstellungen(pfad);
        QCOMPARE(m.zustand.ParcoursName2, QStringLiteral("Rot"));
        // Back to one course: the second target box is hidden and the names are disabled.
        QTest::mouseClick(kind<TRadioGruppe>(d, QStringLiteral("Parcours"))->knopf(0), Qt::LeftButton);
        QVERIFY(!kind<QGroupBox>(d, QStringLiteral("ZieleBox2"))->isVisible());
        QVERIFY(!kind<QLineEdit>(d, QStringLiteral("NameP1"))->isEnabled());
        kind<QPushButton>(d, QStringLiteral("BT_Speichern"))->click();
        QTRY_VERIFY(!m.findChild<TEinstellungenFRM*>());
        Cursor* t = m.Turnier();
        QCOMPARE(t->zahl(QStringLiteral("Parcours")), 1);
        QCOMPARE(t->zahl(QStringLiteral("ZieleP2")), 0);
        QCOMPARE(t->zahl(QStringLiteral("ZieleGes")), 10);
        // The course names stay in the file, while the main window's names are cleared.
        QCOMPARE(t->text(QStringLiteral("NameP1")), QStringLiteral("Gelb"));
        QCOMPARE(t->text(QStringLiteral("NameP2")), QStringLiteral("Rot"));
        QCOMPARE(m.zustand.ParcoursName1, QString());
        QCOMPARE(m.zustand.ParcoursName2, QString());
        // Groups 11..20 (course 2) no longer exist.
        Cursor* s = m.Schütze();
        s->aktualisieren();
        int ohneGruppe = 0;
        for (s->erster(); !s->eof(); s->nächster())
            ohneGruppe += s->istNull(QStringLiteral("Gruppe"));
        // Twenty archers: the ten in groups 11..20 have no group left.
        QCOMPARE(ohneGruppe, 10);
    }

    void klubmodusSchalter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("veranstalter");
        QTest::addColumn<bool>("vorgabe");
        QTest::addColumn<bool>("qvxVorher");
        QTest::addColumn<int>("erwartet"); // 1 on, 0 off, -1 no switch: saved as input
        // With "Vorgabe" checked, name and organizer both matching the switch text turns club mode
        // on; case and surrounding blanks do not matter.
        QTest::newRow("an, klein geschrieben") << "klm = wahr"
                                               << " Klm = wahr " << true << false << 1;
        QTest::newRow("aus") << "KLM = NICHT"
                             << "klm = nicht" << true << true << 0;
        // Without "Vorgabe" the text is saved as the name.
        QTest::newRow("ohne vorgabe") << "klm = wahr"
                                      << "klm = wahr" << false << false << -1;
        // Only one field matching is no switch.
        QTest::newRow("nur der name") << "KLM = WAHR"
                                      << "SV Test" << true << false << -1;
    }
    void klubmodusSchalter()
    {
        QFETCH(QString, name);
        QFETCH(QString, veranstalter);
        QFETCH(bool, vorgabe);
        QFETCH(bool, qvxVorher);
        QFETCH(int, erwartet);
        TMainFRM& m = haupt();
        Testdaten::Turnier kopf;
        kopf.qvx = qvxVorher;
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("e5")) + QStringLiteral("/e.tm4"), kopf, 0);
        TEinstellungenFRM* d = einstellungen(pfad);
        kind<QLineEdit>(d, QStringLiteral("NameTurnier"))->setText(name);
        kind<QLineEdit>(d, QStringLiteral("Veranstalter"))->setText(veranstalter);
        kind<QCheckBox>(d, QStringLiteral("Vorgabe"))->setChecked(vorgabe);
        kind<QPushButton>(d, QStringLiteral("BT_Speichern"))->click();
        QTRY_VERIFY(!m.findChild<TEinstellungenFRM*>());
        const IniDatei ini(Pfade::iniDatei());
        Cursor* t = m.Turnier();
        // No switch: both fields are saved as typed and no program key is written.
        if (erwartet < 0) {
            QCOMPARE(t->text(QStringLiteral("Name")), name);
            QCOMPARE(t->text(QStringLiteral("Veranstalter")), veranstalter);
            QVERIFY(!ini.hatSchlüssel(QStringLiteral("Programm"), QStringLiteral("QVX")));
            return;
        }
        const bool an = erwartet == 1;
        // With a switch the name and organizer keep their earlier values.
        QCOMPARE(t->text(QStringLiteral("Name")), QStringLiteral("Testturnier"));
        QCOMPARE(t->text(QStringLiteral("Veranstalter")), QStringLiteral("SV Test"));
        QCOMPARE(t->wahr(QStringLiteral("QVX")), an);
        QCOMPARE(m.zustand.QVXModus, an);
        QCOMPARE(m.LQVX()->text(), an ? QStringLiteral("QVX") : QString());
        QCOMPARE(m.LQVX()->toolTip(), an ? QStringLiteral("QVX = TRUE") : QStringLiteral("QVX = FALSE"));
        // The switch is stored as "1" or "0".
        QCOMPARE(ini.leseText(QStringLiteral("Programm"), QStringLiteral("QVX")), an ? QStringLiteral("1") : QStringLiteral("0"));
        QVERIFY(!ini.hatAbschnitt(QStringLiteral("Verein"))); // the switch writes no presets
    }

    void vorgabenUndStationBeimSpeichern()
    {
        TMainFRM& m = haupt();
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("e6")) + QStringLiteral("/e.tm4"), {}, 3);
        // Connected, so saving must restart the station once.
        m_station.an = true;
        TEinstellungenFRM* d = einstellungen(pfad);
        kind<QCheckBox>(d, QStringLiteral("Vorgabe"))->setChecked(true);
        // The timer runs before saving, so the test can see it switched off.
        m_station.timer = true;
        kind<QPushButton>(d, QStringLiteral("BT_Speichern"))->click();
        QTRY_VERIFY(!m.findChild<TEinstellungenFRM*>());
        QCOMPARE(m_station.neustarts, 1);
        QVERIFY(!m_station.timer); // the lamp is not yellow: no discovery
        const IniDatei ini(Pfade::iniDatei());
        QCOMPARE(ini.leseText(QStringLiteral("Verein"), QStringLiteral("Name")), QStringLiteral("SV Test"));
        // With "Vorgabe" checked the tournament's values are written as presets.
        QCOMPARE(ini.schlüssel(QStringLiteral("Parcours")), QStringList({"Anzahl", "NameP1", "NameP2"}));
        QCOMPARE(ini.leseText(QStringLiteral("Parcours"), QStringLiteral("NameP1")), QStringLiteral("Gelb"));
        QCOMPARE(ini.leseText(QStringLiteral("Klassen"), QStringLiteral("Klasse1")), QStringLiteral("Herren"));

        // Not connected: no restart.
        m_station.an = false;
        d = einstellungen(pfad);
        kind<QPushButton>(d, QStringLiteral("BT_Speichern"))->click();
        QTRY_VERIFY(!m.findChild<TEinstellungenFRM*>());
        // Not connected: the counter is still 1 from the first save.
        QCOMPARE(m_station.neustarts, 1);
    }
};

VENDREL_TEST_MAIN(TestEinrichtungsdialoge)
#include "tst_einrichtungsdialoge.moc"
