// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class Cursor;

// The archer an action of the desk (calculator, correction, typed cell) started for: his row
// in the file, his name, the field the action writes and the value the desk showed for it
// then. Whatever a window's cursor shows meanwhile, the action's values go to this row.
struct Festgehalten
{
    qint64 rowid = -1;
    QString name;
    QString feld;
    QVariant gesehen;

    bool gültig() const { return rowid >= 0; }
};

namespace Festhalten {

using Werte = std::vector<std::pair<QString, QVariant>>;

// The record at zeile (0-based) of the cursor's selection, or its current record.
Festgehalten zeile(const Cursor& c, int zeile, const QString& feld);
Festgehalten aktuell(const Cursor& c, const QString& feld);

// The value the file holds now for the held archer's field (read from the file, not from
// the cursor's memory). Invalid when the archer is gone.
QVariant gespeichert(const Cursor& c, const Festgehalten& f);

// Whether a stored value differs from what the desk showed: empty and 0 count as "nothing",
// numbers compare by value.
bool geändert(const QVariant& gesehen, const QVariant& jetzt);

// Posts werte into the held archer's row with the cursor's reactions (the rating rule runs
// before the post). The cursor is first brought up to date; when the archer has left its
// selection, a cursor on just his row takes the post. The cursor ends on the record it was on
// (by row id) if that is still selected. Throws DatenbankFehler when the archer is gone.
void schreibe(Cursor& c, const Festgehalten& f, const Werte& werte);

// How the desk names a field in its questions: "Punkte Tag 1", "Killtreffer", ...
QString bezeichnung(const QString& feld);

// Where a change from elsewhere came from, as the question names it.
inline QString vomTelefon()
{
    return QStringLiteral("vom Telefon");
}

// The question before a value stored meanwhile is overwritten: "Punkte Tag 1 von Lea Walter
// wurden inzwischen vom Telefon gespeichert: 280. Durch 60 ersetzen?"
QString frage(const Festgehalten& f, const QVariant& jetzt, const QVariant& neu, const QString& woher = vomTelefon());

// Ends an action: when the file holds another value for the held field than the desk showed
// (stored meanwhile from elsewhere) and than the new one, fragen gets the question and decides;
// "no" keeps the stored value. Otherwise, or on "yes", werte go to the held archer (schreibe).
// Returns whether they were written.
bool übernehme(Cursor& c, const Festgehalten& f, const QVariant& neu, const Werte& werte, const std::function<bool(const QString&)>& fragen,
               const QString& woher = vomTelefon());

// Title of that question.
inline QString frageTitel()
{
    return QStringLiteral("Inzwischen gespeichert");
}

} // namespace Festhalten
