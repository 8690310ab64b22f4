// SPDX-License-Identifier: GPL-3.0-or-later
#include "stationstest.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QNetworkDatagram>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTcpServer>
#include <QUdpSocket>

namespace {
using R = TNetzwerkRecord;

QColor schrift(const QLabel* l)
{
    // The WindowText role is what the station sets as the caption colour of a board label.
    return l->palette().color(QPalette::WindowText);
}

// Whether a widget's picture holds pixels of (nearly) this colour, e.g. its caption text.
bool zeigtFarbe(QWidget* w, const QColor& farbe)
{
    // Renders the widget and scans it pixel by pixel, returning at the first match; a tolerance of
    // under 40 per channel lets smoothed text edges count.
    const QImage bild = w->grab().toImage();
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const QColor c = bild.pixelColor(x, y);
            if (std::abs(c.red() - farbe.red()) < 40 && std::abs(c.green() - farbe.green()) < 40 && std::abs(c.blue() - farbe.blue()) < 40)
                return true;
        }
    return false;
}

QColor hintergrund(const QLabel* l)
{
    // The Window role holds the label's background colour.
    return l->palette().color(QPalette::Window);
}

// A station with one manager connected and a two-course tournament of 24 groups.
struct Turnier
{
    std::unique_ptr<TForm1> form;
    TestManager manager;

    // The default header is named Frühjahrscup with two courses, 12 targets on course 1 and 24
    // groups; the constructor waits for the own link before connecting the manager, then sends
    // header and archers as one burst.
    explicit Turnier(const QString& name, const QList<R>& schützen = {},
                     const R& kopf = R::turnierKopf(QStringLiteral("Frühjahrscup"), 2, 12, 24))
    {
        form = neueStation(name);
        // A manager's connection is only told apart from the station's own link once that link
        // stands.
        QTRY_VERIFY(form->server().eigeneVerbindungSteht());
        QVERIFY(manager.verbinde(form->server().tcpPort()));
        manager.sende(QList<R>{kopf} + schützen);
    }
    TGruppenBrett& brett() { return form->brett(); }
};
} // namespace

class TestKolventa : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startOhneManager()
    {
        auto form = neueStation(QStringLiteral("start"));
        QVERIFY(form->bereit());
        QVERIFY(QFile::exists(form->TempDatei()));
        QTRY_VERIFY(form->server().eigeneVerbindungSteht());
        // The own link is no manager.
        QCOMPARE(form->server().verbindungen(), 0);
        QCOMPARE(form->statusText(), QStringLiteral("Keine Verbindung zum Server"));
        QCOMPARE(form->lampenfarbe(), QColor(255, 0, 0));
        QCOMPARE(form->windowTitle(), QStringLiteral("Kolventa"));
        QVERIFY(form->warteHinweisSichtbar());

        // Waiting notice: centred over the board area of a 1000 x 700 window.
        const auto* shape2 = form->findChild<QWidget*>(QStringLiteral("Shape2"));
        const auto* shape3 = form->findChild<QWidget*>(QStringLiteral("Shape3"));
        const auto* label2 = form->findChild<QLabel*>(QStringLiteral("Label2"));
        const int p = form->findChild<QWidget*>(QStringLiteral("G"))->width();
        // With G 213 wide, the notice is centred over the 787 pixels left of it: x = 393 - 180 =
        // 213, y = 350 - 150 = 200.
        QCOMPARE(p, 213);
        QCOMPARE(shape2->geometry(), QRect((1000 - p) / 2 - 180, 700 / 2 - 150, 320, 186));
        // Shape3 sits 4 pixels inside Shape2, as a frame.
        QCOMPARE(shape3->pos(), QPoint((1000 - p) / 2 - 176, 700 / 2 - 146));
        // The caption sits 60 in from the left and 78 below the top of the box.
        QCOMPARE(label2->pos(), QPoint(shape2->x() + 60, shape2->y() + 186 / 2 - 15));
        QCOMPARE(label2->text(), QStringLiteral("Warte auf Serververbindung..."));

        // Status bar: label, lamp and progress bar placed in their panels.
        const auto* panel1 = form->findChild<QWidget*>(QStringLiteral("StatusPanel1"));
        const auto* panel2 = form->findChild<QWidget*>(QStringLiteral("StatusPanel2"));
        // Label and lamp follow the panel height h: the label is 94 wide from x = 2, and the lamp
        // is an h - 2 square just right of it at x = 98.
        const int h = panel1->height();
        QCOMPARE(panel1->width(), 130);
        QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Netzwerkstatus: "));
        QCOMPARE(form->findChild<QWidget*>(QStringLiteral("Label1"))->geometry(), QRect(2, 0, 94, h - 2));
        QCOMPARE(form->findChild<QWidget*>(QStringLiteral("Shape1"))->geometry(), QRect(98, 2, h - 2, h - 2));
        QCOMPARE(form->findChild<QWidget*>(QStringLiteral("Fortschritt"))->geometry(),
                 QRect(2, 0, panel2->width() - 4, panel2->height() - 2));

        // The name is read before closing, so it can still be checked that the file is gone
        // afterwards.
        const QString datei = form->TempDatei();
        // Quitting hides the window, removes the temp file, and stops both the TCP listener and
        // the UDP replies.
        form->findChild<QAction*>(QStringLiteral("Beenden1"))->trigger();
        QVERIFY(!form->isVisible());
        QVERIFY(!QFile::exists(datei));
        QVERIFY(!form->server().hört());
        QVERIFY(!form->server().antwortet());
    }

    void entdeckungAntwortetMitDerAdresse()
    {
        auto form = neueStation(QStringLiteral("entdeckung"));
        QUdpSocket anfrage;
        QVERIFY(anfrage.bind(QHostAddress::LocalHost, 0));
        // Any datagram content gets the reply, whether it is "IP" or anything else.
        for (const QByteArray& inhalt : {QByteArray("IP"), QByteArray("irgendwas")}) {
            anfrage.writeDatagram(inhalt, QHostAddress::LocalHost, form->server().udpPort());
            QTRY_VERIFY(anfrage.hasPendingDatagrams());
            const QNetworkDatagram antwort = anfrage.receiveDatagram();
            // The reply carries lokaleIP from the test configuration and comes from the station's
            // UDP port.
            QCOMPARE(antwort.data(), QByteArray("127.0.0.1"));
            QCOMPARE(antwort.senderPort(), int(form->server().udpPort()));
        }
    }

    void kopfUndSchuetzenInEinemStoss()
    {
        // 255 characters, well past the 50 the station keeps.
        const QString langerName = QString(255, QChar(u'ä'));
        Turnier t(QStringLiteral("kopf"), {R::schütze(QStringLiteral("Bär, Anna"), 1, 12, 1, -1, 12), R::schütze(langerName, 2, 13, 2),
                                           R::schütze(QStringLiteral("Ohne, Gruppe"), 3, 0, 0)});
        // Waiting for all three names makes sure the whole burst has been handled before the other
        // checks run.
        QTRY_COMPARE(namenGesamt(t.brett()), 3);
        QCOMPARE(t.form->windowTitle(), QStringLiteral("Kolventa [Frühjahrscup] (P1 = Parcours1, P2 = Parcours 2)"));
        QCOMPARE(t.brett().anzahlBretter(), 24);
        // Only connections other than the own link count, so this one manager gives 1.
        QCOMPARE(t.form->server().verbindungen(), 1); // a manager on 127.0.0.1 counts
        QCOMPARE(t.form->statusText(), QStringLiteral("Verbunden mit 127.0.0.1"));
        QCOMPARE(t.form->lampenfarbe(), QColor(0, 255, 0));
        QVERIFY(!t.form->warteHinweisSichtbar());

        QCOMPARE(t.brett().label(1)->text(), QStringLiteral("P1 Scheibe 1"));
        // Group 12 is the last on course 1 with one name, so it gets P1, the count and a bold
        // font; group 13 opens course 2 and keeps its number.
        QCOMPARE(t.brett().label(12)->text(), QStringLiteral("P1 Scheibe 12 (1)"));
        QCOMPARE(t.brett().label(13)->text(), QStringLiteral("P2 Scheibe 13 (1)"));
        QCOMPARE(t.brett().label(24)->text(), QStringLiteral("P2 Scheibe 24"));
        // Sky blue for course 1 and aqua for course 2 boards.
        QCOMPARE(hintergrund(t.brett().label(12)), QColor(166, 202, 240));
        QCOMPARE(hintergrund(t.brett().label(13)), QColor(0, 255, 255));
        QVERIFY(t.brett().label(12)->font().bold());
        QVERIFY(!t.brett().label(1)->font().bold());
        QCOMPARE(t.brett().box(12)->objectName(), QStringLiteral("G12"));
        // The station keeps 50 characters of a name.
        QCOMPARE(namenIn(t.brett().box(13)), QStringList{langerName.left(50)});
        QCOMPARE(namenIn(t.brett().G()), QStringList{QStringLiteral("Ohne, Gruppe")});

        // A second header replaces everything; one course gives the short caption.
        t.manager.sende({R::turnierKopf(QStringLiteral("Herbst"), 1, 20, 20), R::schütze(QStringLiteral("Neu, Nora"), 9, 20, 1)});
        QTRY_COMPARE(t.form->windowTitle(), QStringLiteral("Kolventa [Herbst]"));
        QTRY_COMPARE(namenGesamt(t.brett()), 1);
        QCOMPARE(t.brett().anzahlBretter(), 20);
        QCOMPARE(t.brett().label(20)->text(), QStringLiteral("Scheibe 20 (1)"));
        QCOMPARE(t.form->tabelle().anzahl(), 1);
    }

    void schuetzenAktualisierenLoeschenUndGrenzen()
    {
        Turnier t(QStringLiteral("schuetzen"), {R::schütze(QStringLiteral("Alt, Anton"), 5, 3, 1)});
        QTRY_COMPARE(namenIn(t.brett().box(3)), QStringList{QStringLiteral("Alt, Anton")});

        // The same ID again updates the row.
        t.manager.sende({R::schütze(QStringLiteral("Alt, Anton"), 5, 4, 1)});
        QTRY_COMPARE(namenIn(t.brett().box(4)), QStringList{QStringLiteral("Alt, Anton")});
        QVERIFY(namenIn(t.brett().box(3)).isEmpty());
        QCOMPARE(t.form->tabelle().anzahl(), 1);

        // A delete with another command deletes nothing, but the board is rebuilt.
        int vorher = t.brett().aktualisierungen();
        // A delete record whose command is changed to "Gruppe".
        R fremd = R::löschung(5);
        fremd.Befehl = QStringLiteral("Gruppe");
        t.manager.sende({fremd});
        QTRY_VERIFY(t.brett().aktualisierungen() > vorher);
        QCOMPARE(t.form->tabelle().anzahl(), 1);
        vorher = t.brett().aktualisierungen();
        // An ID that is not in the table: nothing is deleted, but the board is still rebuilt.
        t.manager.sende({R::löschung(777)});
        QTRY_VERIFY(t.brett().aktualisierungen() > vorher);
        QCOMPARE(t.form->tabelle().anzahl(), 1);
        t.manager.sende({R::löschung(5)});
        QTRY_COMPARE(t.form->tabelle().anzahl(), 0);
        QTRY_VERIFY(namenIn(t.brett().box(4)).isEmpty());

        // IDs at and beyond the limit.
        t.manager.sende({R::schütze(QStringLiteral("Null"), 0, 1, 1), R::schütze(QStringLiteral("Grenze"), 32000, 1, 1)});
        QTRY_COMPARE(t.form->tabelle().anzahl(), 2);
        QCOMPARE(t.form->lampenfarbe(), QColor(0, 255, 0));
        // An ID above 32000 is refused: the lamp turns yellow and the table is unchanged; the next
        // valid record, here Null moved to group 2, turns it green again, which is why it is sent
        // each round.
        for (int id : {32001, INT32_MAX}) {
            t.manager.sende({R::schütze(QStringLiteral("Zu gross"), id, 1, 1)});
            QTRY_COMPARE(t.form->lampenfarbe(), QColor(255, 255, 0));
            QCOMPARE(t.form->tabelle().anzahl(), 2);
            t.manager.sende({R::schütze(QStringLiteral("Null"), 0, 2, 1)});
            QTRY_COMPARE(t.form->lampenfarbe(), QColor(0, 255, 0));
        }
        // Grenze is still on board 1 and Null on board 2, after its two moves.
        QTRY_COMPARE(namenIn(t.brett().box(1)), QStringList{QStringLiteral("Grenze")});
        QCOMPARE(namenIn(t.brett().box(2)), QStringList{QStringLiteral("Null")});
        // Any negative ID is a header.
        t.manager.sende({R::schütze(QStringLiteral("Minus"), INT32_MIN, 7, 2)});
        QTRY_COMPARE(t.form->tabelle().anzahl(), 0);
        QCOMPARE(t.form->windowTitle(), QStringLiteral("Kolventa [Minus] (P1 = Parcours1, P2 = Parcours 2)"));
    }

    void beschriftungsfarben()
    {
        // Seven names on board 2, six on 3 and five on 4 hit each colour boundary once.
        QList<R> schützen;
        for (int i = 0; i < 7; ++i)
            schützen << R::schütze(QStringLiteral("Sieben %1").arg(i), 100 + i, 2, 1);
        for (int i = 0; i < 6; ++i)
            schützen << R::schütze(QStringLiteral("Sechs %1").arg(i), 200 + i, 3, 1);
        for (int i = 0; i < 5; ++i)
            schützen << R::schütze(QStringLiteral("Fünf %1").arg(i), 300 + i, 4, 1);
        Turnier t(QStringLiteral("farben"), schützen);
        QTRY_COMPARE(namenGesamt(t.brett()), 18);
        QCOMPARE(schrift(t.brett().label(2)), QColor(255, 0, 0));
        QCOMPARE(schrift(t.brett().label(3)), QColor(255, 255, 0));
        QCOMPARE(schrift(t.brett().label(4)), QColor(0, 0, 0));
        QCOMPARE(t.brett().label(3)->text(), QStringLiteral("P1 Scheibe 3 (6)"));

        // From 7 names to none: black, regular, no count.
        QList<R> weg;
        for (int i = 0; i < 7; ++i)
            weg << R::schütze(QStringLiteral("Sieben %1").arg(i), 100 + i, 0, 0);
        t.manager.sende(weg);
        QTRY_COMPARE(t.brett().G()->count(), 7);
        QCOMPARE(t.brett().label(2)->text(), QStringLiteral("P1 Scheibe 2"));
        QCOMPARE(schrift(t.brett().label(2)), QColor(0, 0, 0));
        QVERIFY(!t.brett().label(2)->font().bold());
        // Boards sort their names; G keeps table order.
        QCOMPARE(namenIn(t.brett().box(4)).first(), QStringLiteral("Fünf 0"));
    }

    void ablegenSendetDenGruppenwechselAnJedenManager()
    {
        // Two courses, 10 targets on course 1, 20 groups.
        const R kopf = R::turnierKopf(QStringLiteral("Frühjahrscup"), 2, 10, 20);
        Turnier t(QStringLiteral("ablegen"),
                  {R::schütze(QStringLiteral("Zander, Zoe"), 17, 0, 0), R::schütze(QStringLiteral("Adler, Axel"), 18, 5, 1)}, kopf);
        QTRY_COMPARE(namenGesamt(t.brett()), 2);
        TestManager zweiter;
        QVERIFY(zweiter.verbinde(t.form->server().tcpPort()));
        QTRY_COMPARE(t.form->server().verbindungen(), 2);
        // The second manager's connection clears the board until its header comes.
        QCOMPARE(t.brett().anzahlBretter(), 0);
        // The second manager resends the same header and archers, which rebuilds the cleared
        // board.
        zweiter.sende({kopf, R::schütze(QStringLiteral("Zander, Zoe"), 17, 0, 0), R::schütze(QStringLiteral("Adler, Axel"), 18, 5, 1)});
        QTRY_COMPARE(t.brett().anzahlBretter(), 20);
        QTRY_COMPARE(namenGesamt(t.brett()), 2);

        // Drop on board 12 of a two-course tournament with 10 targets on course 1.
        QCOMPARE(t.brett().label(12)->text(), QStringLiteral("P2 Scheibe 12"));
        TGruppenListe* g = t.brett().G();
        // DrgDrop takes the target list first and the source second, and moves the source's
        // current row; row 0 of G is Zoe.
        g->setCurrentRow(0);
        t.brett().DrgDrop(t.brett().box(12), g);
        QCOMPARE(namenIn(t.brett().box(12)), QStringList{QStringLiteral("Zander, Zoe")});
        const auto zeile = t.form->tabelle().mitId(17);
        // 12 is past the 10 targets of course 1, so the table row gets course 2.
        QCOMPARE(zeile->gruppe, 12);
        QCOMPARE(zeile->parcours, 2);
        const R erwartet = R::gruppenwechsel(QStringLiteral("Zander, Zoe"), 17, 12, 2);
        // Both managers get the same group change.
        QTRY_COMPARE(t.manager.hole(), QList<R>{erwartet});
        QTRY_COMPARE(zweiter.hole(), QList<R>{erwartet});

        // Drop on G: group 0, course 0 on the wire, the course stays in the table.
        TGruppenListe* b5 = t.brett().box(5);
        b5->setCurrentRow(0);
        t.brett().DrgDrop(g, b5);
        QCOMPARE(namenIn(g), QStringList{QStringLiteral("Adler, Axel")});
        QCOMPARE(t.form->tabelle().mitId(18)->gruppe, 0);
        QCOMPARE(t.form->tabelle().mitId(18)->parcours, 1);
        const R zurück = R::gruppenwechsel(QStringLiteral("Adler, Axel"), 18, 0, 0);
        // Size 2, because hole() keeps the first record as well.
        QTRY_COMPARE(t.manager.hole().size(), 2);
        QCOMPARE(t.manager.hole().last(), zurück);
        QTRY_COMPARE(zweiter.hole().size(), 2);

        // Onto its own list, or with nothing selected: nothing happens.
        g->setCurrentRow(0);
        t.brett().DrgDrop(g, g);
        // A list never accepts a drag onto itself.
        QVERIFY(!t.brett().DrgOver(g, g));
        b5->clearSelection();
        // Board 12 still holds Zoe afterwards, so this drop moved nothing.
        t.brett().DrgDrop(t.brett().box(6), t.brett().box(12));
        QCOMPARE(namenIn(t.brett().box(12)), QStringList{QStringLiteral("Zander, Zoe")});

        // A marker sent over the own link after the no-op drops is the next record both
        // managers get: the drops sent nothing. By then a relay back to the own link of the
        // earlier changes would have arrived; it never gets one.
        const R marke = R::gruppenwechsel(QStringLiteral("Marke, Max"), 99, 3, 1);
        // Returns whether the record could be sent over the own link.
        QVERIFY(t.form->server().sendeGruppenwechsel(marke));
        QTRY_COMPARE(t.manager.hole().size(), 3);
        QCOMPARE(t.manager.hole().last(), marke);
        QTRY_COMPARE(zweiter.hole().size(), 3);
        QCOMPARE(t.form->server().eigeneVerbindungEmpfangen(), 0);
    }

    void gleichnamigeSchuetzenWerdenNichtVerwechselt()
    {
        // Two archers with the same name and different IDs.
        Turnier t(QStringLiteral("gleichnamig"),
                  {R::schütze(QStringLiteral("Meier, Max"), 1, 3, 1), R::schütze(QStringLiteral("Meier, Max"), 2, 4, 1)});
        QTRY_COMPARE(namenGesamt(t.brett()), 2);
        TGruppenListe* b4 = t.brett().box(4);
        b4->setCurrentRow(0);
        t.brett().DrgDrop(t.brett().box(5), b4);
        // Only the moved row, ID 2, changes group; ID 1 stays on board 3, and the record sent
        // carries ID 2.
        QCOMPARE(t.form->tabelle().mitId(2)->gruppe, 5);
        QCOMPARE(t.form->tabelle().mitId(1)->gruppe, 3);
        QTRY_COMPARE(t.manager.hole(), QList<R>{R::gruppenwechsel(QStringLiteral("Meier, Max"), 2, 5, 1)});
    }

    void keineFreigabeUnterLaufendemZiehen()
    {
        Turnier t(QStringLiteral("ziehen"), {R::schütze(QStringLiteral("Zieh, Zora"), 1, 2, 1)});
        QTRY_COMPARE(namenGesamt(t.brett()), 1);
        TGruppenListe* quelle = t.brett().box(2);
        // QPointer goes null when the widget is deleted, so it shows whether the old list is still
        // alive.
        QPointer<TGruppenListe> bewacht(quelle);
        // Marks a drag as running on board 2.
        quelle->OnZiehen(true);
        // A new header while the drag runs: the list under the drag stays alive.
        t.manager.sende({R::turnierKopf(QStringLiteral("Neu"), 1, 5, 5), R::schütze(QStringLiteral("Neu, Nils"), 7, 5, 1)});
        QTRY_COMPARE(t.form->windowTitle(), QStringLiteral("Kolventa [Neu]"));
        // The planned rebuild has come due and waits for the drag.
        QTRY_VERIFY(t.brett().umbauAufgeschoben());
        QVERIFY(bewacht);
        QCOMPARE(t.brett().anzahlBretter(), 24);
        // Ending the drag runs the deferred rebuild at once: the old list is deleted and the five
        // boards of the new header appear.
        quelle->OnZiehen(false);
        QVERIFY(!bewacht);
        QCOMPARE(t.brett().anzahlBretter(), 5);
        QTRY_COMPARE(namenIn(t.brett().box(5)), QStringList{QStringLiteral("Neu, Nils")});
    }

    void managerKommenUndGehen()
    {
        Turnier t(QStringLiteral("verbindungen"), {R::schütze(QStringLiteral("Bleibt, Berta"), 4, 2, 1)});
        QTRY_COMPARE(namenGesamt(t.brett()), 1);
        auto zweiter = std::make_unique<TestManager>();
        QVERIFY(zweiter->verbinde(t.form->server().tcpPort()));
        QTRY_COMPARE(t.form->server().verbindungen(), 2);
        // The second manager's connection clears the board.
        QCOMPARE(t.brett().anzahlBretter(), 0);
        zweiter->sende({R::turnierKopf(QStringLiteral("Frühjahrscup"), 2, 12, 24), R::schütze(QStringLiteral("Bleibt, Berta"), 4, 2, 1)});
        QTRY_COMPARE(t.brett().anzahlBretter(), 24);
        QTRY_COMPARE(namenGesamt(t.brett()), 1);

        // While one manager stays connected, dropping the other leaves board, lamp and notice as
        // they were.
        zweiter->socket.disconnectFromHost();
        QTRY_COMPARE(t.form->server().verbindungen(), 1);
        QCOMPARE(t.brett().anzahlBretter(), 24);
        QCOMPARE(namenGesamt(t.brett()), 1);
        QCOMPARE(t.form->lampenfarbe(), QColor(0, 255, 0));
        QVERIFY(!t.form->warteHinweisSichtbar());

        // With the last manager gone, the board, title, status and lamp all go back to the waiting
        // state.
        t.manager.socket.disconnectFromHost();
        QTRY_COMPARE(t.form->server().verbindungen(), 0);
        QCOMPARE(t.brett().anzahlBretter(), 0);
        QCOMPARE(t.brett().G()->count(), 0);
        QVERIFY(t.form->warteHinweisSichtbar());
        QCOMPARE(t.form->windowTitle(), QStringLiteral("Kolventa"));
        QCOMPARE(t.form->statusText(), QStringLiteral("Keine Verbindung zum Server"));
        QCOMPARE(t.form->lampenfarbe(), QColor(255, 0, 0));
        // A rebuild after Clear shows nothing until the next header.
        t.brett().UpdateGruppen();
        QCOMPARE(t.brett().anzahlBretter(), 0);
        QCOMPARE(t.brett().G()->count(), 0);
    }

    void sperrenUndFreigeben()
    {
        Turnier t(QStringLiteral("sperren"),
                  {R::schütze(QStringLiteral("Fest, Fritz"), 1, 3, 1), R::schütze(QStringLiteral("Frei, Frida"), 2, 0, 0)});
        QTRY_COMPARE(namenGesamt(t.brett()), 2);
        TGruppenListe* b3 = t.brett().box(3);
        const QImage vorher = b3->grab().toImage();
        const QImage labelVorher = t.brett().label(3)->grab().toImage();

        // Opens the board's context menu through its signal, waits until it is visible, triggers
        // the action by object name and hides the menu again.
        auto menü = [&](const char* aktion) {
            Q_EMIT b3->customContextMenuRequested(QPoint(5, 5));
            QMenu* m = t.brett().GruppeMenu();
            QTRY_VERIFY(m->isVisible());
            m->findChild<QAction*>(QString::fromLatin1(aktion))->trigger();
            m->hide();
        };
        menü("Gruppesperren1");
        QVERIFY(t.brett().istGesperrt(3));
        // A locked board takes no drops from G, starts no drags of its own and shows silver in
        // both list and label.
        QVERIFY(!b3->nimmtAn(t.brett().G()));
        QVERIFY(!b3->automatischesZiehen());
        QCOMPARE(b3->palette().color(QPalette::Base), QColor(192, 192, 192));
        QCOMPARE(hintergrund(t.brett().label(3)), QColor(192, 192, 192));
        // What is drawn, under the window's skin: an empty spot of the list is silver.
        QCOMPARE(b3->grab().toImage().pixelColor(b3->width() / 2, b3->height() - 10), QColor(192, 192, 192));
        // Changes from the manager still fill a locked board.
        t.manager.sende({R::schütze(QStringLiteral("Dazu, Dora"), 3, 3, 1)});
        QTRY_COMPARE(b3->count(), 2);
        QCOMPARE(hintergrund(t.brett().label(3)), QColor(192, 192, 192));
        t.manager.sende({R::schütze(QStringLiteral("Dazu, Dora"), 3, 0, 0)});
        QTRY_COMPARE(b3->count(), 1);

        menü("Gruppefreigeben1");
        QVERIFY(!t.brett().istGesperrt(3));
        QVERIFY(b3->nimmtAn(t.brett().G()));
        QVERIFY(b3->automatischesZiehen());
        // Unlocking brings back a picture identical to the one before the lock.
        QCOMPARE(b3->grab().toImage(), vorher);
        QCOMPARE(t.brett().label(3)->grab().toImage(), labelVorher);
        // The last row of G is Frida, and the now unlocked board takes her.
        t.brett().G()->setCurrentRow(t.brett().G()->count() - 1);
        t.brett().DrgDrop(b3, t.brett().G());
        QCOMPARE(b3->count(), 2);
    }

    void layoutUndMausrad()
    {
        // One course with 60 boards is more than the window shows, so the area scrolls vertically.
        Turnier t(QStringLiteral("layout"), {}, R::turnierKopf(QStringLiteral("Groß"), 1, 60, 60));
        QTRY_COMPARE(t.brett().anzahlBretter(), 60);
        auto* scroll = t.form->findChild<QScrollArea*>(QStringLiteral("ScrollBox1"));
        // The same rule as bretterProZeile: the width less 30, divided by 170.
        const int k = (scroll->width() - 30) / 170;
        QVERIFY(k > 1);
        QCOMPARE(t.brett().box(1)->pos(), QPoint(4, 24));
        QCOMPARE(t.brett().label(1)->pos(), QPoint(4, 4));
        QCOMPARE(t.brett().box(2)->pos(), QPoint(177, 24));
        // Board k + 1 is the first of the second row.
        QCOMPARE(t.brett().box(k + 1)->pos(), QPoint(4, 174 + 24));

        QScrollBar* leiste = scroll->verticalScrollBar();
        QCOMPARE(leiste->value(), 0);
        auto rad = [&](int delta) {
            // The wheel event goes to board 1, not to the scroll area; each notch of 120 moves the
            // area by one row of 174, and a negative delta scrolls down.
            QWheelEvent e(QPointF(50, 50), scroll->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(t.brett().box(1), &e);
        };
        rad(-120);
        QCOMPARE(leiste->value(), 174);
        rad(-120);
        QCOMPARE(leiste->value(), 348);
        rad(120);
        QCOMPARE(leiste->value(), 174);

        // The mouse over a board gives the focus to the board area, over G to G.
        t.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        QEvent hinein(QEvent::Enter);
        // Entering a board hands the focus to the scroll area, entering G to G, and a board's
        // label counts as the board.
        QApplication::sendEvent(t.brett().box(3), &hinein);
        QTRY_VERIFY(scroll->hasFocus());
        QApplication::sendEvent(t.brett().G(), &hinein);
        QTRY_VERIFY(t.brett().G()->hasFocus());
        QApplication::sendEvent(t.brett().label(3), &hinein);
        QTRY_VERIFY(scroll->hasFocus());

        // A narrower window gives fewer boards per row.
        t.form->resize(600, 700);
        // Board 3 now opens the second row, so only two boards fit per row.
        QTRY_COMPARE(t.brett().box(3)->pos(), QPoint(4, 174 + 24));
    }

    void mehrAls200Gruppen()
    {
        // 300 groups with 150 targets on course 1: the boards stop at 200, group 200 is on course
        // 2, and Hugo's group 250 has no board.
        Turnier t(QStringLiteral("zweihundert"),
                  {R::schütze(QStringLiteral("Vorn, Vera"), 1, 200, 2), R::schütze(QStringLiteral("Hinten, Hugo"), 2, 250, 2),
                   R::schütze(QStringLiteral("Ohne, Olga"), 3, 0, 0)},
                  R::turnierKopf(QStringLiteral("Riesig"), 2, 150, 300));
        QTRY_COMPARE(t.brett().anzahlBretter(), 200);
        QTRY_COMPARE(namenIn(t.brett().box(200)), QStringList{QStringLiteral("Vorn, Vera")});
        QCOMPARE(t.brett().label(200)->text(), QStringLiteral("P2 Scheibe 200 (1)"));
        QCOMPARE(namenIn(t.brett().G()), QStringList{QStringLiteral("Ohne, Olga")});
        // Group 250 has no board; the archer is kept unchanged in the table.
        QCOMPARE(t.form->tabelle().mitId(2)->gruppe, 250);
        // Hugo's name is on no list, so only Vera and Olga are counted.
        QCOMPARE(namenGesamt(t.brett()), 2);
    }

    void schlechteEingabenStoerenAndereVerbindungenNicht()
    {
        Turnier t(QStringLiteral("schlecht"), {R::schütze(QStringLiteral("Sicher, Sina"), 1, 1, 1)});
        QTRY_COMPARE(namenGesamt(t.brett()), 1);

        // Random bytes, then half a record and gone.
        TestManager wirr;
        QVERIFY(wirr.verbinde(t.form->server().tcpPort()));
        QTRY_COMPARE(t.form->server().verbindungen(), 2);
        // A fixed seed gives the same bytes on every run.
        QRandomGenerator zufall(99);
        // Forty record lengths plus 17 stray bytes, so the stream also ends in the middle of a
        // record.
        QByteArray müll(532 * 40 + 17, Qt::Uninitialized);
        for (char& c : müll)
            c = char(zufall.bounded(256));
        wirr.socket.write(müll);
        // The first 300 bytes of an encoded record, cut off before the connection ends.
        wirr.socket.write(R::schütze(QStringLiteral("Halb"), 5, 1, 1).kodieren().left(300));
        wirr.socket.disconnectFromHost();
        // The station reads everything before it sees the end of the connection.
        QTRY_COMPARE_WITH_TIMEOUT(t.form->server().verbindungen(), 1, Testumgebung::WarteMs);

        // The first manager sends a fresh list and it works as before.
        t.manager.sende({R::turnierKopf(QStringLiteral("Danach"), 1, 10, 10), R::schütze(QStringLiteral("Sicher, Sina"), 1, 2, 1)});
        QTRY_COMPARE(t.form->windowTitle(), QStringLiteral("Kolventa [Danach]"));
        QTRY_COMPARE(namenIn(t.brett().box(2)), QStringList{QStringLiteral("Sicher, Sina")});
        QCOMPARE(t.form->tabelle().anzahl(), 1);
    }

    void flutVonZufallsbytes()
    {
        Turnier t(QStringLiteral("flut"), {R::schütze(QStringLiteral("Sicher, Sina"), 1, 1, 1)});
        QTRY_COMPARE(namenGesamt(t.brett()), 1);
        // About 2000 random records, half of them headers: the boards are built for the last
        // header only, not once per header.
        TestManager wirr;
        QVERIFY(wirr.verbinde(t.form->server().tcpPort()));
        QRandomGenerator zufall(7);
        // 2000 record lengths of random bytes.
        QByteArray müll(532 * 2000, Qt::Uninitialized);
        for (char& c : müll)
            c = char(zufall.bounded(256));
        // Rebuilds are counted from here, so only those caused by the flood are measured.
        const int vorher = t.brett().aktualisierungen();
        QElapsedTimer uhr;
        uhr.start();
        // Waits until the station has taken the connection before writing.
        QTRY_COMPARE(t.form->server().verbindungen(), 2);
        wirr.socket.write(müll);
        wirr.socket.disconnectFromHost();
        // The station reads everything before it sees the end of the connection.
        QTRY_COMPARE_WITH_TIMEOUT(t.form->server().verbindungen(), 1, 30000);
        // The title has changed, which shows that some random record was taken as a header.
        QVERIFY(t.form->windowTitle() != QStringLiteral("Kolventa [Frühjahrscup] (P1 = Parcours1, P2 = Parcours 2)"));
        t.manager.sende({R::turnierKopf(QStringLiteral("Danach"), 1, 10, 10), R::schütze(QStringLiteral("Sicher, Sina"), 1, 2, 1)});
        QTRY_COMPARE(t.form->windowTitle(), QStringLiteral("Kolventa [Danach]"));
        QTRY_COMPARE(namenIn(t.brett().box(2)), QStringList{QStringLiteral("Sicher, Sina")});
        QCOMPARE(t.brett().anzahlBretter(), 10);
        qInfo("2000 Zufallsrecords: %lld ms, %d Neuaufbauten", uhr.elapsed(), t.brett().aktualisierungen() - vorher);
        // About 1000 headers must give fewer than 100 rebuilds.
        QVERIFY(t.brett().aktualisierungen() - vorher < 100);
    }

    void eigeneVerbindungKommtWiederUndNeuStarten()
    {
        auto form = neueStation(QStringLiteral("neustart"));
        QTRY_VERIFY(form->server().eigeneVerbindungSteht());
        const quint16 port = form->server().tcpPort();

        // A restart listens again on the same TCP port and builds the own link anew, still without
        // managers.
        form->Neustarten1Click();
        QVERIFY(form->server().hört());
        QVERIFY(form->server().antwortet());
        QCOMPARE(form->server().tcpPort(), port);
        QTRY_VERIFY(form->server().eigeneVerbindungSteht());
        QCOMPARE(form->server().verbindungen(), 0);

        TestManager m;
        QVERIFY(m.verbinde(port));
        m.sende({R::turnierKopf(QStringLiteral("Nach Neustart"), 1, 4, 4), R::schütze(QStringLiteral("A"), 1, 0, 0)});
        QTRY_COMPARE(form->brett().G()->count(), 1);
        QCOMPARE(form->server().verbindungen(), 1);

        // "Aktualisieren" rebuilds from the table.
        form->brett().G()->clear();
        form->Aktualisieren1Click();
        QCOMPARE(form->brett().G()->count(), 1);

        // Group changes still make it through the own link after the restart.
        form->brett().G()->setCurrentRow(0);
        // A, in group 0, is dropped onto board 4 of a one-course tournament and becomes group 4,
        // course 1.
        form->brett().DrgDrop(form->brett().box(4), form->brett().G());
        QTRY_COMPARE(m.hole(), QList<R>{R::gruppenwechsel(QStringLiteral("A"), 1, 4, 1)});

        // A restart closes the managers' connections too: back to waiting.
        form->Neustarten1Click();
        QTRY_COMPARE(m.socket.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(form->server().verbindungen(), 0);
        QCOMPARE(form->statusText(), QStringLiteral("Keine Verbindung zum Server"));
        QCOMPARE(form->lampenfarbe(), QColor(255, 0, 0));
        QCOMPARE(form->brett().anzahlBretter(), 0);
        QVERIFY(form->warteHinweisSichtbar());
        QTRY_VERIFY(form->server().eigeneVerbindungSteht());
    }

    void eigeneVerbindungWirdSofortNeuAufgebaut()
    {
        auto form = neueStation(QStringLiteral("eigene"));
        QTRY_VERIFY(form->server().eigeneVerbindungSteht());
        // Looks up the station's internal server and client sockets by their object names.
        auto* server = form->server().findChild<QTcpServer*>(QStringLiteral("Server"));
        QVERIFY(server);
        // Without managers the only server connection is the own link: cut it from the server side.
        QList<QTcpSocket*> offen = server->findChildren<QTcpSocket*>();
        QCOMPARE(offen.size(), 1);
        auto* client = form->server().findChild<QTcpSocket*>(QStringLiteral("Client"));
        // Keeps the client's local port, so the new connection can be told apart by its different
        // port.
        const quint16 vorher = client->localPort();
        offen.first()->abort();
        // The client is connected again from a new port, with no restart called.
        QTRY_VERIFY(client->state() == QAbstractSocket::ConnectedState && client->localPort() != vorher);
        QCOMPARE(form->server().verbindungen(), 0);
        QCOMPARE(form->statusText(), QStringLiteral("Keine Verbindung zum Server"));

        TestManager m;
        QVERIFY(m.verbinde(form->server().tcpPort()));
        m.sende({R::turnierKopf(QStringLiteral("Wieder da"), 1, 3, 3), R::schütze(QStringLiteral("B"), 2, 1, 1)});
        // box(1) is null until the header builds the boards, so the test counts 0 until then.
        QTRY_COMPARE(form->brett().box(1) ? form->brett().box(1)->count() : 0, 1);
        QCOMPARE(form->server().verbindungen(), 1);
        form->brett().box(1)->setCurrentRow(0);
        form->brett().DrgDrop(form->brett().box(3), form->brett().box(1));
        QTRY_COMPARE(m.hole(), QList<R>{R::gruppenwechsel(QStringLiteral("B"), 2, 3, 1)});
    }

    void skins()
    {
        auto form = neueStation(QStringLiteral("skins"));
        // The default skin.
        QCOMPARE(form->skin(), QStringLiteral("MyWood"));
        // Menu action object name, paired with the skin it chooses.
        const QList<std::pair<QString, QString>> menü = {{QStringLiteral("Neutral1"), QStringLiteral("MyNeutral")},
                                                         {QStringLiteral("MacMetall1"), QStringLiteral("Mac Metal")},
                                                         {QStringLiteral("Wood1"), QStringLiteral("MyWood")}};
        for (const auto& [aktion, skin] : menü) {
            form->findChild<QAction*>(aktion)->trigger();
            QCOMPARE(form->skin(), skin);
            QVERIFY(!form->styleSheet().isEmpty());
        }
        form->wähleSkin(QStringLiteral("Kara Kum"));
        QCOMPARE(form->skin(), QStringLiteral("Kara Kum"));
        // An unknown skin name leaves the current skin in place.
        form->wähleSkin(QStringLiteral("Unbekannt"));
        QCOMPARE(form->skin(), QStringLiteral("Kara Kum"));
    }

    void bildschirmfotos()
    {
        QList<R> schützen;
        const QStringList namen = {QStringLiteral("Müller, Hans"),  QStringLiteral("Özdemir, Aylin"), QStringLiteral("Bauer, Jörg"),
                                   QStringLiteral("Schäfer, Lena"), QStringLiteral("Weiß, Paul"),     QStringLiteral("Krüger, Tom"),
                                   QStringLiteral("Zimmer, Uwe")};
        int id = 1;
        // Group g gets g % 4 names, with 5 more in group 2 (7, red) and 4 more in group 6 (6,
        // yellow); groups 4 and 8 stay empty.
        for (int gruppe = 1; gruppe <= 10; ++gruppe)
            for (int i = 0; i < (gruppe % 4) + (gruppe == 2 ? 5 : 0) + (gruppe == 6 ? 4 : 0); ++i, ++id)
                schützen << R::schütze(namen[(gruppe + i) % namen.size()] + QLatin1Char(' ') + QString::number(id), id, gruppe, 1);
        // Two archers without a group, for the G list.
        schützen << R::schütze(QStringLiteral("Neumann, Ida"), id, 0, 0) << R::schütze(QStringLiteral("Vogel, Kai"), id + 1, 0, 0);

        Turnier eins(QStringLiteral("foto1"), schützen, R::turnierKopf(QStringLiteral("Vereinsturnier"), 1, 12, 12));
        QTRY_COMPARE(namenGesamt(eins.brett()), schützen.size());
        eins.form->resize(1100, 700);
        Testumgebung::ruhe();
        Testumgebung::bildschirmfoto(eins.form.get(), QStringLiteral("kolventa_ein_parcours"));

        // With 8 targets on course 1, even groups move up by 6 onto course 2: group 2's seven
        // names go to 8, and odd group 9 stays beyond 8.
        QList<R> zwei = schützen;
        for (R& r : zwei)
            if (r.Gruppe > 0 && r.Gruppe % 2 == 0)
                r.Gruppe += 6;
        Turnier beide(QStringLiteral("foto2"), zwei, R::turnierKopf(QStringLiteral("Frühjahrscup"), 2, 8, 16));
        QTRY_COMPARE(namenGesamt(beide.brett()), zwei.size());
        beide.form->resize(1100, 700);
        Testumgebung::ruhe();
        Testumgebung::bildschirmfoto(beide.form.get(), QStringLiteral("kolventa_zwei_parcours"));
        // The boards keep their colours under every theme.
        for (const QString& skin : {QStringLiteral("Mac Metal"), QStringLiteral("MyNeutral")}) {
            beide.form->wähleSkin(skin);
            Testumgebung::ruhe();
            // Board 9 is on course 2, so aqua; board 8 holds seven names, so red, and its red text
            // is really drawn under each theme.
            QCOMPARE(hintergrund(beide.brett().label(9)), QColor(0, 255, 255));
            QCOMPARE(schrift(beide.brett().label(8)), QColor(255, 0, 0));
            QVERIFY(zeigtFarbe(beide.brett().label(8), QColor(255, 0, 0)));
            Testumgebung::bildschirmfoto(beide.form.get(), QStringLiteral("kolventa_") + QString(skin).remove(QLatin1Char(' ')));
        }

        // A station without a manager, for the waiting screen.
        auto wartend = neueStation(QStringLiteral("foto3"), {1000, 600});
        Testumgebung::ruhe();
        Testumgebung::bildschirmfoto(wartend.get(), QStringLiteral("kolventa_wartet"));
    }

    void zweiterStartEndetStill()
    {
        const QString tmp = Testumgebung::neuerOrdner(QStringLiteral("prozesse"));
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // The station puts its temp file in TMPDIR, so the file shows up in the test's own folder.
        umgebung.insert(QStringLiteral("TMPDIR"), tmp);
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        umgebung.insert(QStringLiteral("VENDREL_LOCAL_IP"), QStringLiteral("127.0.0.1"));
        umgebung.insert(QStringLiteral("VENDREL_STATION_ADDRESS"), QStringLiteral("127.0.0.1"));
        // Ports of our own, free right now.
        QUdpSocket u;
        QTcpServer s;
        QVERIFY(u.bind(QHostAddress::LocalHost, 0) && s.listen(QHostAddress::LocalHost, 0));
        umgebung.insert(QStringLiteral("VENDREL_UDP_PORT"), QString::number(u.localPort()));
        umgebung.insert(QStringLiteral("VENDREL_TCP_PORT"), QString::number(s.serverPort()));
        // Closed again, so the station processes can bind these ports.
        u.close();
        s.close();

        QProcess erster;
        erster.setProcessEnvironment(umgebung);
        erster.start(QStringLiteral(KOLVENTA_PROGRAMM), {});
        QVERIFY(erster.waitForStarted());
        // The temp file shows that the first instance is up.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(tmp + QStringLiteral("/Kolventa.tmp")), Testumgebung::WarteMs);

        QProcess zweiter;
        zweiter.setProcessEnvironment(umgebung);
        zweiter.start(QStringLiteral(KOLVENTA_PROGRAMM), {});
        // A second instance exits by itself with code 0 and no output, while the first keeps
        // running.
        QVERIFY(zweiter.waitForFinished(Testumgebung::WarteMs));
        QCOMPARE(zweiter.exitCode(), 0);
        QVERIFY(zweiter.readAll().isEmpty());
        QCOMPARE(erster.state(), QProcess::Running);

        erster.terminate();
        QVERIFY(erster.waitForFinished(Testumgebung::WarteMs));
    }
};

VENDREL_TEST_MAIN(TestKolventa)
#include "tst_kolventa.moc"
