// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/punkterechner.h"

#include <limits>
#include <optional>

namespace {
// A whole 32-bit number as the keypad reads it; nullopt for anything else (empty text,
// a stray operator, too many digits).
std::optional<qint64> ganzzahl(const QString& text)
{
    bool ok = false;
    // toInt rejects empty text, embedded operators such as "0+5", and values beyond int range, so
    // each of these gives nullopt.
    const int n = text.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// Both operators become "0" so that "+5" reads as 5 and "-8" as 8.
QString ohneZeichen(QString text)
{
    // Only the sign character turns into a digit: "0-8" becomes "008" and reads as 8, while the
    // direction is kept separately in m_addieren by the callers.
    text.replace(QLatin1Char('+'), QLatin1Char('0'));
    text.replace(QLatin1Char('-'), QLatin1Char('0'));
    return text;
}
} // namespace

QVector<int> Punkterechner::punktwerte(bool clubModus)
{
    QVector<int> werte;
    // Nine values, 20 down to 4 in steps of 2; club mode drops 18, 12 and 6, which leaves six.
    for (int v = 20; v >= 4; v -= 2)
        if (!clubModus || (v != 18 && v != 12 && v != 6))
            werte.append(v);
    return werte;
}

void Punkterechner::neu()
{
    m_summe = 0;
    m_kills = 0;
    m_koerper = 0;
    m_operand1 = 0;
    m_uebernehmen = false;
    m_erg = QStringLiteral("0");
    m_calculation.clear();
}

void Punkterechner::punkt(int v)
{
    // The sum is formed in 64 bits. A press that would leave int range keeps the old total, but
    // the counts below still change.
    const qint64 summe = qint64(m_summe) + v;
    if (summe >= std::numeric_limits<int>::min() && summe <= std::numeric_limits<int>::max())
        m_summe = int(summe);
    m_erg = QString::number(m_summe);
    // Only 20 and 18 exceed 17, so both count as kills. 16 is a body hit, and the matching minus
    // buttons take these back.
    if (v > 17)
        ++m_kills;
    else if (v == 16)
        ++m_koerper;
    else if (v == -20 || v == -18)
        --m_kills;
    else if (v == -16)
        --m_koerper;
    // Clamped so that a minus press with nothing counted stays at 0, for example "-16" with no
    // body hits.
    m_kills = std::max(0, m_kills);
    m_koerper = std::max(0, m_koerper);
    // For example, after "+20", "+16" and "+18" the caption reads "2 / 1".
    m_titel = QStringLiteral("%1 / %2").arg(m_kills).arg(m_koerper);
}

void Punkterechner::ziffer(int d)
{
    // Anything outside 0..9 is ignored.
    if (d >= 0 && d <= 9)
        m_calculation += QChar(u'0' + d);
}

bool Punkterechner::verrechne(qint64 n)
{
    // The direction comes from m_addieren, which the caller sets from the pending operator before
    // calling.
    const qint64 summe = m_addieren ? qint64(m_operand1) + n : qint64(m_operand1) - n;
    if (summe < std::numeric_limits<int>::min() || summe > std::numeric_limits<int>::max())
        return false;
    m_summe = int(summe);
    m_erg = QString::number(m_summe);
    return true;
}

void Punkterechner::rechenzeichen(QChar zeichen)
{
    if (zeichen != QLatin1Char('+') && zeichen != QLatin1Char('-'))
        return;
    // Trace: "12" then "+" stores 12 as the first operand and leaves "+" pending. Then "5" and "-"
    // read "0+5" as add 5, giving Summe 17, which becomes the new first operand with "-" pending.
    m_addieren = true;
    // A first operand of 0 takes the other branch, so typing "0" then "+" starts over as if
    // nothing had been entered.
    if (m_operand1 != 0) {
        const QString eingabe = QLatin1Char('0') + m_calculation;
        if (eingabe.contains(QLatin1Char('-')))
            m_addieren = false;
        const auto n = ganzzahl(ohneZeichen(eingabe));
        if (!n || !verrechne(*n))
            return;
        // The running total becomes the left operand of the next step.
        m_operand1 = m_summe;
    } else {
        // The first operand is taken as typed; a pending operator makes it unreadable.
        const auto n = ganzzahl(QLatin1Char('0') + m_calculation);
        if (!n)
            return;
        m_operand1 = int(*n);
        m_erg = m_calculation;
    }
    // Only a successful step replaces the pending text; after an early return the typed digits
    // stay.
    m_calculation = zeichen;
}

void Punkterechner::istGleich()
{
    m_addieren = true;
    // Operand 17 with "-8" pending gives 9. Text without an operator adds to the first operand.
    // Empty text reads as nothing and changes nothing.
    if (m_calculation.contains(QLatin1Char('-')))
        m_addieren = false;
    const auto n = ganzzahl(ohneZeichen(m_calculation));
    if (!n || !verrechne(*n))
        return;
    // With the operand reset, the next "+" or "-" takes freshly typed digits as its first operand,
    // not this result.
    m_operand1 = 0;
    m_calculation.clear();
}

Rechnerwerte Punkterechner::schließen()
{
    // m_uebernehmen is not cleared here; neu() clears it before the next showing.
    if (m_uebernehmen)
        m_übergabe = {m_summe, m_kills, m_koerper};
    else
        m_übergabe = {};
    // Only the counts return to 0; the result text and the caption stay as they were.
    m_summe = 0;
    m_kills = 0;
    m_koerper = 0;
    return m_übergabe;
}
