// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// A plain INI file as the settings file "Einstellungen.ini" uses it: sections and keys keep
// the order in which they were first written, names compare without regard to case,
// booleans are "1"/"0". Every write goes to disk at once (through a new file that is
// swapped in), so a crash never leaves half a file.
class IniDatei
{
public:
    explicit IniDatei(const QString& pfad);

    QString pfad() const { return m_pfad; }

    QString leseText(const QString& abschnitt, const QString& schlüssel, const QString& vorgabe = {}) const;
    int leseZahl(const QString& abschnitt, const QString& schlüssel, int vorgabe = 0) const;
    bool leseWahr(const QString& abschnitt, const QString& schlüssel, bool vorgabe = false) const;
    bool hatSchlüssel(const QString& abschnitt, const QString& schlüssel) const;
    bool hatAbschnitt(const QString& abschnitt) const;
    QStringList schlüssel(const QString& abschnitt) const;
    QStringList abschnitte() const;

    // Return false when the file cannot be written (the value is kept in memory).
    bool schreibeText(const QString& abschnitt, const QString& schlüssel, const QString& wert);
    bool schreibeZahl(const QString& abschnitt, const QString& schlüssel, int wert);
    bool schreibeWahr(const QString& abschnitt, const QString& schlüssel, bool wert);
    bool löscheAbschnitt(const QString& abschnitt);
    bool löscheSchlüssel(const QString& abschnitt, const QString& schlüssel);

    // Several writes, one file write at the end.
    void beginneStapel() { ++m_stapel; }
    bool beendeStapel();

    void neuLesen();

private:
    struct Eintrag
    {
        QString schlüssel, wert;
    };
    struct Abschnitt
    {
        QString name;
        QVector<Eintrag> einträge;
    };
    const Abschnitt* finde(const QString& name) const;
    Abschnitt& hole(const QString& name);
    bool speichere();

    QString m_pfad;
    QVector<Abschnitt> m_abschnitte;
    int m_stapel = 0;
    bool m_schmutzig = false;
};
