// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/cursortabelle.h"

#include <QColor>
#include <QFont>

CursorTabelle::CursorTabelle(Cursor* cursor, QVector<Spalte> spalten, QObject* parent)
    : QAbstractTableModel(parent), m_cursor(cursor), m_spalten(std::move(spalten))
{
    // Rows are read once here; a null or closed cursor gives an empty model.
    m_zeilen = zeilenDesCursors();
    if (m_cursor) {
        connect(m_cursor, &Cursor::datenNeu, this, &CursorTabelle::neuGelesen);
        connect(m_cursor, &Cursor::zeileGeaendert, this, &CursorTabelle::zeileNeu);
        // When the cursor is destroyed the model resets to no rows, so no view is left with
        // indexes into a cursor that is gone.
        connect(m_cursor, &QObject::destroyed, this, [this] { setzeZurück({}); });
    }
}

QVector<qint64> CursorTabelle::zeilenDesCursors() const
{
    QVector<qint64> zeilen;
    if (!m_cursor || !m_cursor->istOffen())
        return zeilen;
    zeilen.reserve(m_cursor->anzahl());
    // A snapshot of each row's rowid in cursor order; later re-reads and posts compare against it
    // to tell whether rows moved.
    for (int i = 0; i < m_cursor->anzahl(); ++i)
        zeilen.append(m_cursor->rowidIn(i));
    return zeilen;
}

void CursorTabelle::setzeZurück(QVector<qint64> zeilen)
{
    beginResetModel();
    m_zeilen = std::move(zeilen);
    // The subclass hook runs between begin and end, while views hold no indexes, so row-bound
    // state is dropped before the new rows are announced.
    zurückgesetzt();
    endResetModel();
}

void CursorTabelle::neuGelesen()
{
    // While held, signals from the cursor are dropped entirely; fortsetzen makes up for them with
    // one re-read.
    if (m_angehalten > 0)
        return;
    QVector<qint64> zeilen = zeilenDesCursors();
    if (m_ansichtBehalten && zeilen == m_zeilen) {
        // The guard matters because index(-1, ...) would be invalid; one dataChanged over all
        // cells replaces the reset.
        if (!m_zeilen.isEmpty() && !m_spalten.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(m_zeilen.size()) - 1, int(m_spalten.size()) - 1));
        return;
    }
    setzeZurück(std::move(zeilen));
}

void CursorTabelle::zeileNeu(int zeile)
{
    if (m_angehalten > 0)
        return;
    // A post keeps its row in place; anything else (an append, a row that is not the one the
    // view knows) is a new selection for the view.
    const int anzahl = (m_cursor && m_cursor->istOffen()) ? m_cursor->anzahl() : 0;
    // Example: the model knows 5 rows and the cursor appended one, so anzahl is 6, which differs
    // from 5, and the model does a full re-read. The tests run left to right, so rowidIn is only
    // reached when 0 <= zeile < anzahl, which needs an open cursor.
    if (anzahl != m_zeilen.size() || zeile < 0 || zeile >= anzahl || m_cursor->rowidIn(zeile) != m_zeilen.at(zeile)) {
        neuGelesen();
        return;
    }
    if (!m_spalten.isEmpty())
        Q_EMIT dataChanged(index(zeile, 0), index(zeile, int(m_spalten.size()) - 1));
}

void CursorTabelle::fortsetzen()
{
    // A call without a hold does nothing, so the counter never goes below zero. With two anhalten,
    // the first fortsetzen takes it from 2 to 1 without work, and the second takes it to 0 and
    // re-reads.
    if (m_angehalten > 0 && --m_angehalten == 0)
        neuGelesen();
}

int CursorTabelle::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_zeilen.size());
}

int CursorTabelle::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_spalten.size());
}

bool CursorTabelle::gültig(const QModelIndex& index) const
{
    // The index must belong to this model, lie within rowCount and columnCount, and have no
    // parent.
    return checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid);
}

QVariant CursorTabelle::wertIn(int zeile, int spalte) const
{
    // Only the column is checked here; rows are left to the cursor's own wertIn.
    if (!m_cursor || spalte < 0 || spalte >= m_spalten.size())
        return {};
    return m_cursor->wertIn(zeile, m_spalten.at(spalte).feld);
}

QVariant CursorTabelle::data(const QModelIndex& index, int role) const
{
    if (!gültig(index))
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = wertIn(index.row(), index.column());
        // A null field becomes an invalid QVariant, so the cell stays blank.
        return v.isNull() ? QVariant() : QVariant(v.toString());
    }
    case Qt::TextAlignmentRole:
        return int(m_spalten.at(index.column()).ausrichtung);
    case Qt::BackgroundRole:
        if (!m_zeilenfarben)
            return {};
        // record numbers count from 1
        return (index.row() + 1) % 2 == 0 ? QColor(0xDD, 0xDD, 0xDD) : QColor(Qt::white);
    case Qt::ForegroundRole:
        return m_zeilenfarben ? QColor(Qt::black) : QVariant();
    default:
        return {};
    }
}

QVariant CursorTabelle::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return section >= 0 && section < m_zeilen.size() ? QAbstractTableModel::headerData(section, orientation, role) : QVariant();
    if (section < 0 || section >= m_spalten.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_spalten.at(section).titel;
    case Qt::FontRole: {
        QFont f;
        f.setItalic(m_kursiv);
        // With m_hervorgehoben at -1, no section is bold.
        f.setBold(section == m_hervorgehoben);
        return f;
    }
    case Qt::ForegroundRole:
        return section == m_hervorgehoben ? QColor(Qt::blue) : QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return int(m_spalten.at(section).ausrichtung);
    default:
        return {};
    }
}

int CursorTabelle::spalteVon(const QString& feld) const
{
    for (int i = 0; i < m_spalten.size(); ++i)
        if (m_spalten.at(i).feld == feld)
            return i;
    return -1;
}

void CursorTabelle::titelGeändert()
{
    // All columns are announced, because the italic setting changes every title.
    if (!m_spalten.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_spalten.size()) - 1);
}

void CursorTabelle::setzeTitelKursiv(bool kursiv)
{
    m_kursiv = kursiv;
    titelGeändert();
}

void CursorTabelle::setzeHervorgehoben(int spalte)
{
    m_hervorgehoben = spalte;
    titelGeändert();
}
