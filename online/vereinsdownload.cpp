// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/vereinsdownload.h"

#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "online/aktualisierung.h"
#include "registration/vereinsimport.h"

#include <QAction>
#include <QProgressBar>

// Connects the two seasonal menu actions to a download of a club registration list from the
// configured registration server and its import into the open tournament. QVX_ImportClick closes
// the module windows, fetches the file named after the action's text through the update object's
// shared HTTP client, and hands the parsed rows to Vereinsimport; a local guard restores status,
// progress and the previous window on every return. It returns the number the import reports, 0 on
// any failure.
Vereinsdownload::Vereinsdownload(TMainFRM& main, Aktualisierung& aktualisierung)
    : QObject(&main), m_main(main), m_aktualisierung(aktualisierung)
{
    for (const char* name : {"Frühling", "Herbst"}) {
        QAction* a = m_main.aktion(QString::fromUtf8(name));
        if (!a)
            continue;
        connect(a, &QAction::triggered, this, [this, a] { QVX_ImportClick(a); });
        // The hint is set once here; a registration address added to the settings later does not
        // remove it.
        if (m_aktualisierung.server().anmeldung.isEmpty())
            a->setStatusTip(
                QStringLiteral("Kein Anmeldeserver eingestellt (Einstellungen.ini, Abschnitt \"Server\", Schlüssel \"Anmeldung\")."));
    }
}

int Vereinsdownload::QVX_ImportClick(QAction* eintrag)
{
    m_main.SchließeAlleModulfenster();
    const QString datei = Vereinsimport::dateiname(eintrag->text());
    Cursor* pool = m_main.Pool();
    Cursor* schütze = m_main.Schütze();
    // Clean-up on every way out: status, progress, pool reactions, the window from before.
    struct Aufräumen
    {
        TMainFRM& main;
        ~Aufräumen()
        {
            main.setzeStatus(QString());
            main.Fortschritt()->setValue(0);
            main.OpenLastWindow();
        }
    } aufräumen{m_main};
    if (!pool || !schütze || !m_main.turnierOffen())
        return 0;
    // Pool reactions stay suspended from here until the function returns.
    ReaktionenAussetzen poolStill(*pool);

    const Serverdaten server = m_aktualisierung.server();
    if (server.anmeldung.isEmpty()) {
        Dialoge::fehler(
            &m_main,
            QStringLiteral("Es ist kein Anmeldeserver eingestellt (Einstellungen.ini, Abschnitt \"Server\", Schlüssel \"Anmeldung\")."));
        return 0;
    }
    QString fehler;
    HttpClient::Antwort antwort;
    if (!m_aktualisierung.Http().setzeZertifikatDatei(server.zertifikat, &fehler))
        antwort.fehler = fehler;
    else
        antwort = m_aktualisierung.Http().hole(serverAdresse(server.anmeldung, QStringLiteral("/Anmeldung/") + datei));
    if (!antwort.ok) {
        Dialoge::fehler(&m_main, antwort.fehler);
        return 0;
    }
    const Vereinsimport::Liste liste = Vereinsimport::zerlege(antwort.daten);
    int neu = 0;
    // A database error during the import returns 0 and tells the user that nothing was imported.
    try {
        neu = Vereinsimport::ImportQVX(*schütze, *pool, liste.anmeldungen);
    } catch (const DatenbankFehler& e) {
        Dialoge::fehler(&m_main, QStringLiteral("Es wurde nichts importiert.\n%1").arg(e.meldung()));
        return 0;
    }
    // The warning comes after the import; it gives the full count of skipped rows but lists at
    // most the first 20.
    if (!liste.übersprungen.isEmpty())
        Dialoge::warnung(&m_main, QStringLiteral("%1 Zeile(n) der Anmeldeliste haben nicht genau acht Felder und wurden übersprungen:\n%2")
                                      .arg(liste.übersprungen.size())
                                      .arg(liste.übersprungen.mid(0, 20).join(QLatin1Char('\n'))));
    return neu;
}
