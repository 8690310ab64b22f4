// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/hauptfensterstation.h"

#include "desk/led.h"
#include "desk/mainfrm.h"
#include "desk/modulfenster.h"
#include "groups/stationsclient.h"
#include "groups/tgruppenfrm.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>

// Parented to the main window, so it is destroyed with it. The client gets this object as its
// parent and goes with it.
HauptfensterStation::HauptfensterStation(TMainFRM& main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("StationsAnbindung"));
    m_client = new StationsClient(*this, this);
    m_client->setObjectName(QStringLiteral("StationsClient"));
}

// Destroyed with the main window's children, when the main window is no longer one:
// nothing of it may be touched here.
HauptfensterStation::~HauptfensterStation() = default;

Cursor* HauptfensterStation::turnier() const
{
    // Each accessor forwards to the main window; a closed tournament's cursors come back as
    // whatever the main window returns.
    return m_main.Turnier();
}

Cursor* HauptfensterStation::schütze() const
{
    return m_main.Schütze();
}

OffenesTurnier* HauptfensterStation::besitzer() const
{
    return &m_main.offenesTurnier();
}

bool HauptfensterStation::datenbankOffen() const
{
    return m_main.turnierOffen();
}

void HauptfensterStation::setzeStationVerbunden(bool verbunden)
{
    m_main.zustand.StationVerbunden = verbunden;
}

void HauptfensterStation::setzeLampe(LinkLampe farbe, bool an)
{
    // Without a lamp in the main window, colour and state changes are ignored.
    TLed* led = m_main.Led();
    if (!led)
        return;
    switch (farbe) {
    case LinkLampe::Rot:
        led->setzeFarbe(TLed::Farbe::Rot);
        break;
    case LinkLampe::Gelb:
        led->setzeFarbe(TLed::Farbe::Gelb);
        break;
    case LinkLampe::Grün:
        // The lamp's green value is spelled Gruen; every LinkLampe value maps to exactly one lamp
        // colour.
        led->setzeFarbe(TLed::Farbe::Gruen);
        break;
    }
    // The colour is set first, so switching the lamp on shows the new colour at once.
    led->setzeAn(an);
}

void HauptfensterStation::setzeNetzwerkStatus(const QString& text)
{
    m_main.setzeNetzwerkStatus(text);
}

void HauptfensterStation::setzeFortschrittMaximum(int maximum)
{
    // The progress bar is used without a null check, so it must exist whenever the client reports
    // progress.
    m_main.Fortschritt()->setMaximum(maximum);
}

void HauptfensterStation::setzeFortschritt(int wert)
{
    m_main.Fortschritt()->setValue(wert);
}

void HauptfensterStation::setzeNeuStartenAktiv(bool aktiv)
{
    // Menu actions are looked up by object name; a missing action is silently skipped.
    if (QAction* a = m_main.aktion(QStringLiteral("Netzwerk1")))
        a->setEnabled(aktiv);
}

void HauptfensterStation::setzeStoppenAktiv(bool aktiv)
{
    if (QAction* a = m_main.aktion(QStringLiteral("Stoppen1")))
        a->setEnabled(aktiv);
}

void HauptfensterStation::setzeKnopfAktiv(const QString& name, bool aktiv)
{
    if (QPushButton* b = m_main.knopf(name))
        b->setEnabled(aktiv);
}

void HauptfensterStation::gruppenfensterAktualisieren()
{
    // qobject_cast yields null when the module window does not exist or is of another type. A
    // hidden window is not rebuilt.
    auto* fenster = qobject_cast<TGruppenFRM*>(m_main.modul(Modulfenster::Kolventa));
    if (fenster && fenster->isVisible())
        fenster->UpdateGruppen();
}
