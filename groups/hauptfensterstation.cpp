#include "groups/hauptfensterstation.h"

#include "core/mainfrm.h"
#include "core/modulfenster.h"
#include "groups/netzlampe.h"
#include "groups/stationsclient.h"
#include "groups/tgruppenfrm.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpSocket>

HauptfensterStation::HauptfensterStation(TMainFRM& main) : QObject(&main), m_main(main)
{
    setObjectName(QStringLiteral("StationsAnbindung"));
    m_lampe = new NetzLampe(&main);
    m_lampe->setObjectName(QStringLiteral("NetzLed"));
    if (auto* panel = main.findChild<QFrame*>(QStringLiteral("Panel1")); panel && panel->layout()) {
        m_lampe->setParent(panel);
        panel->layout()->addWidget(m_lampe);
    }
    m_client = new StationsClient(*this, this);
    m_client->setObjectName(QStringLiteral("StationsClient"));
    main.installEventFilter(this);
}

// Destroyed with the main window's children, when the main window is no longer one:
// nothing of it may be touched here.
HauptfensterStation::~HauptfensterStation() = default;

Cursor* HauptfensterStation::turnier() const
{
    return m_main.Turnier();
}

Cursor* HauptfensterStation::schütze() const
{
    return m_main.Schütze();
}

bool HauptfensterStation::datenbankOffen() const
{
    return m_main.turnierOffen();
}

void HauptfensterStation::setzeStationVerbunden(bool verbunden)
{
    m_main.zustand.StationVerbunden = verbunden;
}

void HauptfensterStation::setzeLampe(Lampenfarbe farbe, bool an)
{
    m_lampe->setze(farbe, an);
}

void HauptfensterStation::setzeNetzwerkStatus(const QString& text)
{
    m_main.setzeNetzwerkStatus(text);
}

void HauptfensterStation::setzeFortschrittMaximum(int maximum)
{
    m_main.Fortschritt()->setMaximum(maximum);
}

void HauptfensterStation::setzeFortschritt(int wert)
{
    m_main.Fortschritt()->setValue(wert);
}

void HauptfensterStation::setzeNeuStartenAktiv(bool aktiv)
{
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
    auto* fenster = qobject_cast<TGruppenFRM*>(m_main.modul(Modulfenster::Kolventa));
    if (fenster && fenster->isVisible())
        fenster->UpdateGruppen();
}

void HauptfensterStation::turnierGeschlossen()
{
    if (m_main.turnierOffen())
        return;
    m_client->TurnierGeschlossen();
}

bool HauptfensterStation::eventFilter(QObject* o, QEvent* e)
{
    // Whenever the main window becomes active, "Stoppen" follows the discovery timer.
    if (o == &m_main && e->type() == QEvent::WindowActivate)
        setzeStoppenAktiv(m_client->timerLäuft());
    return QObject::eventFilter(o, e);
}
