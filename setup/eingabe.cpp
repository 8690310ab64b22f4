// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/eingabe.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace Eingabe {
namespace {
const QString& verboten()
{
    // Built once on first use: the nine characters the header lists.
    static const QString zeichen = QStringLiteral("\"*/:<>?\\|");
    return zeichen;
}

const QCollator& deutsch()
{
    // Built once on first use. Numeric mode sorts digit runs by value, so "Klasse 2" comes before
    // "Klasse 10".
    static const QCollator c = [] {
        QCollator k{QLocale(QLocale::German, QLocale::Germany)};
        k.setCaseSensitivity(Qt::CaseInsensitive);
        k.setNumericMode(true);
        return k;
    }();
    return c;
}
} // namespace

bool istVerboten(QChar c)
{
    return verboten().contains(c);
}

QString ohneVerboteneZeichen(const QString& text)
{
    QString rein;
    rein.reserve(text.size());
    // Keeps the order of the remaining characters and drops each forbidden one, so "A/B" becomes
    // "AB".
    for (const QChar c : text)
        if (!istVerboten(c))
            rein += c;
    return rein;
}

QString namenHinweis()
{
    return QStringLiteral("Nicht erlaubte Zeichen \n\\ / : *  ? \" < > |");
}

QString dateiVorschlag(const QString& turnierName)
{
    QString name = ohneVerboteneZeichen(turnierName);
    // Control characters such as tab or newline are dropped after the forbidden ones.
    name.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    // An empty name, or one of only spaces, gives "Turnier.tm4". Otherwise the surrounding spaces
    // are kept.
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Turnier");
    return name + QStringLiteral(".tm4");
}

QString schalterForm(const QString& text)
{
    QString form = text;
    // Only ASCII a to z are upper-cased, so ä stays lower case.
    for (QChar& c : form)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return form.trimmed();
}

Klubschalter klubschalter(const QString& name, const QString& veranstalter, bool vorgabe)
{
    if (!vorgabe)
        return Klubschalter::Keiner;
    // Both fields must match after upper-casing and trimming, so " klm = wahr" in both gives An.
    // Matching text that is not a switch gives Keiner.
    const QString n = schalterForm(name);
    if (n != schalterForm(veranstalter))
        return Klubschalter::Keiner;
    if (n == QLatin1String("KLM = WAHR"))
        return Klubschalter::An;
    if (n == QLatin1String("KLM = NICHT"))
        return Klubschalter::Aus;
    return Klubschalter::Keiner;
}

QStringList gekürzt(const QStringList& liste, int n)
{
    // A negative n gives an empty list; an n beyond the size gives the whole list.
    return liste.mid(0, std::max(0, n));
}

int sortierterPlatz(const QStringList& liste, const QString& eintrag)
{
    // upper_bound expects `liste` already sorted in this order. It places the entry after equal
    // ones: in ["a", "B"], "b" goes to 2, because B and b are equal without regard to case.
    const auto it = std::upper_bound(liste.cbegin(), liste.cend(), eintrag,
                                     [](const QString& a, const QString& b) { return deutsch().compare(a, b) < 0; });
    return int(it - liste.cbegin());
}

QStringList sortiert(QStringList liste)
{
    // The stable sort keeps entries that compare equal, such as "b" and "B", in their previous
    // order.
    std::stable_sort(liste.begin(), liste.end(), [](const QString& a, const QString& b) { return deutsch().compare(a, b) < 0; });
    return liste;
}

QString zieleTitel(int parcours, int einträge, const QString& anzahl)
{
    return QStringLiteral("  Ziele Parcours %1: (%2/%3)  ").arg(parcours).arg(einträge).arg(anzahl);
}

QString zieleKurztitel(int einträge, const QString& anzahl)
{
    return QStringLiteral("  Ziele (%1/%2)  ").arg(einträge).arg(anzahl);
}
} // namespace Eingabe
