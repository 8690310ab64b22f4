// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shared/netzwerkrecord.h"
#include "shared/recordleser.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <map>
#include <memory>

class Stationstabelle;

enum class Lampenfarbe { Rot, Gelb, Gruen };

// Where the station listens. The defaults come from the environment (see
// Netzwerkeinstellungen); tests use loopback and port 0.
struct StationsKonfiguration
{
    QHostAddress udpAdresse = QHostAddress(QHostAddress::AnyIPv4);
    quint16 udpPort = 0;
    QHostAddress tcpAdresse = QHostAddress(QHostAddress::Any);
    quint16 tcpPort = 0;
    QString lokaleIP;
    // A manager that does not take what is relayed to it is dropped once its unsent bytes
    // pass ausgangGrenze or nothing of them got out for stillstandMs.
    qint64 ausgangGrenze = 1024 * 1024;
    int stillstandMs = 30000;
    // Managers that may connect, as written in the settings (IPv4 or IPv6 addresses);
    // empty = every manager. An entry that is no address matches nothing.
    QStringList erlaubteManager;

    // From the environment, and the allowed managers from the station's settings file
    // "Kolventa.ini" in the settings folder, section "Netzwerk", key "ErlaubteManager"
    // (addresses separated by commas, semicolons or spaces).
    static StationsKonfiguration ausUmgebung();
    bool erlaubt(const QHostAddress& manager) const;
};

// The station's network side: the discovery responder, the server for the tournament
// managers and the station's own link into that server, and the handling of every record
// that arrives. Windows react to its signals.
//
// The own link is told apart from the managers by its exact endpoint (the port it is
// bound to on 127.0.0.1), so a manager on this computer that also connects through
// 127.0.0.1 counts as a manager and gets every group change.
class StationsServer : public QObject
{
    Q_OBJECT
public:
    StationsServer(Stationstabelle& tabelle, const StationsKonfiguration& konfiguration, QObject* parent = nullptr);
    ~StationsServer() override;

    // Responder, server and own link on; false when the server port cannot be opened.
    bool starten();
    // Everything off; the own link is not reconnected.
    void anhalten();
    // "Neu starten": everything off, pending events run, everything on again.
    void neuStarten();

    quint16 udpPort() const;
    quint16 tcpPort() const;
    bool hört() const { return m_server.isListening(); }
    bool antwortet() const { return m_udp.state() == QAbstractSocket::BoundState; }
    bool eigeneVerbindungSteht() const { return m_client.state() == QAbstractSocket::ConnectedState; }
    // Bytes that reached the own link from the server (the server never sends it any).
    qint64 eigeneVerbindungEmpfangen() const { return m_client.bytesAvailable(); }

    // Open manager connections (never below 0).
    int verbindungen() const { return m_verbindungen; }

    int anzahlGruppen() const { return m_anzahlGruppen; }
    int anzahlParcours() const { return m_anzahlParcours; }
    int zieleP1() const { return m_zieleP1; }
    QString turnierName() const { return m_turnierName; }

    // A group change from the board: goes out over the own link, whole, as soon as control
    // is back in the event loop. False (nothing queued) when the link is down.
    bool sendeGruppenwechsel(const TNetzwerkRecord& record);

    // Handles one record as if it had arrived on the given connection (nullptr: none).
    void behandle(const TNetzwerkRecord& record, QTcpSocket* quelle = nullptr);

Q_SIGNALS:
    // A tournament header was handled: the table is empty, the state is set.
    void kopfErhalten();
    // The table changed (archers stored or deleted): the board needs rebuilding.
    void tabelleGeaendert();
    void lampe(Lampenfarbe farbe);
    // A connection opened while at least one manager is connected.
    void verbunden(const QString& adresse);
    // A manager connected: the board is cleared until its header comes.
    void managerNeu();
    // A manager left; keineVerbindung when it was the last.
    void keineVerbindung();
    void managerFehler();
    // A manager that stopped taking relayed changes was dropped.
    void managerGestaut(const QString& adresse);
    // A connection from an address not among the allowed managers was closed unread.
    void managerAbgewiesen(const QString& adresse);

private:
    struct Verbindung
    {
        QPointer<QTcpSocket> socket;
        RecordLeser leser;
        bool eigene = false;
        bool gezählt = false;
        bool liest = false;
        // Runs while relayed bytes wait to go out; restarted whenever some of them went.
        std::unique_ptr<QTimer> stillstand;
    };

    void neueVerbindungen();
    void lies(QTcpSocket* socket);
    void getrennt(QTcpSocket* socket);
    void fehler(QTcpSocket* socket, QAbstractSocket::SocketError fehler);
    bool abmelden(Verbindung& v);
    void weiterleiten(const std::shared_ptr<Verbindung>& v, const QByteArray& daten);
    void geschrieben(QTcpSocket* socket);
    void trenneGestaute(QTcpSocket* socket);
    void verbindeEigene();
    void eigeneGetrennt();
    void entdeckung();
    void antworterAn();
    bool serverAn();

    Stationstabelle& m_tabelle;
    StationsKonfiguration m_konfiguration;
    QUdpSocket m_udp;
    QTcpServer m_server;
    QTcpSocket m_client;
    std::map<QTcpSocket*, std::shared_ptr<Verbindung>> m_offen;
    bool m_angehalten = true;
    int m_verbindungen = 0;
    int m_anzahlGruppen = 0;
    int m_anzahlParcours = 0;
    int m_zieleP1 = 0;
    QString m_turnierName;
};
