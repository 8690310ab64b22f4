// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/stationslink.h"
#include "groups/stationsumgebung.h"
#include "shared/recordleser.h"

#include <QHostAddress>
#include <QObject>
#include <QTimer>

class QTcpSocket;
class QUdpSocket;

// The manager's side of the station link: finds the station by a discovery datagram every
// two seconds (Timer1), connects to it, sends the tournament header and every archer, and
// applies the group changes the station sends back.
//
// Everything runs on the UI thread; the discovery wait (at most 500 ms) and the sending
// of the archer list let pending events run instead of blocking.
class StationsClient : public QObject, public StationsLink
{
    Q_OBJECT
public:
    explicit StationsClient(StationsUmgebung& umgebung, QObject* parent = nullptr);
    ~StationsClient() override;

    // Where discovery goes and which ports are used (from the environment by default).
    void setzeZiel(const QHostAddress& entdeckungsAdresse, quint16 udpPort, quint16 tcpPort);
    // Discovery wait per cycle in milliseconds (500).
    void setzeAntwortFrist(int ms) { m_antwortFrist = ms; }

    // StationsLink
    bool verbunden() const override;
    bool sende(const TNetzwerkRecord& record) override;
    bool timerLäuft() const override { return m_timer.isActive(); }
    void setzeTimer(bool an) override;
    void neuStarten() override;
    // Closing a tournament: the link goes down and discovery stays off.
    void trennen() override;

    // Event handlers and commands.
    void Timer1Timer();
    void ClientConnecting();
    void ClientConnect();
    void ClientDisconnect();
    void ClientError();
    void ClientRead();
    void ClientWrite();
    void Netzwerk1Click(); // "Neu Starten"
    void Stoppen1Click();  // "Stoppen"
    // The address monitor saw a change; anzahlAdressen is the computer's count of
    // IP addresses now.
    void AddrMonStatusChanged(int anzahlAdressen);

    int Verbindungsversuche() const { return m_versuche; }
    bool LedBlink() const { return m_ledBlink; }
    LinkLampe lampenfarbe() const { return m_lampenfarbe; }
    bool lampeAn() const { return m_lampeAn; }
    QString netzwerkStatus() const { return m_status; }
    QTcpSocket* Client() const { return m_client; }
    const QTimer& Timer1() const { return m_timer; }
    // Records of the archer list handed over completely in the last connect.
    int gesendeteSchützen() const { return m_gesendet; }

private:
    QString entdecke();
    void lampe(LinkLampe farbe, bool an);
    void status(const QString& text);
    void zähleAdressen();

    StationsUmgebung& m_umgebung;
    QTimer m_timer;
    QTimer m_addrMon;
    QUdpSocket* m_udp = nullptr;
    QTcpSocket* m_client = nullptr;
    RecordLeser m_leser;
    QHostAddress m_entdeckungsAdresse;
    quint16 m_udpPort = 0;
    quint16 m_tcpPort = 0;
    int m_antwortFrist = 500;
    QHostAddress m_stationsAdresse;
    int m_versuche = 0;
    bool m_ledBlink = false;
    bool m_sendenOK = true;
    bool m_imZyklus = false;
    bool m_liest = false;
    bool m_sendetListe = false;
    bool m_gestaut = false;
    int m_gesendet = 0;
    int m_verbindungNr = 0;
    int m_adressen = -1;
    LinkLampe m_lampenfarbe = LinkLampe::Rot;
    bool m_lampeAn = false;
    QString m_status;
};
