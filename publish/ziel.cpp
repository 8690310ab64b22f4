// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/ziel.h"

#include "core/inidatei.h"

#include <QFileInfo>
#include <QUrl>

namespace {
// Builds the settings section of one tournament from its absolute path, percent-encoding every
// character except letters, digits and "/:._-~ ". A path part such as "Turnier [1]" thus appears
// as "Turnier %5B1%5D", and each tournament file gets a section of its own.
QString abschnitt(const QString& turnierPfad)
{
    // Brackets would end the section name; the path stays readable otherwise.
    return QStringLiteral("Veröffentlichen ") +
           QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(turnierPfad).absoluteFilePath(), "/:._-~ "));
}

// Splits the folder at "/" and drops empty and "." parts, so "./www//ergebnisse/" becomes
// "www/ergebnisse". A leading slash is lost here; pfad puts it back when the folder was absolute.
QString ordnerPfad(const QString& ordner)
{
    QStringList teile;
    for (const QString& t : ordner.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (t != QLatin1String("."))
            teile << t;
    return teile.join(QLatin1Char('/'));
}
} // namespace

QString Veröffentlichungsziel::kennung() const
{
    return (art == Art::Sftp ? QStringLiteral("sftp://") : QStringLiteral("https://")) + benutzer + QLatin1Char('@') + rechner +
           QLatin1Char(':') + QString::number(port);
}

// With ordner "www" and datei "a.html": SFTP gives "www/a.html" and WebDAV gives "/www/a.html". An
// empty SFTP folder gives just "a.html".
QString Veröffentlichungsziel::pfad(const QString& datei) const
{
    // SFTP resolves a relative path from the login folder; only the URL needs "~".
    const QString o = ordnerPfad(ordner);
    // WebDAV paths are always made absolute because they become the path of a URL; for SFTP only a
    // folder typed with a leading "/" is.
    const bool absolut = ordner.trimmed().startsWith(QLatin1Char('/')) || art == Art::WebDav;
    QString p = absolut ? QStringLiteral("/") : QString();
    if (!o.isEmpty())
        p += o + QLatin1Char('/');
    return p + datei;
}

QString Veröffentlichungsziel::basis() const
{
    QString host = rechner.trimmed();
    // A host with a colon that is not already bracketed is taken as an IPv6 literal and wrapped in
    // brackets, so its colons are not read as the port separator.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']'); // IPv6 literal
    QString url = (art == Art::Sftp ? QStringLiteral("sftp://") : QStringLiteral("https://")) + host + QLatin1Char(':') +
                  QString::number(port);
    const QString p = pfad(QString());
    if (!p.startsWith(QLatin1Char('/')))
        url += QStringLiteral("/~");
    // Each path part is percent-encoded on its own, so the slashes between parts stay literal.
    for (const QString& teil : p.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        url += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(teil));
    return url + QLatin1Char('/');
}

// Any Art text other than exactly "WebDAV" reads as SFTP, so an empty section yields an SFTP
// target with no host, which vollständig rejects. zertifikate is never read from the file.
Veröffentlichungsziel leseZiel(const IniDatei& ini, const QString& turnierPfad)
{
    const QString a = abschnitt(turnierPfad);
    Veröffentlichungsziel z;
    z.art = ini.leseText(a, QStringLiteral("Art")) == QLatin1String("WebDAV") ? Veröffentlichungsziel::Art::WebDav
                                                                            : Veröffentlichungsziel::Art::Sftp;
    z.rechner = ini.leseText(a, QStringLiteral("Rechner"));
    z.port = ini.leseZahl(a, QStringLiteral("Port"), z.art == Veröffentlichungsziel::Art::Sftp ? 22 : 443);
    // A stored port outside 1–65535 falls back to the default of the chosen kind, 22 or 443.
    if (z.port < 1 || z.port > 65535)
        z.port = z.art == Veröffentlichungsziel::Art::Sftp ? 22 : 443;
    z.ordner = ini.leseText(a, QStringLiteral("Ordner"));
    z.benutzer = ini.leseText(a, QStringLiteral("Benutzer"));
    z.schlüsselDatei = ini.leseText(a, QStringLiteral("Schlüsseldatei"));
    const int minuten = ini.leseZahl(a, QStringLiteral("Intervall"));
    // Only the listed minute values are kept; any other number, e.g. 3, turns automatic runs off
    // (0).
    z.intervall = std::find(std::begin(Veröffentlichungsziel::intervalle), std::end(Veröffentlichungsziel::intervalle), minuten) !=
                          std::end(Veröffentlichungsziel::intervalle)
                      ? minuten
                      : 0;
    return z;
}

// Writes every field inside one beginneStapel/beendeStapel pair. Host, folder and user are stored
// trimmed; the key file and zertifikate are not trimmed, and zertifikate is never written.
void schreibeZiel(IniDatei& ini, const QString& turnierPfad, const Veröffentlichungsziel& z)
{
    const QString a = abschnitt(turnierPfad);
    ini.beginneStapel();
    ini.schreibeText(a, QStringLiteral("Art"), z.art == Veröffentlichungsziel::Art::WebDav ? QStringLiteral("WebDAV") : QStringLiteral("SFTP"));
    ini.schreibeText(a, QStringLiteral("Rechner"), z.rechner.trimmed());
    ini.schreibeZahl(a, QStringLiteral("Port"), z.port);
    ini.schreibeText(a, QStringLiteral("Ordner"), z.ordner.trimmed());
    ini.schreibeText(a, QStringLiteral("Benutzer"), z.benutzer.trimmed());
    ini.schreibeText(a, QStringLiteral("Schlüsseldatei"), z.schlüsselDatei);
    ini.schreibeZahl(a, QStringLiteral("Intervall"), z.intervall);
    ini.beendeStapel();
}
