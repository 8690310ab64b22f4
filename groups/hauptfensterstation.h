// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "groups/stationsumgebung.h"

#include <QObject>

class StationsClient;
class TMainFRM;

// The station link client's view of the main window: the open tournament, the lamp next
// to "Netzwerkstatus:", status panel 0, the "Netzwerk" menu, the buttons and the progress
// bar. Owns the client; lives as long as the main window.
class HauptfensterStation : public QObject, public StationsUmgebung
{
    Q_OBJECT
public:
    explicit HauptfensterStation(TMainFRM& main);
    ~HauptfensterStation() override;

    StationsClient& client() const { return *m_client; }

    Cursor* turnier() const override;
    Cursor* schütze() const override;
    OffenesTurnier* besitzer() const override;
    bool datenbankOffen() const override;
    void setzeStationVerbunden(bool verbunden) override;
    void setzeLampe(LinkLampe farbe, bool an) override;
    void setzeNetzwerkStatus(const QString& text) override;
    void setzeFortschrittMaximum(int maximum) override;
    void setzeFortschritt(int wert) override;
    void setzeNeuStartenAktiv(bool aktiv) override;
    void setzeStoppenAktiv(bool aktiv) override;
    void setzeKnopfAktiv(const QString& name, bool aktiv) override;
    void gruppenfensterAktualisieren() override;

private:
    TMainFRM& m_main;
    StationsClient* m_client = nullptr;
};
