// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/gruppenverlauf.h"

namespace {
QString schützen(int anzahl)
{
    // Only exactly 1 takes the singular form; 0 gives "0 Schützen".
    return QString::number(anzahl) + (anzahl == 1 ? QStringLiteral(" Schütze") : QStringLiteral(" Schützen"));
}
} // namespace

QString auslosungsSchritt(int anzahl)
{
    return QStringLiteral("Auslosung, ") + schützen(anzahl);
}

QString verschiebeSchritt(int gruppe, const QStringList& namen)
{
    const QString wohin =
        gruppe > 0 ? QStringLiteral("Verschieben nach Gruppe ") + QString::number(gruppe) : QStringLiteral("Verschieben ohne Gruppe");
    // A single archer is named; any other count, including an empty list, is shown as a number of
    // archers.
    return wohin + QStringLiteral(", ") + (namen.size() == 1 ? namen.first() : schützen(int(namen.size())));
}

void Gruppenverlauf::neu(Gruppenschritt schritt)
{
    // A step whose after-list is empty changed no archer, so the history stays as it was.
    if (schritt.nachher.isEmpty())
        return;
    // Cutting the list to m_stand drops the steps that were taken back, so Wiederholen cannot
    // replay them after a new step.
    m_schritte.resize(m_stand);
    m_schritte << std::move(schritt);
    m_stand = int(m_schritte.size());
}

void Gruppenverlauf::leeren()
{
    m_schritte.clear();
    m_stand = 0;
}

const Gruppenschritt* Gruppenverlauf::rückgängigSchritt() const
{
    return m_stand > 0 ? &m_schritte[m_stand - 1] : nullptr;
}

const Gruppenschritt* Gruppenverlauf::wiederholenSchritt() const
{
    return m_stand < m_schritte.size() ? &m_schritte[m_stand] : nullptr;
}

QVector<TNetzwerkRecord> Gruppenverlauf::rückgängig(Cursor& schützen)
{
    const Gruppenschritt* s = rückgängigSchritt();
    if (!s)
        return {};
    const QVector<TNetzwerkRecord> records = schreibeGruppen(schützen, s->vorher, nullptr, &s->nachher);
    // The position moves only after the write returns, so a write that throws leaves the history
    // where it was.
    --m_stand;
    return records;
}

QVector<TNetzwerkRecord> Gruppenverlauf::wiederholen(Cursor& schützen)
{
    const Gruppenschritt* s = wiederholenSchritt();
    if (!s)
        return {};
    const QVector<TNetzwerkRecord> records = schreibeGruppen(schützen, s->nachher, nullptr, &s->vorher);
    // Moving forward mirrors rückgängig: it writes the after-state, checks against the
    // before-state, and only then advances the position.
    ++m_stand;
    return records;
}
