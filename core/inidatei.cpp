// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/inidatei.h"

#include <QFile>
#include <QSaveFile>

IniDatei::IniDatei(const QString& pfad) : m_pfad(pfad)
{
    neuLesen();
}

void IniDatei::neuLesen()
{
    // Clearing first means a missing or unreadable file leaves an empty store rather than stale
    // sections.
    m_abschnitte.clear();
    QFile f(m_pfad);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(f.readAll());
    Abschnitt* aktuell = nullptr;
    // Trimming each piece also removes the '\r' left by CR LF line ends.
    for (QString zeile : text.split(QLatin1Char('\n'))) {
        zeile = zeile.trimmed();
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char(';')))
            continue;
        if (zeile.startsWith(QLatin1Char('[')) && zeile.endsWith(QLatin1Char(']'))) {
            // hole() merges a repeated header into the first section of that name, ignoring case,
            // so "[A]" and later "[a]" share one entry list.
            aktuell = &hole(zeile.mid(1, zeile.size() - 2));
            continue;
        }
        const int gleich = zeile.indexOf(QLatin1Char('='));
        // Lines before any header, or without '=', are dropped; "a=b=c" splits at the first '='
        // into key "a" and value "b=c".
        if (!aktuell || gleich < 0)
            continue;
        // A duplicate key is stored twice; leseText() returns the first one.
        aktuell->einträge.append({zeile.left(gleich).trimmed(), zeile.mid(gleich + 1).trimmed()});
    }
}

const IniDatei::Abschnitt* IniDatei::finde(const QString& name) const
{
    for (const Abschnitt& a : m_abschnitte)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

IniDatei::Abschnitt& IniDatei::hole(const QString& name)
{
    for (Abschnitt& a : m_abschnitte)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return a;
    // The returned reference stays valid only until the next append to m_abschnitte.
    m_abschnitte.append({name, {}});
    return m_abschnitte.last();
}

QString IniDatei::leseText(const QString& abschnitt, const QString& schlüssel, const QString& vorgabe) const
{
    if (const Abschnitt* a = finde(abschnitt))
        for (const Eintrag& e : a->einträge)
            if (e.schlüssel.compare(schlüssel, Qt::CaseInsensitive) == 0)
                return e.wert;
    return vorgabe;
}

int IniDatei::leseZahl(const QString& abschnitt, const QString& schlüssel, int vorgabe) const
{
    bool ok = false;
    const int wert = leseText(abschnitt, schlüssel).toInt(&ok);
    // Missing and non-numeric values both give vorgabe: "7" gives 7, "abc" gives vorgabe.
    return ok ? wert : vorgabe;
}

bool IniDatei::leseWahr(const QString& abschnitt, const QString& schlüssel, bool vorgabe) const
{
    bool ok = false;
    const int wert = leseText(abschnitt, schlüssel).toInt(&ok);
    // Any nonzero number counts as true: "2" is true, "0" is false, "ja" gives vorgabe.
    return ok ? wert != 0 : vorgabe;
}

bool IniDatei::hatSchlüssel(const QString& abschnitt, const QString& schlüssel) const
{
    // An empty key is never reported; otherwise a found key is told from a missing one by whether
    // leseText() returned the passed default.
    return schlüssel.isEmpty() ? false : leseText(abschnitt, schlüssel, QStringLiteral("\x01")) != QStringLiteral("\x01");
}

bool IniDatei::hatAbschnitt(const QString& abschnitt) const
{
    return finde(abschnitt) != nullptr;
}

QStringList IniDatei::schlüssel(const QString& abschnitt) const
{
    QStringList liste;
    if (const Abschnitt* a = finde(abschnitt))
        for (const Eintrag& e : a->einträge)
            liste << e.schlüssel;
    return liste;
}

QStringList IniDatei::abschnitte() const
{
    QStringList liste;
    for (const Abschnitt& a : m_abschnitte)
        liste << a.name;
    return liste;
}

bool IniDatei::schreibeText(const QString& abschnitt, const QString& schlüssel, const QString& wert)
{
    Abschnitt& a = hole(abschnitt);
    // Values are single lines; a line break would split the entry on the next read.
    QString bereinigt = wert;
    // Both CR and LF become spaces: "a\r\nb" is stored as "a  b".
    bereinigt.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (Eintrag& e : a.einträge)
        if (e.schlüssel.compare(schlüssel, Qt::CaseInsensitive) == 0) {
            e.wert = bereinigt;
            return speichere();
        }
    a.einträge.append({schlüssel, bereinigt});
    return speichere();
}

bool IniDatei::schreibeZahl(const QString& abschnitt, const QString& schlüssel, int wert)
{
    return schreibeText(abschnitt, schlüssel, QString::number(wert));
}

bool IniDatei::schreibeWahr(const QString& abschnitt, const QString& schlüssel, bool wert)
{
    return schreibeText(abschnitt, schlüssel, wert ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniDatei::löscheAbschnitt(const QString& abschnitt)
{
    for (int i = 0; i < m_abschnitte.size(); ++i)
        if (m_abschnitte[i].name.compare(abschnitt, Qt::CaseInsensitive) == 0) {
            m_abschnitte.removeAt(i);
            return speichere();
        }
    // Deleting a section that does not exist changes nothing and writes nothing.
    return true;
}

bool IniDatei::löscheSchlüssel(const QString& abschnitt, const QString& schlüssel)
{
    for (Abschnitt& a : m_abschnitte)
        if (a.name.compare(abschnitt, Qt::CaseInsensitive) == 0)
            for (int i = 0; i < a.einträge.size(); ++i)
                if (a.einträge[i].schlüssel.compare(schlüssel, Qt::CaseInsensitive) == 0) {
                    a.einträge.removeAt(i);
                    return speichere();
                }
    return true;
}

bool IniDatei::beendeStapel()
{
    // An end with no matching begin writes nothing; nested batches write only at the outermost
    // end, and only if something changed.
    if (m_stapel > 0 && --m_stapel == 0 && m_schmutzig)
        return speichere();
    return true;
}

bool IniDatei::speichere()
{
    // The flag stays set if the write below fails, so the change is still pending for the next
    // speichere().
    m_schmutzig = true;
    // Inside a batch the write is put off until beendeStapel().
    if (m_stapel > 0)
        return true;
    QString text;
    for (const Abschnitt& a : m_abschnitte) {
        text += QLatin1Char('[') + a.name + QStringLiteral("]\n");
        for (const Eintrag& e : a.einträge)
            text += e.schlüssel + QLatin1Char('=') + e.wert + QLatin1Char('\n');
        // Each section is followed by a blank line.
        text += QLatin1Char('\n');
    }
    // QSaveFile writes a temporary file and commit() renames it over the target; on any failure
    // the old file stays as it was.
    QSaveFile f(m_pfad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    // commit() also fails if the earlier write() failed.
    if (!f.commit())
        return false;
    m_schmutzig = false;
    return true;
}
