// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "web/ergebnisquelle.h"
#include "web/netzserver.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

class Ergebnisdienst;
class IniDatei;

// "Ergebnisse im Netz": the results server of the open tournament. Off by default; the
// user's choice is remembered per tournament in the settings file, so reopening a
// tournament that was shown brings its pages back. Closing the tournament (or the program)
// stops the server and frees the port.
//
// Address and port: VENDREL_WEB_ADDRESS (bind address, default all IPv4 interfaces) and
// VENDREL_WEB_PORT override section "Netz", key "Port" of the settings file (8080).
class ErgebnisNetz : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 StandardPort = 8080;

    ErgebnisNetz(Ergebnisquelle::Zugang zugang, Ergebnisquelle::Tag tag, IniDatei& ini, QObject* parent = nullptr);
    ~ErgebnisNetz() override;

    NetzServer& server() { return m_server; }
    Ergebnisquelle& quelle() { return m_quelle; }
    // Serves the pages; told of every committed change so open pages see it at once.
    Ergebnisdienst& dienst() { return *m_dienst; }

    void turnierGeöffnet(const QString& pfad);
    void turnierGeschlossen();
    bool turnierOffen() const { return !m_pfad.isEmpty(); }

    // Switches the pages on or off for the open tournament and remembers the choice.
    // Returns false with a German reason when the port cannot be opened.
    bool schalte(bool an, QString* fehler = nullptr);
    bool an() const { return m_server.läuft(); }
    bool gemerkt(const QString& pfad) const;
    QString letzterFehler() const { return m_fehler; }

    // A tournament that was shown but whose port was taken when it opened: the server is
    // tried again every wiederholAbstand (30 s) until it runs or the tournament closes.
    bool wartetAufPort() const { return m_wiederholung.isActive(); }
    void setzeWiederholAbstand(int ms) { m_wiederholung.setInterval(ms); }
    int wiederholAbstand() const { return m_wiederholung.interval(); }

    quint16 port() const;
    QHostAddress bindAdresse() const;
    // What a phone user types: "http://<this PC's address>:<port>/".
    QString adresse() const;

Q_SIGNALS:
    void zustandGeaendert();

private:
    bool starte(QString* fehler);
    void merke(bool an);
    void versucheErneut();

    IniDatei& m_ini;
    Ergebnisquelle m_quelle;
    NetzServer m_server;
    Ergebnisdienst* m_dienst = nullptr; // a child of the server
    QString m_pfad;
    QString m_fehler;
    QTimer m_wiederholung;
};
