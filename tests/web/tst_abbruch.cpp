// SPDX-License-Identifier: GPL-3.0-or-later
// The desk program killed (kill -9) at a random moment while phones store scores over HTTP
// and the desk imports registrations: every score a phone heard "Gespeichert" for is in the
// file, every import is in it whole or not at all, and the file is sound.
#include "core/datenbank.h"
#include "tests/support/testumgebung.h"
#include "tests/web/anfrage.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <map>

namespace {
// The six targets' values of an archer (erfassungsdienst's tournament has six targets).
QVector<int> werteVon(qint64 id)
{
    return {id % 2 ? 20 : 14, 10, 8, 4, int(id % 3) * 8, 0};
}
int summe(const QVector<int>& w)
{
    return std::accumulate(w.begin(), w.end(), 0);
}

Antwort poste(quint16 port, const QString& token, qint64 id, const QString& kennung)
{
    QJsonArray werte;
    for (int w : werteVon(id))
        werte.append(w);
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("werte"), werte},
                                                      {QStringLiteral("einreichung"), kennung}})
                                .toJson(QJsonDocument::Compact);
    return sende(port, "POST /erfassen/" + token.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                           QByteArray::number(body.size()) + "\r\n\r\n" + body,
                 5000);
}
} // namespace

class TstAbbruch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gespeichertIstGespeichertNachKill()
    {
        QRandomGenerator zufall(25);
        int zweihundert = 0, importe = 0;
        for (int versuch = 0; versuch < 30; ++versuch) {
            const QString pfad = Testumgebung::neuerOrdner(QStringLiteral("kill%1").arg(versuch)) + QStringLiteral("/t.tm4");
            QProcess dienst;
            dienst.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            dienst.start(QStringLiteral(ERFASSUNGSDIENST), {pfad, QStringLiteral("0"), QStringLiteral("--neu"), QStringLiteral("--import")});
            quint16 port = 0;
            std::map<int, QString> tokens; // group → day-1 token
            bool bereit = false;
            while (!bereit && dienst.waitForReadyRead(30000)) {
                while (dienst.canReadLine()) {
                    const QStringList teile = QString::fromUtf8(dienst.readLine()).trimmed().split(QLatin1Char(' '));
                    if (teile[0] == QLatin1String("PORT"))
                        port = quint16(teile[1].toUInt());
                    else if (teile[0] == QLatin1String("TOKEN") && teile[2] == QLatin1String("1"))
                        tokens[teile[1].toInt()] = teile[3];
                    else if (teile[0] == QLatin1String("BEREIT"))
                        bereit = true;
                }
            }
            QVERIFY(bereit && port != 0 && tokens.size() == 6);

            // Phones store the twelve archers (group g: archers g and g + 6) in random order
            // and then send their submissions again, until the program is killed.
            QTimer::singleShot(int(zufall.bounded(30, 1500)), &dienst, [&dienst] { dienst.kill(); });
            std::map<qint64, int> gehört; // archer → points answered with 200
            QVector<qint64> reihe;
            for (qint64 id = 1; id <= 12; ++id)
                reihe.insert(int(zufall.bounded(reihe.size() + 1)), id);
            bool weg = false; // no answer: the program is gone
            for (int runde = 0; !weg && runde < 10; ++runde)
                for (qint64 id : reihe) {
                    const Antwort a = poste(port, tokens[int((id - 1) % 6 + 1)], id, QStringLiteral("versuch%1-%2").arg(versuch).arg(id));
                    if (a.status == 200)
                        gehört[id] = summe(werteVon(id));
                    else if ((weg = a.status == 0))
                        break;
                    else
                        QVERIFY2(a.status == 503, QByteArray(a.köpfe + a.körper).constData());
                }
            if (dienst.state() != QProcess::NotRunning) {
                dienst.kill();
                QVERIFY(dienst.waitForFinished(10000));
            }
            QCOMPARE(dienst.exitStatus(), QProcess::CrashExit); // killed, not ended

            Datenbank db(pfad);
            QVERIFY(db.öffnen({QStringLiteral("Schütze")}));
            QSqlQuery q(db.sql());
            QVERIFY(q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("ok"));
            for (const auto& [id, punkte] : gehört) {
                QVERIFY(q.exec(QStringLiteral("SELECT \"Punkte1\" FROM \"Schütze\" WHERE \"ID\" = %1").arg(id)) && q.next());
                QCOMPARE(q.value(0).toInt(), punkte);
            }
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Schütze\" WHERE \"Name\" LIKE 'Import %'")) && q.next());
            QCOMPARE(q.value(0).toInt() % 100, 0);
            zweihundert += int(gehört.size());
            importe += q.value(0).toInt() / 100;
        }
        // The trials did reach both kinds of work.
        QVERIFY2(zweihundert > 30, qPrintable(QStringLiteral("%1 gespeichert, %2 Importe").arg(zweihundert).arg(importe)));
        QVERIFY(importe > 10);
        qInfo("30 Abbrüche: %d gespeicherte Schützen, %d ganze Importe", zweihundert, importe);
    }
};

VENDREL_TEST_MAIN(TstAbbruch)
#include "tst_abbruch.moc"
