// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/ergebnisnetz.h"

#include "core/inidatei.h"
#include "web/ergebnisseiten.h"
#include "web/netzadresse.h"

#include <QFileInfo>
#include <QUrl>

namespace {
// Settings section that holds one key per remembered tournament; a key is present only while the
// pages of that tournament are switched on.
const QString kTurniere = QStringLiteral("Netz Turniere");

// The tournament's path as a settings key: '=' and brackets would end an INI key.
QString schlüssel(const QString& pfad)
{
    // The path is made absolute first, so two spellings of one file share a key; everything except
    // letters, digits and "/:._-~ " is percent-encoded, so "C:/T/a=b.db" becomes "C:/T/a%3Db.db".
    return QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(pfad).absoluteFilePath(), "/:._-~ "));
}
} // namespace

ErgebnisNetz::ErgebnisNetz(Ergebnisquelle::Zugang zugang, Ergebnisquelle::Tag tag, IniDatei& ini, QObject* parent)
    : QObject(parent), m_ini(ini), m_quelle(std::move(zugang), std::move(tag))
{
    m_dienst = richteErgebnisseiten(m_server, m_quelle);
    // Default retry interval of 30 s; setzeWiederholAbstand can change it afterwards.
    m_wiederholung.setInterval(30000);
    connect(&m_wiederholung, &QTimer::timeout, this, &ErgebnisNetz::versucheErneut);
}

// Retrying stops by itself once no tournament is open or the server already runs; otherwise each
// tick tries one start and emits zustandGeaendert even on failure, so the dialog shows the newest
// reason from m_fehler.
void ErgebnisNetz::versucheErneut()
{
    if (m_pfad.isEmpty() || m_server.läuft()) {
        m_wiederholung.stop();
        return;
    }
    if (starte(nullptr))
        m_wiederholung.stop();
    Q_EMIT zustandGeaendert();
}

ErgebnisNetz::~ErgebnisNetz()
{
    // The server is stopped explicitly here, so the port is given back when this object goes away.
    m_server.stoppen();
}

quint16 ErgebnisNetz::port() const
{
    return Netzadresse::port(m_ini);
}

QHostAddress ErgebnisNetz::bindAdresse() const
{
    return Netzadresse::bindAdresse();
}

QString ErgebnisNetz::adresse() const
{
    // While the server runs, its actual port is passed; while it is stopped, 0 is passed instead.
    return Netzadresse::basis(m_ini, m_server.läuft() ? m_server.port() : 0);
}

bool ErgebnisNetz::gemerkt(const QString& pfad) const
{
    return m_ini.leseWahr(kTurniere, schlüssel(pfad));
}

// Does nothing without an open tournament; switching off deletes the key instead of writing false,
// and gemerkt then reads it as not set.
void ErgebnisNetz::merke(bool an)
{
    if (m_pfad.isEmpty())
        return;
    if (an)
        m_ini.schreibeWahr(kTurniere, schlüssel(m_pfad), true);
    else
        m_ini.löscheSchlüssel(kTurniere, schlüssel(m_pfad));
}

// The source is reset before each start, so a started server reads the file afresh; m_fehler is
// cleared and then filled by starten, and the caller may pass nullptr.
bool ErgebnisNetz::starte(QString* fehler)
{
    m_quelle.zurücksetzen();
    m_fehler.clear();
    const bool ok = m_server.starten(bindAdresse(), port(), &m_fehler);
    if (fehler)
        *fehler = m_fehler;
    return ok;
}

// The previous tournament's server is stopped before the path changes; the new one starts only
// when remembered, and a failed start (port taken) arms the retry timer.
void ErgebnisNetz::turnierGeöffnet(const QString& pfad)
{
    m_server.stoppen();
    m_wiederholung.stop();
    m_pfad = pfad;
    m_quelle.zurücksetzen();
    if (gemerkt(pfad) && !starte(nullptr))
        m_wiederholung.start();
    Q_EMIT zustandGeaendert();
}

void ErgebnisNetz::turnierGeschlossen()
{
    m_server.stoppen();
    m_wiederholung.stop();
    m_pfad.clear();
    m_fehler.clear();
    m_quelle.zurücksetzen();
    Q_EMIT zustandGeaendert();
}

// Switching on while the server already runs succeeds without a restart; the choice is written to
// the settings only when ok, so a failed start keeps the stored setting, while switching off
// always succeeds and removes the key.
bool ErgebnisNetz::schalte(bool an, QString* fehler)
{
    m_wiederholung.stop(); // the user decides now
    bool ok = true;
    if (!an) {
        m_server.stoppen();
        m_fehler.clear();
    } else if (m_pfad.isEmpty()) {
        m_fehler = QStringLiteral("Es ist kein Turnier geöffnet.");
        ok = false;
    } else if (!m_server.läuft()) {
        ok = starte(nullptr);
    }
    if (fehler)
        *fehler = m_fehler;
    if (ok)
        merke(an);
    Q_EMIT zustandGeaendert();
    return ok;
}
