// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/schuetzemodell.h"

#include "results/ergebnisregeln.h"

#include <QBrush>

using namespace Ergebnis;

namespace {
// Builds the grid's column list from the shared column descriptions, in their order. Field name
// and title are read as UTF-8, and each column is either centred or left-aligned.
QVector<CursorTabelle::Spalte> spaltenliste()
{
    QVector<CursorTabelle::Spalte> liste;
    for (const Spaltenbeschreibung& s : spalten())
        liste.append({QString::fromUtf8(s.feld), QString::fromUtf8(s.titel),
                      s.zentriert ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignLeft | Qt::AlignVCenter)});
    return liste;
}
} // namespace

SchuetzeModell::SchuetzeModell(Cursor& schütze, Speichern speichern, QObject* parent)
    : CursorTabelle(&schütze, spaltenliste(), parent), m_speichern(std::move(speichern))
{
    // The grid's delegate colours the rows; a re-read of the same rows keeps the current
    // cell and an open editor.
    setzeZeilenfarben(false);
    setzeAnsichtBehalten(true);
    setzeTitelKursiv(true);
    setzeHervorgehoben(SpGruppe);
}

QVariant SchuetzeModell::data(const QModelIndex& index, int role) const
{
    // Other roles and invalid indexes go to the base class unchanged.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !gültig(index))
        return CursorTabelle::data(index, role);
    const QVariant w = wertIn(index.row(), index.column());
    // An empty cell displays as an empty string but edits as an invalid QVariant, so an editor
    // opens with no value.
    if (w.isNull())
        return role == Qt::EditRole ? QVariant() : QVariant(QString());
    return w;
}

QVariant SchuetzeModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The row indicator shows ▶ only on the row set by setzeAktuelleZeile(), and nothing on
        // other rows or beyond rowCount().
        if (role == Qt::DisplayRole && section >= 0 && section < rowCount())
            return section == m_aktuell ? QStringLiteral("\u25B6") : QString();
        return {};
    }
    switch (role) {
    case Qt::TextAlignmentRole:
        // Every title is centred; sections outside the column count get no alignment.
        return section >= 0 && section < AnzahlSpalten ? QVariant(int(Qt::AlignCenter)) : QVariant();
    case Qt::FontRole:
    case Qt::ForegroundRole:
        // Only the titles the grid sorts by carry the title style.
        if (section > SpGruppe)
            return {};
        // The highlighted sort column is blue and the other sortable titles are black; the font
        // itself comes from the base class.
        if (role == Qt::ForegroundRole)
            return QBrush(section == sortierspalte() ? QColor(Qt::blue) : QColor(Qt::black));
        return CursorTabelle::headerData(section, orientation, role);
    default:
        return CursorTabelle::headerData(section, orientation, role);
    }
}

Qt::ItemFlags SchuetzeModell::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The row's AnwTage value decides which day columns accept input; without a cursor it is 0.
    const int anw = int(cursor() ? cursor()->wertIn(index.row(), QStringLiteral("AnwTage")).toLongLong() : 0);
    // Only SpTag1 and SpTag2 can become editable, and each one only when its day check allows the
    // attendance value.
    if ((index.column() == SpTag1 && tag1Erlaubt(anw)) || (index.column() == SpTag2 && tag2Erlaubt(anw)))
        f |= Qt::ItemIsEditable;
    return f;
}

bool SchuetzeModell::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Editability is checked again, so a value for a locked day is refused even if an editor
    // offers it.
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || !(flags(index) & Qt::ItemIsEditable))
        return false;
    QVariant wert;
    const QString text = value.toString().trimmed();
    // Empty, null or whitespace input stores an empty value. Otherwise the trimmed text must be an
    // integer: " 42 " gives 42, while "4x" is refused.
    if (value.isValid() && !value.isNull() && !text.isEmpty()) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok)
            return false;
        wert = n;
    }
    // The model writes nothing itself. The callback stores the value under the column's field
    // name, and without a callback every edit is refused.
    return m_speichern && m_speichern(index.row(), feld(index.column()), wert);
}

void SchuetzeModell::setzeAktuelleZeile(int zeile)
{
    // No signal is sent when the row is unchanged.
    if (zeile == m_aktuell)
        return;
    const int alt = m_aktuell;
    m_aktuell = zeile;
    // Both the old and the new row are announced so the marker moves; rows outside the current
    // count are skipped.
    if (alt >= 0 && alt < rowCount())
        Q_EMIT headerDataChanged(Qt::Vertical, alt, alt);
    if (zeile >= 0 && zeile < rowCount())
        Q_EMIT headerDataChanged(Qt::Vertical, zeile, zeile);
}
