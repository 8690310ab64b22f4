// SPDX-License-Identifier: GPL-3.0-or-later
#include "online/aktualisierung.h"

#include "desk/dialoge.h"
#include "desk/mainfrm.h"
#include "core/pfade.h"
#include "online/uberfrm.h"
#include "online/updatepaket.h"
#include "online/vereinsdownload.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QSaveFile>
#include <QTimer>

#include <climits>

// Wires the main window's update actions to a check, an install and a change-log download, and
// shows the shared HTTP client's progress in the main window's status bar and progress bar.
// CheckForUpdates asks the server for a build number; when it is newer, the number is stored in
// the SerchUpdate action's data, so the next trigger of that action calls installiere instead of
// checking again. installiere downloads the package, unpacks it into the temp folder and verifies
// the installer's signature with the configured key before starting it and closing the main
// window. N6Click fetches the change log into the main window's shared text and opens the About
// box, which shows it. Each request rereads the settings file, so edited server addresses take
// effect at once.
Aktualisierung::Aktualisierung(TMainFRM& main) : QObject(&main), m_main(main)
{
    // ueberFenster builds the box on whichever comes first, this first paint or an earlier call;
    // later calls return the same dialog.
    m_main.nachErstemBild(this, [this] { ueberFenster(); });
    m_http.setObjectName(QStringLiteral("Http"));
    internetVerbunden = [this] { return m_main.InternetVerbunden(); };
    // The installer runs detached, with its own folder as working directory, so it does not end
    // when the main window closes.
    starteInstaller = [](const QString& pfad) { return QProcess::startDetached(pfad, {}, QFileInfo(pfad).path()); };
    connect(&m_http, &HttpClient::verbunden, this, [this] { m_main.setzeStatus(QStringLiteral("Connected")); });
    connect(&m_http, &HttpClient::fortschritt, this, [this](qint64 empfangen, qint64 gesamt) {
        // Progress is shown only while the total size is known; both values are clamped to INT_MAX
        // because the progress bar takes int, so a total above about 2 GB would otherwise
        // overflow.
        if (gesamt > 0) {
            m_main.Fortschritt()->setMaximum(int(std::min<qint64>(gesamt, INT_MAX)));
            m_main.Fortschritt()->setValue(int(std::min<qint64>(empfangen, INT_MAX)));
        }
    });
    connect(&m_http, &HttpClient::geschlossen, this, [this] {
        m_main.setzeStatus(QString());
        m_main.Fortschritt()->setValue(0);
    });
    if (QAction* a = m_main.aktion(QStringLiteral("N1")))
        connect(a, &QAction::triggered, this, [this] { N1Click(); });
    if (QAction* a = m_main.aktion(QStringLiteral("SerchUpdate")))
        connect(a, &QAction::triggered, this, [this] { CheckForUpdates(); });
    if (QAction* a = m_main.aktion(QStringLiteral("N6")))
        connect(a, &QAction::triggered, this, [this] { N6Click(); });
    aktualisiereHinweise();
}

Aktualisierung::~Aktualisierung() = default;

TÜberFRM& Aktualisierung::ueberFenster()
{
    if (!m_über)
        m_über = new TÜberFRM(m_main.zustand.AenderungenText, &m_main);
    return *m_über;
}

Serverdaten Aktualisierung::server() const
{
    IniDatei& ini = m_main.ini();
    // Rereading here makes every caller of server() see the settings file as it is now.
    ini.neuLesen();
    Serverdaten s;
    s.update = ini.leseText(QStringLiteral("Server"), QStringLiteral("Update"));
    s.anmeldung = ini.leseText(QStringLiteral("Server"), QStringLiteral("Anmeldung"));
    s.schlüssel = ini.leseText(QStringLiteral("Server"), QStringLiteral("UpdateSchluessel"));
    s.zertifikat = ini.leseText(QStringLiteral("Server"), QStringLiteral("Zertifikat"));
    return s;
}

void Aktualisierung::aktualisiereHinweise()
{
    const Serverdaten s = server();
    const QString ohne = QStringLiteral("Kein Updateserver eingestellt (Einstellungen.ini, Abschnitt \"Server\", Schlüssel \"Update\").");
    // While no update address is set, both the check and the change-log action carry a hint naming
    // the missing setting; once one is set, the status tip is cleared and the tool tip falls back
    // to the action's text.
    for (const char* name : {"SerchUpdate", "N6"})
        if (QAction* a = m_main.aktion(QString::fromLatin1(name))) {
            a->setStatusTip(s.update.isEmpty() ? ohne : QString());
            a->setToolTip(s.update.isEmpty() ? ohne : a->text());
        }
}

HttpClient::Antwort Aktualisierung::hole(const QString& basis, const QString& pfad, bool leise)
{
    HttpClient::Antwort antwort;
    QString fehler;
    // The extra CA file is reloaded before each request; a file that cannot be read fails the
    // request without contacting the server.
    if (!m_http.setzeZertifikatDatei(server().zertifikat, &fehler))
        antwort.fehler = fehler;
    else
        antwort = m_http.hole(serverAdresse(basis, pfad));
    if (!antwort.ok) {
        if (leise)
            m_main.setzeStatus(antwort.fehler);
        else
            Dialoge::fehler(&m_main, antwort.fehler);
    }
    return antwort;
}

void Aktualisierung::CheckForUpdates(bool automatisch)
{
    const Serverdaten s = server();
    aktualisiereHinweise();
    if (s.update.isEmpty() || !internetVerbunden())
        return;
    QAction* serch = m_main.aktion(QStringLiteral("SerchUpdate"));
    // A nonzero value means an earlier check in this session found a newer build, so this trigger
    // installs it instead.
    if (serch->data().toInt() != 0) {
        installiere();
        return;
    }
    const HttpClient::Antwort antwort = hole(s.update, QStringLiteral("/?dl_id=2"), automatisch);
    if (!antwort.ok)
        return; // nothing changes: the user may try again
    const auto version = Updatepaket::leseVersion(antwort.daten);
    if (!version) {
        const QString text = QStringLiteral("Der Updateserver hat keine Versionsnummer geliefert.");
        automatisch ? m_main.setzeStatus(text) : Dialoge::fehler(&m_main, text);
        return;
    }
    NeueVersion = *version;
    // An equal or older build disables the action, so no further check runs until the next start.
    if (NeueVersion <= TÜberFRM::BuildNummer) {
        serch->setText(QStringLiteral("Kein Update vorhanden."));
        serch->setEnabled(false);
        return;
    }
    for (QMenu* m : m_main.menuBar()->findChildren<QMenu*>())
        if (m->objectName() == QLatin1String("InfoMenu"))
            m->setTitle(QStringLiteral("Neue Version vorhanden!"));
    serch->setText(QStringLiteral("Update %1 installieren...").arg(NeueVersion));
    serch->setData(NeueVersion);
    QAction* n6 = m_main.aktion(QStringLiteral("N6"));
    n6->setText(QStringLiteral("Änderungen in Version %1").arg(NeueVersion));
    n6->setVisible(true);
}

void Aktualisierung::installiere()
{
    const Serverdaten s = server();
    const HttpClient::Antwort antwort = hole(s.update, QStringLiteral("/?dl_id=1"), false);
    if (!antwort.ok)
        return;
    const QString temp = Pfade::tempOrdner();
    const QString paket = temp + Updatepaket::Paketname;
    QSaveFile datei(paket);
    // The size comparison catches a short write, and commit replaces the file only when everything
    // was written.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(antwort.daten) != antwort.daten.size() || !datei.commit()) {
        Dialoge::fehler(&m_main, QStringLiteral("Das Updatepaket kann nicht gespeichert werden: %1").arg(datei.errorString()));
        return;
    }
    Updatepaket::Ergebnis e = Updatepaket::entpacke(paket, temp, [this](int p) {
        m_main.Fortschritt()->setMaximum(100);
        m_main.Fortschritt()->setValue(p);
    });
    m_main.Fortschritt()->setValue(0);
    // The signature is checked only after a successful unpack; a key that does not decode to 32
    // bytes arrives empty and makes prüfeInstaller refuse.
    if (e.ok)
        e = Updatepaket::prüfeInstaller(temp, Updatepaket::leseSchlüssel(s.schlüssel));
    if (!e.ok) {
        Dialoge::fehler(&m_main, e.fehler + QStringLiteral("\nDas Update wird nicht installiert."));
        return;
    }
    // The first entry of dateien is the verified installer path returned by prüfeInstaller.
    if (!starteInstaller(e.dateien.first())) {
        Dialoge::fehler(&m_main, QStringLiteral("Das Installationsprogramm kann nicht gestartet werden."));
        return;
    }
    // The main window closes only after the installer has actually started.
    m_main.close();
}

void Aktualisierung::N6Click()
{
    const Serverdaten s = server();
    if (s.update.isEmpty())
        return;
    const HttpClient::Antwort antwort = hole(s.update, QStringLiteral("/?dl_id=3"), false);
    if (!antwort.ok)
        return;
    // NeueVersion is still 0 when no check has found a version; the "\r\r" is turned into a blank
    // line by the About box.
    m_main.zustand.AenderungenText =
        QStringLiteral("Änderungen in Version %1:").arg(NeueVersion) + QStringLiteral("\r\r") + QString::fromUtf8(antwort.daten);
    N1Click();
}

void Aktualisierung::N1Click()
{
    Dialoge::auswahl(QStringLiteral("Über"), [this] { return QVariant(ueberFenster().exec()); });
}

void installiereAktualisierung(TMainFRM& main)
{
    // Both objects take the main window as QObject parent, so they live exactly as long as it.
    auto* aktualisierung = new Aktualisierung(main);
    new Vereinsdownload(main, *aktualisierung);
    // Queued: the check waits for the server, which must not hold up the first paint.
    QObject::connect(
        &main, &TMainFRM::updatePruefungFaellig, aktualisierung, [aktualisierung] { aktualisierung->CheckForUpdates(true); },
        Qt::QueuedConnection);
}
