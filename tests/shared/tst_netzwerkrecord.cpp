// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/entdeckung.h"
#include "shared/netzwerkeinstellungen.h"
#include "shared/netzwerkrecord.h"
#include "shared/recordleser.h"
#include "shared/recordsenden.h"
#include "tests/support/testumgebung.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

namespace {
// Reads a signed 32-bit little-endian integer starting at offset. The caller must make sure offset
// + 4 stays inside the array.
qint32 zahlBei(const QByteArray& b, int offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

// Reads a length-prefixed text. The byte at offset, read as unsigned, gives the length (0 to 255),
// and that many bytes follow it. mid returns fewer bytes if the array ends first.
QByteArray textBei(const QByteArray& b, int offset)
{
    return b.mid(offset + 1, static_cast<unsigned char>(b.at(offset)));
}

// A connected pair of sockets on loopback.
struct Paar
{
    QTcpServer server;
    QTcpSocket client;
    QTcpSocket* gegenstelle = nullptr;

    // Listens on a free loopback port (port 0 lets the system choose), connects the client to it
    // and accepts the connection on the server side. The accepted socket is created as a child of
    // the server. The method returns false if listening fails, if either wait times out, or if no
    // connection is pending.
    bool verbinde()
    {
        if (!server.listen(QHostAddress::LocalHost, 0))
            return false;
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        if (!client.waitForConnected(Testumgebung::WarteMs) || !server.waitForNewConnection(Testumgebung::WarteMs))
            return false;
        gegenstelle = server.nextPendingConnection();
        return gegenstelle != nullptr;
    }
};
} // namespace

class TestNetzwerkrecord : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A record is 532 bytes. It holds two text fields of 1 length byte plus 255 bytes each, at
    // offsets 0 and 256, followed by five 32-bit integers at 512, 516, 520, 524 and 528. The
    // header record has -1 in the first two integers, written as four 0xFF bytes, and then the
    // three arguments. Its name is stored as Windows-1252, so "ü" becomes the single byte 0xFC.
    void kopfHatDasFesteLayout()
    {
        const QByteArray b = TNetzwerkRecord::turnierKopf(QStringLiteral("Frühjahr"), 2, 12, 24).kodieren();
        QCOMPARE(b.size(), 532);
        QCOMPARE(textBei(b, 0), QByteArray("Anmeldung"));
        QCOMPARE(textBei(b, 256), QByteArray("Fr\xFChjahr"));
        QCOMPARE(zahlBei(b, 512), -1);
        QCOMPARE(b.mid(512, 4), QByteArray("\xFF\xFF\xFF\xFF"));
        QCOMPARE(zahlBei(b, 516), -1);
        QCOMPARE(zahlBei(b, 520), 2);
        QCOMPARE(b.mid(524, 4), QByteArray("\x0C\x00\x00\x00", 4));
        QCOMPARE(zahlBei(b, 528), 24);
    }

    // Each row gives a name, the bytes expected in the record and the text expected after
    // decoding. Characters that Windows-1252 can encode become single bytes, including the upper
    // range such as € and Ÿ. Characters it cannot encode each become one '?', and the emoji also
    // gives just one '?' although it takes two UTF-16 units. The bytes 0x81 and 0x9D come back as
    // U+0081 and U+009D.
    void texteIn1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("zurück");
        QTest::newRow("umlaute") << QStringLiteral("ÄÖÜäöüß") << QByteArray("\xC4\xD6\xDC\xE4\xF6\xFC\xDF") << QStringLiteral("ÄÖÜäöüß");
        QTest::newRow("obere zeichen") << QStringLiteral("€„…Œ™Ÿ") << QByteArray("\x80\x84\x85\x8C\x99\x9F") << QStringLiteral("€„…Œ™Ÿ");
        QTest::newRow("nicht darstellbar") << QStringLiteral("aΩ😀b") << QByteArray("a??b") << QStringLiteral("a??b");
        QTest::newRow("leer") << QString() << QByteArray() << QString();
        QTest::newRow("anfuehrungszeichen") << QStringLiteral("O\"Neil") << QByteArray("O\"Neil") << QStringLiteral("O\"Neil");
        QTest::newRow("unbelegte bytes") << QStringLiteral("\u0081\u009D") << QByteArray("\x81\x9D") << QStringLiteral("\u0081\u009D");
    }
    void texteIn1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, zurück);
        const QByteArray b = TNetzwerkRecord::schütze(text, 1, 0, 0).kodieren();
        QCOMPARE(textBei(b, 256), bytes);
        QCOMPARE(TNetzwerkRecord::dekodieren(b)->Name, zurück);
    }

    // The name alternates between a letter and 'ß'. Every one of these characters is one byte in
    // Windows-1252, so the length byte at 256 equals the character count up to its cap of 255.
    void langeNamenWerdenBei255Geschnitten_data()
    {
        QTest::addColumn<int>("länge");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("254") << 254 << 254;
        QTest::newRow("255 fuellt das feld") << 255 << 255;
        QTest::newRow("256") << 256 << 255;
        QTest::newRow("1000") << 1000 << 255;
    }
    void langeNamenWerdenBei255Geschnitten()
    {
        QFETCH(int, länge);
        QFETCH(int, erwartet);
        QString name;
        for (int i = 0; i < länge; ++i)
            name.append(i % 2 ? QChar(u'ß') : QChar(u'a' + i % 26));
        const QByteArray b = TNetzwerkRecord::schütze(name, 7, 3, 1).kodieren();
        QCOMPARE(b.size(), 532);
        QCOMPARE(static_cast<unsigned char>(b.at(256)), erwartet);
        const auto r = TNetzwerkRecord::dekodieren(b);
        QCOMPARE(r->Name, name.left(erwartet));
        QCOMPARE(r->ID, 7); // the name never spills into the integers
    }

    void jederLaengenbyteWirdGelesen()
    {
        // Arbitrary bytes after the length are ignored; every length 0..255 is valid.
        QByteArray b(532, '\xE9');
        // For each Befehl length l, the name length is set to 255 - l, so every length from 0 to
        // 255 is used in both fields. The filler byte 0xE9 decodes to 'é'.
        for (int l = 0; l <= 255; ++l) {
            b[0] = static_cast<char>(l);
            b[256] = static_cast<char>(255 - l);
            const auto r = TNetzwerkRecord::dekodieren(b);
            QVERIFY(r);
            QCOMPARE(r->Befehl, QString(l, QChar(u'é')));
            QCOMPARE(r->Name.size(), 255 - l);
        }
        // dekodieren accepts exactly 532 bytes. One byte less or one byte more gives no record.
        QVERIFY(!TNetzwerkRecord::dekodieren(b.left(531)));
        QVERIFY(!TNetzwerkRecord::dekodieren(QByteArray(b + 'x')));
    }

    void grenzwerteUeberstehenDenHinUndRueckweg()
    {
        // The integer fields are set to the extremes INT32_MIN, INT32_MAX, 0 and -1, and the name
        // contains a comma and an umlaut. Every field must come back unchanged after encoding and
        // decoding.
        const TNetzwerkRecord r{QStringLiteral("Gruppe"), QStringLiteral("Müller, Hans"), INT32_MIN, INT32_MAX, 0, -1, 32001};
        QCOMPARE(*TNetzwerkRecord::dekodieren(r.kodieren()), r);
    }

    // Judging by these checks, the deletion mark is held in Name and the group change in Befehl.
    // Both are compared exactly, so a change of case, a trailing space or a shorter word no longer
    // matches.
    void befehleWerdenExaktVerglichen()
    {
        TNetzwerkRecord r = TNetzwerkRecord::löschung(5);
        QVERIFY(r.istLöschung());
        r.Name = QStringLiteral("delete");
        QVERIFY(!r.istLöschung());
        r.Name = QStringLiteral("Delete ");
        QVERIFY(!r.istLöschung());
        QVERIFY(TNetzwerkRecord::gruppenwechsel(QStringLiteral("A"), 1, 0, 0).istGruppenwechsel());
        r.Befehl = QStringLiteral("Gruppen");
        QVERIFY(!r.istGruppenwechsel());
    }

    // Each row cuts the 1064 bytes of two records into pieces of the listed sizes: all at once,
    // byte by byte, split just before the record boundary (531 + 533), or with single bytes at
    // both ends. Every cut must yield the same two records and leave nothing buffered.
    void leserGibtJedenVollstaendigenRecordInReihenfolge_data()
    {
        QTest::addColumn<QList<int>>("stücke");
        QTest::newRow("1064 in einem") << QList<int>{1064};
        QTest::newRow("byteweise") << QList<int>(1064, 1);
        QTest::newRow("531 + 533") << QList<int>{531, 533};
        QTest::newRow("1 + 1062 + 1") << QList<int>{1, 1062, 1};
    }
    void leserGibtJedenVollstaendigenRecordInReihenfolge()
    {
        QFETCH(QList<int>, stücke);
        const TNetzwerkRecord kopf = TNetzwerkRecord::turnierKopf(QStringLiteral("Cup"), 1, 20, 20);
        const TNetzwerkRecord schütze = TNetzwerkRecord::schütze(QStringLiteral("Bär, Anna"), 3, 4, 1, -1, 12);
        const QByteArray strom = kopf.kodieren() + schütze.kodieren();

        RecordLeser leser;
        QList<TNetzwerkRecord> erhalten;
        qsizetype pos = 0;
        for (int n : stücke) {
            leser.verarbeite(QByteArrayView(strom).sliced(pos, n), [&](const TNetzwerkRecord& r) { erhalten.append(r); });
            pos += n;
        }
        QCOMPARE(erhalten, (QList<TNetzwerkRecord>{kopf, schütze}));
        QCOMPARE(leser.gepuffert(), 0);

        // The same through the pull interface from a device.
        QBuffer puffer;
        // The device holds two records plus the first 100 bytes of a third. nächster returns the
        // two records and then nothing, and it keeps those 100 bytes buffered.
        puffer.setData(strom + strom.left(100));
        puffer.open(QIODevice::ReadOnly);
        RecordLeser zieher;
        QCOMPARE(*zieher.nächster(puffer), kopf);
        QCOMPARE(*zieher.nächster(puffer), schütze);
        QVERIFY(!zieher.nächster(puffer));
        QCOMPARE(zieher.gepuffert(), 100);
    }

    // The fixed seed 4711 makes every run use the same data: 500 chunks of 1 to 4999 random bytes.
    // Every 532 bytes form a record whatever they contain, so the record count must be bytes / 532
    // and the buffer must hold bytes % 532. The buffer never reaches a full record.
    void zufallsbytesBleibenBegrenzt()
    {
        QRandomGenerator zufall(4711);
        RecordLeser leser;
        qsizetype bytes = 0;
        int records = 0;
        for (int i = 0; i < 500; ++i) {
            QByteArray stück(static_cast<int>(zufall.bounded(1, 5000)), Qt::Uninitialized);
            for (char& c : stück)
                c = static_cast<char>(zufall.bounded(256));
            bytes += stück.size();
            leser.verarbeite(stück, [&](const TNetzwerkRecord& r) {
                ++records;
                QVERIFY(r.Befehl.size() <= 255 && r.Name.size() <= 255);
            });
            QVERIFY(leser.gepuffert() < 532);
        }
        QCOMPARE(records, bytes / 532);
        QCOMPARE(leser.gepuffert(), bytes % 532);
    }

    void keinLesenNachDemSchliessen()
    {
        // A connection that closed while a record was handled (its end arrived meanwhile):
        // the reader stops without touching the closed device, so no warning is logged.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("device not open")));
        QBuffer quelle;
        quelle.setData(TNetzwerkRecord::schütze(QStringLiteral("Halb"), 1, 1, 1).kodieren().left(300));
        QVERIFY(quelle.open(QIODevice::ReadOnly));
        RecordLeser leser;
        QVERIFY(!leser.nächster(quelle));
        QCOMPARE(leser.gepuffert(), 300);
        quelle.close();
        // After the device is closed, nächster still returns nothing and the 300 partial bytes
        // stay buffered.
        QVERIFY(!leser.nächster(quelle));
        QCOMPARE(leser.gepuffert(), 300);
    }

    // Two records are sent over a real loopback connection. sendeVollständig must hand over
    // everything before it returns, so the client has nothing left to write. The receiving side
    // waits until both records (1064 bytes) have arrived and then pulls them out in order.
    void sendenUeberEchteSockets()
    {
        Paar paar;
        QVERIFY(paar.verbinde());
        const auto a = TNetzwerkRecord::turnierKopf(QStringLiteral("Cup"), 2, 12, 24);
        const auto b = TNetzwerkRecord::gruppenwechsel(QStringLiteral("Öz, Ümit"), 31999, 12, 2);
        QVERIFY(sendeVollständig(&paar.client, a));
        QVERIFY(sendeVollständig(&paar.client, b));
        QCOMPARE(paar.client.bytesToWrite(), 0);

        RecordLeser leser;
        QList<TNetzwerkRecord> erhalten;
        QTRY_VERIFY_WITH_TIMEOUT(paar.gegenstelle->bytesAvailable() >= 1064, Testumgebung::WarteMs);
        while (auto r = leser.nächster(*paar.gegenstelle))
            erhalten.append(*r);
        QCOMPARE(erhalten, (QList<TNetzwerkRecord>{a, b}));
    }

    void sendenGibtAufStattEwigZuWarten()
    {
        // Not connected at all.
        QTcpSocket los;
        QVERIFY(!sendeVollständig(&los, TNetzwerkRecord::löschung(1)));
        QVERIFY(!sendeVollständig(nullptr, TNetzwerkRecord::löschung(1)));

        // A peer that never reads: the system buffers fill up and the sender gives up at its
        // time limit with the bytes still unsent. (A quiet machine returns in well under a
        // second; the upper bound only says "it returned".)
        {
            Paar paar;
            QVERIFY(paar.verbinde());
            // A read buffer of 1 byte keeps the receiving socket from draining the connection. The
            // system buffers therefore fill up and the sender cannot finish.
            paar.gegenstelle->setReadBufferSize(1);
            QElapsedTimer uhr;
            uhr.start();
            // A 64 MiB payload cannot fit into the stalled connection, so the call must return
            // false when its time limit runs out, with bytes still waiting to be written.
            QVERIFY(!sendeVollständig(&paar.client, QByteArray(64 * 1024 * 1024, 'x'), 300));
            QVERIFY(paar.client.bytesToWrite() > 0);
            QVERIFY2(uhr.elapsed() < 120000, qPrintable(QString::number(uhr.elapsed())));
        }

        // A peer that goes away while the sender waits: the sender ends with the connection,
        // long before its (generous) time limit.
        {
            Paar paar;
            QVERIFY(paar.verbinde());
            paar.gegenstelle->setReadBufferSize(1);
            // 100 ms after the start, the receiving side aborts the connection while the sender is
            // still waiting.
            QTimer::singleShot(100, paar.gegenstelle, [&] { paar.gegenstelle->abort(); });
            QElapsedTimer uhr;
            uhr.start();
            QVERIFY(!sendeVollständig(&paar.client, QByteArray(64 * 1024 * 1024, 'x'), 240000));
            QVERIFY(paar.client.state() != QAbstractSocket::ConnectedState);
            QVERIFY2(uhr.elapsed() < 120000, qPrintable(QString::number(uhr.elapsed())));
        }
    }

    void einstellungenAusDerUmgebung_data()
    {
        QTest::addColumn<QByteArray>("adresse");
        QTest::addColumn<QByteArray>("ip");
        QTest::addColumn<QByteArray>("udp");
        QTest::addColumn<QByteArray>("tcp");
        QTest::addColumn<QString>("erwAdresse");
        QTest::addColumn<QString>("erwIp");
        QTest::addColumn<int>("erwUdp");
        QTest::addColumn<int>("erwTcp");
        QTest::newRow("gesetzt") << QByteArray("127.0.0.1") << QByteArray(" 127.0.0.2 ") << QByteArray("40000") << QByteArray("40001")
                                 << QStringLiteral("127.0.0.1") << QStringLiteral("127.0.0.2") << 40000 << 40001;
        QTest::newRow("unbrauchbar") << QByteArray("::1") << QByteArray("300.1.1.1") << QByteArray("0") << QByteArray("70000")
                                     << QStringLiteral("255.255.255.255") << QString() << 39196 << 8181;
        QTest::newRow("text") << QByteArray("station") << QByteArray("x") << QByteArray("abc") << QByteArray("-5")
                              << QStringLiteral("255.255.255.255") << QString() << 39196 << 8181;
    }
    void einstellungenAusDerUmgebung()
    {
        QFETCH(QByteArray, adresse);
        QFETCH(QByteArray, ip);
        QFETCH(QByteArray, udp);
        QFETCH(QByteArray, tcp);
        QFETCH(QString, erwAdresse);
        QFETCH(QString, erwIp);
        QFETCH(int, erwUdp);
        QFETCH(int, erwTcp);
        // Only the two address variables are saved and restored. The port variables are simply
        // unset afterwards.
        const QByteArray gemerkt[2] = {qgetenv("VENDREL_STATION_ADDRESS"), qgetenv("VENDREL_LOCAL_IP")};
        qputenv("VENDREL_STATION_ADDRESS", adresse);
        qputenv("VENDREL_LOCAL_IP", ip);
        qputenv("VENDREL_UDP_PORT", udp);
        qputenv("VENDREL_TCP_PORT", tcp);
        QCOMPARE(Netzwerkeinstellungen::stationsAdresse().toString(), erwAdresse);
        // Without a usable override the announced address is the computer's own.
        QCOMPARE(Netzwerkeinstellungen::lokaleIP(), erwIp.isEmpty() ? Netzwerkeinstellungen::ersteIPv4Adresse() : erwIp);
        QCOMPARE(Netzwerkeinstellungen::udpPort(), erwUdp);
        QCOMPARE(Netzwerkeinstellungen::tcpPort(), erwTcp);
        qputenv("VENDREL_STATION_ADDRESS", gemerkt[0]);
        qputenv("VENDREL_LOCAL_IP", gemerkt[1]);
        qunsetenv("VENDREL_UDP_PORT");
        qunsetenv("VENDREL_TCP_PORT");
    }

    // The discovery request is the two bytes "IP", and the answer is the bare address text.
    // adresseAus trims blanks and line ends, and empty input gives a null string.
    void entdeckungsDatagramme()
    {
        QCOMPARE(Entdeckung::anfrage(), QByteArray("IP"));
        QCOMPARE(Entdeckung::antwort(QStringLiteral("127.0.0.1")), QByteArray("127.0.0.1"));
        QCOMPARE(Entdeckung::adresseAus(" 127.0.0.7\r\n"), QStringLiteral("127.0.0.7"));
        QCOMPARE(Entdeckung::adresseAus(QByteArray()), QString());
    }
};

VENDREL_TEST_MAIN(TestNetzwerkrecord)
#include "tst_netzwerkrecord.moc"
