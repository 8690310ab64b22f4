// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "registration/installation.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"
#include "tests/web/anfrage.h"
#include "web/ergebnisnetz.h"
#include "web/installation.h"
#include "web/zugang.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTcpServer>

namespace {
constexpr int Anmeldung = 2;
// The longest the window's thread may wait for another program's lock, in ms.
constexpr int HöchsteWartezeit = 100;

quint16 freierPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// 28 targets, 60 archers: archer 1 shoots in group 1. 20 + 16 + 14 = 50 points.
QByteArray fünfzigFür(qint64 id)
{
    QByteArray werte = "20,16,14";
    for (int i = 3; i < 28; ++i)
        werte += ",0";
    return "{\"id\":" + QByteArray::number(id) + ",\"werte\":[" + werte + "]}";
}

QByteArray post(const QString& token, const QByteArray& körper)
{
    return "POST /erfassen/" + token.toLatin1() +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(körper.size()) +
           "\r\n\r\n" + körper;
}

QVariant wert(Datenbank& db, const QString& sql)
{
    QSqlQuery q(db.sql());
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

} // namespace

// Another program reads the tournament file (a backup, a virus scanner) and holds its read
// lock: the desk must not stand still waiting for it. The phone is told to try again at once
// and stores nothing; a registration typed at the desk fails with the German message and
// keeps what was typed; both go through once the lock is gone.
class TestSperre : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gesperrteDateiHaeltDenTischNichtAuf()
    {
        const quint16 port = freierPort();
        qputenv("VENDREL_WEB_ADDRESS", "127.0.0.1");
        qputenv("VENDREL_WEB_PORT", QByteArray::number(port));
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("sperre")) + QStringLiteral("/t.tm4"), {}, 60);
        TMainFRM main;
        ErgebnisNetz& netz = installiereNetz(main);
        installiereAnmeldung(main);
        QVERIFY(main.öffneTurnierDatei(pfad));
        main.show();
        QVERIFY(netz.schalte(true));
        Datenbank& db = *main.DBTurnier();
        const QString token = Zugang::tokenVon(db, 1, 1);
        QVERIFY(!token.isEmpty());

        // Every wait for the lock on the window's thread is short.
        QVERIFY2(db.wartezeit() <= HöchsteWartezeit, qPrintable(QString::number(db.wartezeit())));

        main.oeffneModulKnopf(Anmeldung);
        QWidget* fenster = main.modul(Anmeldung);
        QVERIFY(fenster);
        auto* name = fenster->findChild<QComboBox*>(QStringLiteral("Name"));
        auto* verein = fenster->findChild<QComboBox*>(QStringLiteral("Verein"));
        auto* speichern = fenster->findChild<QPushButton*>(QStringLiteral("Speichern"));
        QVERIFY(name && verein && speichern);
        const QVariant schützenVorher = wert(db, QStringLiteral("SELECT COUNT(*) FROM \"Schütze\""));
        {
            Lesesperre sperre(pfad);
            QVERIFY(sperre.hält());
            QElapsedTimer uhr;
            uhr.start();
            const Antwort a = sende(port, post(token, fünfzigFür(1)));
            QCOMPARE(a.status, 503);
            qInfo("Telefon bei gesperrter Datei: 503 nach %lld ms", qint64(uhr.elapsed()));
            QCOMPARE(wert(db, QStringLiteral("SELECT Punkte1 FROM \"Schütze\" WHERE ID = 1")).toInt(), 0);

            Dialoge::leereProtokoll();
            name->setEditText(QStringLiteral("Lea Walter"));
            verein->setEditText(QStringLiteral("SV Nord"));
            for (const char* box : {"Klasse", "Bogen"})
                fenster->findChild<QComboBox*>(QString::fromLatin1(box))->setCurrentIndex(0);
            speichern->click();
            const QList<Dialoge::Gezeigt> gezeigt = Dialoge::gezeigt();
            QCOMPARE(gezeigt.size(), 1);
            QVERIFY2(gezeigt.at(0).text.contains(QStringLiteral("Die Datei wird von einem anderen Programm benutzt.")),
                     qPrintable(gezeigt.at(0).text));
            QCOMPARE(name->currentText(), QStringLiteral("Lea Walter"));
            QCOMPARE(verein->currentText(), QStringLiteral("SV Nord"));
            QCOMPARE(wert(db, QStringLiteral("SELECT COUNT(*) FROM \"Schütze\"")), schützenVorher);
        }
        const Antwort nochmal = sende(port, post(token, fünfzigFür(1)));
        QCOMPARE(nochmal.status, 200);
        QCOMPARE(wert(db, QStringLiteral("SELECT Punkte1 FROM \"Schütze\" WHERE ID = 1")).toInt(), 50);
        speichern->click();
        QCOMPARE(wert(db, QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE Name = 'Lea Walter'")).toInt(), 1);
        main.SchließeAlleModulfenster();
    }
};

VENDREL_TEST_MAIN(TestSperre)
#include "tst_sperre.moc"
