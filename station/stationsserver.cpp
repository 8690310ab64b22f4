// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/stationsserver.h"

#include "shared/entdeckung.h"
#include "shared/netzwerkeinstellungen.h"
#include "station/stationstabelle.h"

#include "core/datenbank.h"
#include "core/inidatei.h"
#include "core/pfade.h"

#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QRegularExpression>

#include <algorithm>

namespace {
// A manager on IPv4 reaches the dual-stack server as "::ffff:a.b.c.d": show it as a.b.c.d.
QString lesbareAdresse(const QHostAddress& adresse)
{
    bool istV4 = false;
    const quint32 v4 = adresse.toIPv4Address(&istV4);
    return istV4 ? QHostAddress(v4).toString() : adresse.toString();
}

constexpr int MaxID = 32000;
// Bounded read buffer per connection: a peer that sends faster than we handle is held
// back by TCP instead of filling our memory.
constexpr qint64 Lesepuffer = 64 * 1024;
} // namespace

StationsKonfiguration StationsKonfiguration::ausUmgebung()
{
    StationsKonfiguration k;
    k.udpPort = Netzwerkeinstellungen::udpPort();
    k.tcpPort = Netzwerkeinstellungen::tcpPort();
    k.lokaleIP = Netzwerkeinstellungen::lokaleIP();
    const IniDatei ini(Pfade::einstellungsOrdner() + QStringLiteral("Kolventa.ini"));
    static const QRegularExpression trenner(QStringLiteral("[,;\\s]+"));
    k.erlaubteManager = ini.leseText(QStringLiteral("Netzwerk"), QStringLiteral("ErlaubteManager")).split(trenner, Qt::SkipEmptyParts);
    return k;
}

bool StationsKonfiguration::erlaubt(const QHostAddress& manager) const
{
    if (erlaubteManager.isEmpty())
        return true;
    // Tolerant: a manager on IPv4 reaches the dual-stack server as ::ffff:a.b.c.d.
    return std::any_of(erlaubteManager.begin(), erlaubteManager.end(), [&](const QString& eintrag) {
        const QHostAddress adresse(eintrag);
        return !adresse.isNull() && adresse.isEqual(manager, QHostAddress::TolerantConversion);
    });
}

StationsServer::StationsServer(Stationstabelle& tabelle, const StationsKonfiguration& konfiguration, QObject* parent)
    : QObject(parent), m_tabelle(tabelle), m_konfiguration(konfiguration), m_udp(this), m_server(this), m_client(this)
{
    m_udp.setObjectName(QStringLiteral("UDPServer"));
    m_server.setObjectName(QStringLiteral("Server"));
    m_client.setObjectName(QStringLiteral("Client"));
    connect(&m_udp, &QUdpSocket::readyRead, this, &StationsServer::entdeckung);
    connect(&m_server, &QTcpServer::newConnection, this, &StationsServer::neueVerbindungen);
    connect(&m_client, &QTcpSocket::disconnected, this, &StationsServer::eigeneGetrennt);
    connect(&m_client, &QTcpSocket::connected, this, [this] { m_client.setSocketOption(QAbstractSocket::LowDelayOption, 1); });
    // Errors of the own link are consumed: no message, no retry.
    connect(&m_client, &QTcpSocket::errorOccurred, this, [](QAbstractSocket::SocketError) {});
}

StationsServer::~StationsServer()
{
    anhalten();
}

bool StationsServer::starten()
{
    m_angehalten = false;
    antworterAn();
    const bool ok = serverAn();
    verbindeEigene();
    return ok;
}

void StationsServer::anhalten()
{
    m_angehalten = true;
    m_udp.close();
    m_client.abort();
    m_server.close();
    // Open connections go with the server; the managers among them are gone.
    auto offen = std::move(m_offen);
    m_offen.clear();
    for (auto& [socket, v] : offen)
        if (v->socket) {
            v->socket->disconnect(this);
            v->socket->abort();
            v->socket->deleteLater();
        }
    if (std::exchange(m_verbindungen, 0) > 0) {
        Q_EMIT lampe(Lampenfarbe::Rot);
        Q_EMIT keineVerbindung();
    }
}

void StationsServer::neuStarten()
{
    anhalten();
    QCoreApplication::processEvents();
    starten();
}

quint16 StationsServer::udpPort() const
{
    return m_udp.localPort();
}

quint16 StationsServer::tcpPort() const
{
    return m_server.serverPort();
}

void StationsServer::antworterAn()
{
    if (m_udp.state() == QAbstractSocket::BoundState)
        return;
    const quint16 port = m_udp.localPort() ? m_udp.localPort() : m_konfiguration.udpPort;
    m_udp.bind(m_konfiguration.udpAdresse, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint);
}

bool StationsServer::serverAn()
{
    if (m_server.isListening())
        return true;
    // After a restart the server takes the port it had, so the own link finds it again.
    const quint16 port = m_server.serverPort() ? m_server.serverPort() : m_konfiguration.tcpPort;
    const bool ok = m_server.listen(m_konfiguration.tcpAdresse, port);
    if (ok)
        m_konfiguration.tcpPort = m_server.serverPort();
    return ok;
}

void StationsServer::entdeckung()
{
    while (m_udp.hasPendingDatagrams()) {
        const QNetworkDatagram anfrage = m_udp.receiveDatagram(512);
        if (!anfrage.senderAddress().isNull() && anfrage.senderPort() > 0)
            m_udp.writeDatagram(Entdeckung::antwort(m_konfiguration.lokaleIP), anfrage.senderAddress(), quint16(anfrage.senderPort()));
        serverAn();
    }
}

void StationsServer::verbindeEigene()
{
    if (m_angehalten || m_client.state() != QAbstractSocket::UnconnectedState || !m_server.isListening())
        return;
    // Bound before connecting, so its port is known when the server sees it arrive.
    m_client.bind(QHostAddress(QHostAddress::LocalHost), 0);
    m_client.connectToHost(QHostAddress(QHostAddress::LocalHost), m_server.serverPort());
}

void StationsServer::eigeneGetrennt()
{
    if (m_angehalten)
        return;
    // Reconnect at once; a refused attempt ends in an error and is not repeated.
    QTimer::singleShot(0, this, &StationsServer::verbindeEigene);
}

void StationsServer::neueVerbindungen()
{
    while (QTcpSocket* s = m_server.nextPendingConnection()) {
        auto v = std::make_shared<Verbindung>();
        v->socket = s;
        v->eigene = s->peerAddress().isLoopback() && m_client.localPort() != 0 && s->peerPort() == m_client.localPort();
        if (!v->eigene && !m_konfiguration.erlaubt(s->peerAddress())) {
            // Closed before anything of it is read: its records are never handled.
            const QString adresse = lesbareAdresse(s->peerAddress());
            s->abort();
            s->deleteLater();
            Q_EMIT managerAbgewiesen(adresse);
            continue;
        }
        s->setReadBufferSize(Lesepuffer);
        // One change is one small write: without this, Nagle and delayed ACKs hold each
        // one back by up to 40 ms.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_offen[s] = v;
        connect(s, &QTcpSocket::readyRead, this, [this, s] { lies(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { getrennt(s); });
        connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) { fehler(s, e); });
        connect(s, &QTcpSocket::bytesWritten, this, [this, s] { geschrieben(s); });

        if (!v->eigene) {
            ++m_verbindungen;
            v->gezählt = true;
            Q_EMIT managerNeu();
        }
        if (m_verbindungen > 0) {
            Q_EMIT verbunden(lesbareAdresse(s->peerAddress()));
            Q_EMIT lampe(Lampenfarbe::Gruen);
        }
        // Bytes that came with the connection.
        if (s->bytesAvailable() > 0)
            lies(s);
    }
}

void StationsServer::lies(QTcpSocket* socket)
{
    const auto it = m_offen.find(socket);
    if (it == m_offen.end())
        return;
    std::shared_ptr<Verbindung> v = it->second;
    // Handling a record may let events run; a nested call for this connection leaves the
    // bytes to the running loop, which takes them in order.
    if (v->liest)
        return;
    v->liest = true;
    // Everything of one read in one transaction: a burst of archers is one write.
    std::optional<Transaktion> transaktion;
    if (Datenbank* db = m_tabelle.datenbank())
        transaktion.emplace(*db);
    while (v->socket && v->socket->isOpen()) {
        const auto record = v->leser.nächster(*v->socket);
        if (!record)
            break;
        behandle(*record, v->socket);
    }
    if (transaktion)
        transaktion->bestätigen();
    v->liest = false;
}

void StationsServer::behandle(const TNetzwerkRecord& r, QTcpSocket* quelle)
{
    Q_UNUSED(quelle);
    if (r.istLöschung()) {
        if (r.Befehl == TNetzwerkRecord::BefehlAnmeldung)
            m_tabelle.lösche(r.ID);
        Q_EMIT tabelleGeaendert();
        return;
    }
    if (r.istKopf()) {
        m_tabelle.leeren();
        m_anzahlGruppen = r.ZieleGes;
        m_anzahlParcours = r.Parcours;
        m_zieleP1 = r.ZieleP1;
        m_turnierName = r.Name;
        Q_EMIT lampe(Lampenfarbe::Gruen);
        Q_EMIT kopfErhalten();
        return;
    }
    if (r.istGruppenwechsel()) {
        const QByteArray daten = r.kodieren();
        // Collected first: dropping a stalled manager changes the list.
        QList<std::shared_ptr<Verbindung>> ziele;
        for (const auto& [socket, v] : m_offen)
            if (!v->eigene && v->socket && v->socket->state() == QAbstractSocket::ConnectedState)
                ziele.append(v);
        for (const auto& v : ziele)
            weiterleiten(v, daten);
        return;
    }
    if (r.ID <= MaxID) {
        m_tabelle.speichere(r.ID, r.Name, r.Gruppe, r.Parcours);
        Q_EMIT tabelleGeaendert();
        Q_EMIT lampe(Lampenfarbe::Gruen);
        return;
    }
    Q_EMIT lampe(Lampenfarbe::Gelb);
}

void StationsServer::weiterleiten(const std::shared_ptr<Verbindung>& v, const QByteArray& daten)
{
    // Never waits for this manager: the socket keeps the bytes and hands them on as the
    // peer takes them, so one manager that stopped reading delays no other.
    QTcpSocket* s = v->socket;
    if (!s || s->state() != QAbstractSocket::ConnectedState)
        return;
    if (s->write(daten) != daten.size() || s->bytesToWrite() > m_konfiguration.ausgangGrenze) {
        trenneGestaute(s);
        return;
    }
    if (s->bytesToWrite() > 0 && !(v->stillstand && v->stillstand->isActive())) {
        if (!v->stillstand) {
            v->stillstand = std::make_unique<QTimer>();
            v->stillstand->setSingleShot(true);
            connect(v->stillstand.get(), &QTimer::timeout, this, [this, s] { trenneGestaute(s); });
        }
        v->stillstand->start(m_konfiguration.stillstandMs);
    }
}

void StationsServer::geschrieben(QTcpSocket* socket)
{
    const auto it = m_offen.find(socket);
    if (it == m_offen.end() || !it->second->stillstand)
        return;
    // Progress: the clock for a stall starts again, or stops when all is out.
    if (socket->bytesToWrite() > 0)
        it->second->stillstand->start(m_konfiguration.stillstandMs);
    else
        it->second->stillstand->stop();
}

void StationsServer::trenneGestaute(QTcpSocket* socket)
{
    const auto it = m_offen.find(socket);
    if (it == m_offen.end())
        return;
    const QString adresse = lesbareAdresse(socket->peerAddress());
    // Counted down here like a closed connection; the socket's own signals are not needed.
    socket->disconnect(this);
    socket->abort();
    getrennt(socket);
    Q_EMIT managerGestaut(adresse);
}

bool StationsServer::abmelden(Verbindung& v)
{
    if (!v.gezählt)
        return false;
    v.gezählt = false;
    m_verbindungen = std::max(0, m_verbindungen - 1);
    antworterAn();
    return true;
}

void StationsServer::getrennt(QTcpSocket* socket)
{
    const auto it = m_offen.find(socket);
    if (it == m_offen.end())
        return;
    std::shared_ptr<Verbindung> v = it->second;
    m_offen.erase(it);
    socket->deleteLater();
    if (v->eigene)
        return;
    abmelden(*v);
    if (m_verbindungen == 0) {
        Q_EMIT lampe(Lampenfarbe::Rot);
        Q_EMIT keineVerbindung();
    }
}

void StationsServer::fehler(QTcpSocket* socket, QAbstractSocket::SocketError fehler)
{
    // The peer closing its end is an orderly end, handled by getrennt().
    if (fehler == QAbstractSocket::RemoteHostClosedError)
        return;
    const auto it = m_offen.find(socket);
    if (it != m_offen.end() && !it->second->eigene) {
        abmelden(*it->second);
        Q_EMIT managerFehler();
    }
    serverAn();
}

bool StationsServer::sendeGruppenwechsel(const TNetzwerkRecord& record)
{
    if (!eigeneVerbindungSteht())
        return false;
    // The socket keeps the whole record and writes it as our own server takes it, once
    // control is back in the event loop; nothing here waits, so the board never runs
    // events in the middle of a drop.
    return m_client.write(record.kodieren()) == TNetzwerkRecord::Größe;
}
