// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/cursor.h"

#include <QAbstractTableModel>
#include <QPointer>

// A table model over a cursor's selection: one row per record in the cursor's order, one
// column per entry of the column list. It follows the cursor: a re-read resets the model, a
// posted row announces its changed data, and a post that changes the rows (an append) resets
// too, so the model never reports a row the cursor does not have.
//
// Read-only as it stands. Grids that edit override flags() and setData(); grids with their
// own display rules override data() or headerData() and fall back to this class for the rest.
class CursorTabelle : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Spalte
    {
        QString feld;
        QString titel;
        Qt::Alignment ausrichtung = Qt::AlignLeft | Qt::AlignVCenter;
    };

    // The model does not own the cursor; once the cursor is gone it shows no rows.
    CursorTabelle(Cursor* cursor, QVector<Spalte> spalten, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Display: the field as text (null stays empty); alignment of the column; with row
    // colours, white and light grey in turn with black text.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Titles with the title style below; rows are numbered from 1.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    Cursor* cursor() const { return m_cursor; }
    const QVector<Spalte>& spalten() const { return m_spalten; }
    QString feld(int spalte) const { return m_spalten.value(spalte).feld; }
    int spalteVon(const QString& feld) const;

    // Title style: every title italic (or plain), the highlighted one bold and blue (-1 none).
    void setzeTitelKursiv(bool kursiv);
    void setzeHervorgehoben(int spalte);
    int hervorgehoben() const { return m_hervorgehoben; }
    // Row colours (on by default): off leaves the colours to the view and its delegate.
    void setzeZeilenfarben(bool an) { m_zeilenfarben = an; }
    // With this on, a re-read that gives the same rows in the same order announces changed
    // data instead of a reset, so the view keeps its current cell and an open editor.
    void setzeAnsichtBehalten(bool an) { m_ansichtBehalten = an; }

    // Bulk work on the cursor: no updates while held, one re-read when the last hold ends.
    void anhalten() { ++m_angehalten; }
    void fortsetzen();

protected:
    // The cursor's value in a cell; empty outside the selection.
    QVariant wertIn(int zeile, int spalte) const;
    bool gültig(const QModelIndex& index) const;
    // Runs inside every reset: state of a subclass that belongs to rows is dropped here.
    virtual void zurückgesetzt() {}

private:
    void neuGelesen();
    void zeileNeu(int zeile);
    void setzeZurück(QVector<qint64> zeilen);
    QVector<qint64> zeilenDesCursors() const;
    void titelGeändert();

    QPointer<Cursor> m_cursor;
    QVector<Spalte> m_spalten;
    QVector<qint64> m_zeilen; // row ids as the view knows them
    bool m_kursiv = false;
    int m_hervorgehoben = -1;
    bool m_zeilenfarben = true;
    bool m_ansichtBehalten = false;
    int m_angehalten = 0;
};
