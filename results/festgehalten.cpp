// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/festgehalten.h"

#include "core/cursor.h"

namespace {
// A cursor on the one row of the held archer (cheap: one row read, not the selection).
void öffneEinzeln(Cursor& einzeln, qint64 rowid)
{
    // The filter is switched on before öffnen, so only that one row is loaded.
    einzeln.setzeFilter(QStringLiteral("rowid = ?"), {rowid});
    einzeln.setzeGefiltert(true);
    einzeln.öffnen();
}
} // namespace

namespace Festhalten {

Festgehalten zeile(const Cursor& c, int zeile, const QString& feld)
{
    // An out-of-range row gives a default record with rowid -1, which gültig() reports as invalid.
    if (zeile < 0 || zeile >= c.anzahl())
        return {};
    return {c.rowidIn(zeile), c.wertIn(zeile, QStringLiteral("Name")).toString(), feld, c.wertIn(zeile, feld)};
}

Festgehalten aktuell(const Cursor& c, const QString& feld)
{
    // nummer() counts from 1, hence the -1; an empty cursor gives an invalid record.
    return c.istLeer() ? Festgehalten{} : zeile(c, c.nummer() - 1, feld);
}

QVariant gespeichert(const Cursor& c, const Festgehalten& f)
{
    // A fresh cursor on the same database and table reads the file, so values stored elsewhere
    // since c was loaded show up.
    Cursor einzeln(c.datenbank(), c.tabelle());
    öffneEinzeln(einzeln, f.rowid);
    return einzeln.istLeer() ? QVariant() : einzeln.wert(f.feld);
}

bool geändert(const QVariant& gesehen, const QVariant& jetzt)
{
    const auto leer = [](const QVariant& v) { return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty(); };
    // Empty, blank text and 0 all mean nothing. Examples: "" against 0 is unchanged, null against
    // 280 is changed, and 280 against "280" is unchanged because both read 280.
    const bool a = leer(gesehen) || gesehen.toDouble() == 0;
    const bool b = leer(jetzt) || jetzt.toDouble() == 0;
    if (a || b)
        return a != b;
    return gesehen.toDouble() != jetzt.toDouble();
}

void schreibe(Cursor& c, const Festgehalten& f, const Werte& werte)
{
    // The row id to return to afterwards; -1 when the cursor is empty.
    const qint64 zurück = c.istLeer() ? -1 : c.rowid();
    c.aktualisieren();
    Cursor einzeln(c.datenbank(), c.tabelle());
    Cursor* ziel = &c;
    if (!c.findeZeile(f.rowid)) {
        öffneEinzeln(einzeln, f.rowid);
        if (einzeln.istLeer())
            throw DatenbankFehler(QStringLiteral("Den Schützen \"%1\" gibt es nicht mehr.").arg(f.name));
        // The single-row cursor gets c's vorSpeichern reaction, so the same rule runs before its
        // post.
        einzeln.reaktionen.vorSpeichern = c.reaktionen.vorSpeichern;
        ziel = &einzeln;
    }
    try {
        ziel->bearbeiten();
        for (const auto& [feld, wert] : werte)
            ziel->setze(feld, wert);
        ziel->speichern();
    } catch (...) {
        // On any failure the edit is cancelled and c goes back to its record before the error is
        // passed on.
        ziel->abbrechen();
        c.findeZeile(zurück);
        throw;
    }
    if (ziel == &einzeln)
        c.aktualisieren();
    c.findeZeile(zurück);
}

QString bezeichnung(const QString& feld)
{
    if (feld == QStringLiteral("Punkte1"))
        return QStringLiteral("Punkte Tag 1");
    if (feld == QStringLiteral("Punkte2"))
        return QStringLiteral("Punkte Tag 2");
    if (feld == QStringLiteral("Kill"))
        return QStringLiteral("Killtreffer");
    if (feld == QStringLiteral("Körper"))
        return QStringLiteral("Körpertreffer");
    return feld;
}

QString frage(const Festgehalten& f, const QVariant& jetzt, const QVariant& neu, const QString& woher)
{
    const auto text = [](const QVariant& v) {
        const QString t = v.isNull() ? QString() : v.toString().trimmed();
        return t.isEmpty() ? QStringLiteral("leer") : t;
    };
    return bezeichnung(f.feld) + QStringLiteral(" von ") + f.name + QStringLiteral(" wurden inzwischen ") + woher +
           QStringLiteral(" gespeichert: ") + text(jetzt) + QStringLiteral(". Durch ") + text(neu) + QStringLiteral(" ersetzen?");
}

bool übernehme(Cursor& c, const Festgehalten& f, const QVariant& neu, const Werte& werte, const std::function<bool(const QString&)>& fragen,
               const QString& woher)
{
    const QVariant jetzt = gespeichert(c, f);
    // Asks only when the stored value differs both from what was seen and from the new value. Seen
    // 0, stored 280, new 60 asks; new 280 writes without asking. Without fragen, such a conflict
    // returns false and nothing is written.
    if (geändert(f.gesehen, jetzt) && geändert(jetzt, neu) && !(fragen && fragen(frage(f, jetzt, neu, woher))))
        return false;
    schreibe(c, f, werte);
    return true;
}

} // namespace Festhalten
