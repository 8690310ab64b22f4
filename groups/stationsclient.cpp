// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/stationsclient.h"

#include "core/cursor.h"
#include "core/datenbank.h"
#include "core/offenesturnier.h"
#include "groups/gruppenregeln.h"
#include "shared/entdeckung.h"
#include "shared/netzwerkeinstellungen.h"
#include "shared/recordsenden.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QPointer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <algorithm>
#include <utility>

namespace {
// Records applied between two looks at pending events while a burst is read.
constexpr int RecordsProRunde = 32;
// Records of the archer list handed to the socket at once (about 34 KB): few trips through
// the event loop, and still a look at the link's state between two packets.
constexpr int RecordsProPaket = 64;

template <typename F> struct ZumSchluss
{
    F f;
    ~ZumSchluss() { f(); }
};
template <typename F> ZumSchluss(F) -> ZumSchluss<F>;

void lassEreignisseLaufen()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Only a plain unicast IPv4 address names a station.
QHostAddress stationsAdresseAus(const QString& text)
{
    QHostAddress a;
    if (text.isEmpty() || !a.setAddress(text) || a.protocol() != QAbstractSocket::IPv4Protocol)
        return {};
    if (a.isBroadcast() || a.isMulticast() || a == QHostAddress(QHostAddress::AnyIPv4))
        return {};
    return a;
}
} // namespace

StationsClient::StationsClient(StationsUmgebung& umgebung, QObject* parent)
    : QObject(parent), m_umgebung(umgebung), m_entdeckungsAdresse(Netzwerkeinstellungen::stationsAdresse()),
      m_udpPort(Netzwerkeinstellungen::udpPort()), m_tcpPort(Netzwerkeinstellungen::tcpPort())
{
    m_timer.setInterval(2000);
    connect(&m_timer, &QTimer::timeout, this, [this] { Timer1Timer(); });

    m_client = new QTcpSocket(this);
    m_client->setObjectName(QStringLiteral("Client"));
    connect(m_client, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
        if (s == QAbstractSocket::ConnectingState)
            ClientConnecting();
    });
    connect(m_client, &QAbstractSocket::connected, this, [this] { ClientConnect(); });
    connect(m_client, &QAbstractSocket::disconnected, this, [this] { ClientDisconnect(); });
    connect(m_client, &QAbstractSocket::errorOccurred, this, [this] { ClientError(); });
    connect(m_client, &QIODevice::readyRead, this, [this] { ClientRead(); });
    // "Can take data again": the system held bytes back (some were still pending after a
    // write) and has now taken all of them.
    connect(m_client, &QIODevice::bytesWritten, this, [this] {
        if (m_client->bytesToWrite() > 0) {
            m_gestaut = true;
        } else if (m_gestaut) {
            m_gestaut = false;
            ClientWrite();
        }
    });

    m_addrMon.setInterval(5000);
    connect(&m_addrMon, &QTimer::timeout, this, [this] { zähleAdressen(); });
    zähleAdressen();
    m_addrMon.start();
}

StationsClient::~StationsClient()
{
    m_timer.stop();
    m_client->disconnect(this);
    m_client->abort();
}

void StationsClient::setzeZiel(const QHostAddress& entdeckungsAdresse, quint16 udpPort, quint16 tcpPort)
{
    m_entdeckungsAdresse = entdeckungsAdresse;
    m_udpPort = udpPort;
    m_tcpPort = tcpPort;
}

bool StationsClient::verbunden() const
{
    return m_client->state() == QAbstractSocket::ConnectedState;
}

bool StationsClient::sende(const TNetzwerkRecord& record)
{
    if (!verbunden())
        return false;
    QPointer<StationsClient> selbst(this);
    if (sendeVollständig(m_client, record))
        return true;
    // A station that took nothing within the time limit has stopped reading. The link is
    // dropped, as in the list loop: otherwise every further record (a retry, the rest of
    // a burst from the group window) would wait out its own time limit. The next
    // connection sends everything again.
    if (selbst && verbunden())
        m_client->abort();
    return false;
}

void StationsClient::setzeTimer(bool an)
{
    // Switching on a running timer leaves its rhythm alone (a restart would put the next
    // cycle off again).
    if (an && !m_timer.isActive())
        m_timer.start();
    else if (!an)
        m_timer.stop();
}

void StationsClient::lampe(LinkLampe farbe, bool an)
{
    m_lampenfarbe = farbe;
    m_lampeAn = an;
    m_umgebung.setzeLampe(farbe, an);
}

void StationsClient::status(const QString& text)
{
    m_status = text;
    m_umgebung.setzeNetzwerkStatus(text);
}

QString StationsClient::entdecke()
{
    if (!m_udp) {
        m_udp = new QUdpSocket(this);
        m_udp->setObjectName(QStringLiteral("UDPClient"));
    }
    if (m_udp->state() != QAbstractSocket::BoundState && !m_udp->bind(QHostAddress(QHostAddress::AnyIPv4), 0))
        return {};
    // Replies that came after an earlier cycle had given up belong to that cycle.
    while (m_udp->hasPendingDatagrams())
        m_udp->receiveDatagram(64);
    if (m_udp->writeDatagram(Entdeckung::anfrage(), m_entdeckungsAdresse, m_udpPort) < 0)
        return {};

    QPointer<QUdpSocket> udp(m_udp);
    if (!udp->hasPendingDatagrams()) {
        QEventLoop warten;
        QTimer frist;
        frist.setSingleShot(true);
        connect(&frist, &QTimer::timeout, &warten, &QEventLoop::quit);
        connect(udp, &QUdpSocket::readyRead, &warten, &QEventLoop::quit);
        connect(udp, &QObject::destroyed, &warten, &QEventLoop::quit);
        frist.start(m_antwortFrist);
        warten.exec();
    }
    if (!udp || !udp->hasPendingDatagrams())
        return {};
    const QNetworkDatagram antwort = udp->receiveDatagram(64);
    return stationsAdresseAus(Entdeckung::adresseAus(antwort.data())).toString();
}

void StationsClient::Timer1Timer()
{
    if (m_imZyklus)
        return;
    m_imZyklus = true;
    QPointer<StationsClient> selbst(this);
    const ZumSchluss ende{[selbst] {
        if (selbst)
            selbst->m_imZyklus = false;
    }};
    const bool warAn = m_timer.isActive();

    status(QStringLiteral("Netzwerk: Verbindung herstellen..."));
    m_umgebung.setzeStoppenAktiv(true);
    lampe(LinkLampe::Gelb, m_ledBlink);
    m_ledBlink = !m_ledBlink;

    const QString adresse = entdecke();
    if (!selbst)
        return;
    // Switched off while waiting for the reply ("Stoppen", a tournament closed): this
    // cycle ends here.
    if (warAn && !m_timer.isActive() && !verbunden())
        return;

    if (verbunden()) {
        status(QStringLiteral("Kolventa: Verbunden"));
        lampe(LinkLampe::Grün, true);
        m_umgebung.setzeStoppenAktiv(false);
        setzeTimer(false);
        m_versuche = 0;
        return;
    }

    ++m_versuche;
    if (!adresse.isEmpty()) {
        const QHostAddress ziel(adresse);
        const bool schonUnterwegs = m_client->state() != QAbstractSocket::UnconnectedState && m_stationsAdresse == ziel;
        if (!schonUnterwegs) {
            if (m_client->state() != QAbstractSocket::UnconnectedState)
                m_client->abort();
            m_stationsAdresse = ziel;
            m_client->connectToHost(ziel, m_tcpPort);
        }
    }
    if (!selbst)
        return;
    if (verbunden()) {
        setzeTimer(false);
        m_versuche = 0;
        m_umgebung.setzeStoppenAktiv(false);
    }
    if (m_versuche > 30) {
        status(QStringLiteral("Netzwerk: nicht verbunden"));
        setzeTimer(false);
        m_umgebung.setzeNeuStartenAktiv(true);
        lampe(LinkLampe::Rot, false);
        m_umgebung.setzeStoppenAktiv(false);
    }
}

void StationsClient::ClientConnecting()
{
    lampe(LinkLampe::Gelb, false);
    status(QStringLiteral("Netzwerk: Verbindung herstellen..."));
}

void StationsClient::ClientConnect()
{
    const int verbindung = ++m_verbindungNr;
    lampe(m_lampenfarbe, true);
    m_umgebung.setzeStationVerbunden(true);
    setzeTimer(false);
    m_versuche = 0;
    m_leser.zurücksetzen();
    m_gesendet = 0;

    QPointer<Cursor> schützen(m_umgebung.schütze());
    if (!schützen || !schützen->istOffen())
        return;
    QPointer<Cursor> turnier(m_umgebung.turnier());
    m_umgebung.setzeNeuStartenAktiv(true);
    int zieleGes = 0;
    TNetzwerkRecord kopf = TNetzwerkRecord::turnierKopf(QString(), 0, 0, 0);
    if (turnier && turnier->istOffen()) {
        turnier->aktualisieren();
        zieleGes = int(turnier->zahl(QStringLiteral("ZieleGes")));
        kopf = TNetzwerkRecord::turnierKopf(turnier->text(QStringLiteral("Name")), int(turnier->zahl(QStringLiteral("Parcours"))),
                                            int(turnier->zahl(QStringLiteral("ZieleP1"))), zieleGes);
    }

    // The list is taken from the table before anything is sent: while sending, events run
    // and received group changes refresh and re-sort this very cursor.
    QVector<TNetzwerkRecord> liste;
    {
        const QString index = schützen->index();
        const bool gefiltert = schützen->gefiltert();
        const qint64 zeile = schützen->istLeer() ? -1 : schützen->rowid();
        schützen->setzeGefiltert(false);
        schützen->setzeIndex(QStringLiteral("ByGruppe"));
        schützen->aktualisieren();
        for (schützen->erster(); !schützen->eof(); schützen->nächster()) {
            int g = int(schützen->zahl(QStringLiteral("Gruppe")));
            if (g < 0 || g > zieleGes)
                g = 0;
            liste << TNetzwerkRecord::schütze(schützen->text(QStringLiteral("Name")), int(schützen->zahl(QStringLiteral("ID"))), g,
                                              int(schützen->zahl(QStringLiteral("Parcours"))), -1,
                                              int(schützen->zahl(QStringLiteral("AnwTage"))));
        }
        schützen->setzeIndex(index);
        if (gefiltert)
            schützen->setzeGefiltert(true);
        if (zeile >= 0)
            schützen->findeZeile(zeile);
    }

    if (!sendeVollständig(m_client, kopf))
        return; // the link broke at once; its disconnect event has said so

    m_umgebung.setzeFortschrittMaximum(int(liste.size()));
    m_umgebung.setzeFortschritt(0);
    m_umgebung.setzeKnopfAktiv(QStringLiteral("BT_Kolventa"), false);
    m_umgebung.setzeKnopfAktiv(QStringLiteral("BT_TurnierClose"), false);
    lampe(LinkLampe::Grün, m_lampeAn);
    status(QStringLiteral("Netzwerk: Sende Daten..."));
    QPointer<StationsClient> selbst(this);
    lassEreignisseLaufen();
    if (!selbst)
        return;

    // The list goes out in packets of many records; the progress bar follows the bytes the
    // system has taken (bytesWritten), not the bytes handed to the socket.
    m_sendetListe = true;
    qint64 übergeben = 0;
    const auto schritt = [this, &liste](int fertig) {
        fertig = std::min(fertig, int(liste.size()));
        if (fertig <= m_gesendet)
            return;
        m_gesendet = fertig;
        m_ledBlink = !m_ledBlink;
        lampe(LinkLampe::Grün, m_ledBlink);
        m_umgebung.setzeFortschritt(m_gesendet);
    };
    const QMetaObject::Connection fortschritt = connect(m_client, &QIODevice::bytesWritten, this, [&, verbindung](qint64 n) {
        if (verbindung != m_verbindungNr)
            return;
        übergeben += n;
        schritt(int(übergeben / TNetzwerkRecord::Größe));
    });
    const ZumSchluss abmelden{[fortschritt] { QObject::disconnect(fortschritt); }};
    for (qsizetype erster = 0; erster < liste.size(); erster += RecordsProPaket) {
        lassEreignisseLaufen();
        if (!selbst)
            return;
        // The link broke in the middle (or was replaced by a new one, which sends its own
        // list): stop; the next connection sends everything again.
        if (!verbunden() || verbindung != m_verbindungNr)
            break;
        const qsizetype ende = std::min(liste.size(), erster + RecordsProPaket);
        QByteArray paket;
        paket.reserve((ende - erster) * TNetzwerkRecord::Größe);
        for (qsizetype i = erster; i < ende; ++i)
            paket += liste[i].kodieren();
        m_sendenOK = true;
        const bool ok = sendeVollständig(m_client, paket);
        if (!selbst)
            return;
        if (verbindung != m_verbindungNr)
            break;
        if (!ok || !m_sendenOK) {
            // The packet did not get out whole (the socket reported an error, or it could
            // not get rid of the bytes in time). Sending it again could only duplicate
            // what is already queued, so the link is dropped instead: the next connection
            // sends the header and the complete list again.
            if (verbunden())
                m_client->abort();
            break;
        }
        // Every byte of the packet is with the system now, whatever the signals said.
        schritt(int(ende));
    }
    m_sendetListe = false;

    if (m_umgebung.datenbankOffen()) {
        m_umgebung.setzeKnopfAktiv(QStringLiteral("BT_Kolventa"), schützen && schützen->anzahl() > 0);
        m_umgebung.setzeKnopfAktiv(QStringLiteral("BT_TurnierClose"), true);
    }
    if (verbunden()) {
        lampe(LinkLampe::Grün, true);
        status(QStringLiteral("Kolventa: Verbunden"));
    }
}

void StationsClient::ClientDisconnect()
{
    m_umgebung.setzeStationVerbunden(false);
    m_gestaut = false;
    m_umgebung.setzeFortschritt(0);
    status(QStringLiteral("Netzwerk: Nicht verbunden"));
    lampe(LinkLampe::Rot, true);
    m_leser.zurücksetzen();
    if (m_umgebung.datenbankOffen())
        setzeTimer(true);
}

void StationsClient::ClientError()
{
    m_sendenOK = false;
}

void StationsClient::ClientWrite()
{
    if (!verbunden() || m_sendetListe)
        return;
    lampe(LinkLampe::Gelb, true);
}

void StationsClient::ClientRead()
{
    // A nested call (events run while a record is applied) leaves the rest of the stream
    // to the running one, so records are applied in the order they came.
    if (m_liest)
        return;
    Cursor* s = m_umgebung.schütze();
    if (!m_umgebung.datenbankOffen() || !s || !s->istOffen()) {
        // Nothing to apply them to: what came belongs to no open tournament.
        m_client->readAll();
        m_leser.zurücksetzen();
        return;
    }
    m_liest = true;
    QPointer<StationsClient> selbst(this);
    const ZumSchluss ende{[selbst] {
        if (selbst)
            selbst->m_liest = false;
    }};
    // Records are applied in rounds: each round is one transaction (one write to the disk
    // instead of one per record) and ends with a refresh of the cursor before pending
    // events run. The group window is rebuilt once for the whole burst, so a long burst
    // (or a peer sending rubbish) does not rebuild it hundreds of times.
    int gelesen = 0;
    for (;;) {
        Cursor* schützen = m_umgebung.schütze();
        if (!m_umgebung.datenbankOffen() || !schützen || !schützen->istOffen())
            return;
        Cursor* turnier = m_umgebung.turnier();
        const int zieleGes = turnier && turnier->istOffen() ? int(turnier->zahl(QStringLiteral("ZieleGes"))) : 0;
        QVector<TNetzwerkRecord> runde;
        while (runde.size() < RecordsProRunde) {
            std::optional<TNetzwerkRecord> record = m_leser.nächster(*m_client);
            if (!record)
                break;
            runde << std::move(*record);
        }
        const int inRunde = int(runde.size());
        if (inRunde > 0) {
            lampe(LinkLampe::Gelb, true);
            OffenesTurnier* besitzer = m_umgebung.besitzer();
            if (besitzer && besitzer->datenbank() == &schützen->datenbank()) {
                besitzer->schreibe(Herkunft::Station, [&] { wendeStationsRecordsAn(*schützen, runde, zieleGes); });
            } else {
                Transaktion tx(schützen->datenbank());
                wendeStationsRecordsAn(*schützen, runde, zieleGes);
                tx.bestätigen();
            }
        }
        if (inRunde == 0)
            break;
        gelesen += inRunde;
        // Records that arrive meanwhile are taken by the next round (a nested read event
        // leaves them to this loop); the loop ends with a round that finds none.
        lassEreignisseLaufen();
        if (!selbst)
            return;
    }
    if (gelesen == 0)
        return;
    if (!m_umgebung.datenbankOffen() || !m_umgebung.schütze() || !m_umgebung.schütze()->istOffen())
        return;
    m_umgebung.gruppenfensterAktualisieren();
    lampe(LinkLampe::Grün, m_lampeAn);
}

void StationsClient::Netzwerk1Click()
{
    status(QStringLiteral("Netzwerk: Nicht verbunden"));
    if (m_udp)
        m_udp->close();
    m_client->abort();
    m_versuche = 0;
    setzeTimer(true);
    m_umgebung.setzeNeuStartenAktiv(false);
    lampe(LinkLampe::Gelb, false);
}

void StationsClient::Stoppen1Click()
{
    setzeTimer(false);
    if (verbunden())
        lampe(LinkLampe::Grün, true);
    else
        lampe(LinkLampe::Rot, false);
    status(QString());
    m_umgebung.setzeNeuStartenAktiv(true);
    m_umgebung.setzeStoppenAktiv(false);
}

void StationsClient::trennen()
{
    m_client->abort();
    // The disconnect event switched discovery on while the file was still open.
    setzeTimer(false);
}

void StationsClient::neuStarten()
{
    if (!verbunden())
        return;
    const QHostAddress adresse = m_client->peerAddress();
    const quint16 port = m_client->peerPort();
    m_client->abort();
    m_stationsAdresse = adresse;
    // The new connection is started on the next turn of the event loop. Started from
    // inside one of the socket's own signals (a progress step follows bytesWritten), Qt
    // would switch the new attempt's write notifier off on the way out, and the
    // connection would only be noticed by Qt's 30 s connect timeout.
    QTimer::singleShot(0, this, [this, adresse, port] {
        if (m_client->state() == QAbstractSocket::UnconnectedState)
            m_client->connectToHost(adresse, port);
    });
}

void StationsClient::AddrMonStatusChanged(int anzahlAdressen)
{
    if (anzahlAdressen < 2)
        setzeTimer(true);
}

void StationsClient::zähleAdressen()
{
    int n = 0;
    const auto adressen = QNetworkInterface::allAddresses();
    for (const QHostAddress& a : adressen)
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            ++n;
    const bool geändert = m_adressen >= 0 && n != m_adressen;
    m_adressen = n;
    if (geändert)
        AddrMonStatusChanged(n);
}
