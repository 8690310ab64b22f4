// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "online/httpclient.h"

#include <QObject>
#include <QString>

#include <functional>

class TMainFRM;
class TÜberFRM;

// Server addresses and the publisher key, section "Server" of the settings file. All empty
// by default: a feature without its address stays idle.
struct Serverdaten
{
    QString update;     // base address of the update server (https://host[:port])
    QString anmeldung;  // base address of the club's download server
    QString schlüssel;  // base64 of the publisher's Ed25519 public key (32 bytes)
    QString zertifikat; // optional extra CA file (PEM)
};

// The main window's update check, change log and About box, and its HTTP client `Http`
// with the status display in the main window.
class Aktualisierung : public QObject
{
    Q_OBJECT
public:
    explicit Aktualisierung(TMainFRM& main);
    ~Aktualisierung() override;

    Serverdaten server() const;
    HttpClient& Http() { return m_http; }
    // Built the first time it is asked for, or right after the main window's first picture.
    TÜberFRM& ueberFenster();

    int NeueVersion = 0;

    // automatisch: the check at start (a failure then goes to the status bar, not a box).
    void CheckForUpdates(bool automatisch = false);
    void N6Click();
    void N1Click();

    // The internet state; replaceable for tests.
    std::function<bool()> internetVerbunden;
    // Starts the verified installer; replaceable for tests. Returns false when it could not start.
    std::function<bool(const QString& pfad)> starteInstaller;

private:
    // GET with the status display; shows the German cause on failure unless leise.
    HttpClient::Antwort hole(const QString& basis, const QString& pfad, bool leise);
    void installiere();
    void aktualisiereHinweise();

    TMainFRM& m_main;
    HttpClient m_http;
    TÜberFRM* m_über = nullptr;
};

// Builds the update check, the About box and the club-mode download into the main window;
// the check runs once after the window is shown when the internet is reachable.
void installiereAktualisierung(TMainFRM& main);
