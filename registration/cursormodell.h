#pragma once

#include "core/cursor.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>

// A read-only table model over a cursor's selection, for the grids of the registration and
// pool windows. Rows are the cursor's records in its order; the model follows the cursor's
// signals (re-read, row posted).
class CursorModell : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Spalte
    {
        QString feld;
        QString titel;
        Qt::Alignment ausrichtung = Qt::AlignLeft | Qt::AlignVCenter;
    };

    CursorModell(Cursor* cursor, QVector<Spalte> spalten, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString feld(int spalte) const { return m_spalten.value(spalte).feld; }
    int spalteVon(const QString& feld) const;
    // Title style: every title italic (or plain), the highlighted one bold and blue.
    void setzeTitelKursiv(bool kursiv);
    void setzeHervorgehoben(int spalte);
    int hervorgehoben() const { return m_hervorgehoben; }

private:
    void neuGelesen();
    void zeileNeu(int zeile);

    QPointer<Cursor> m_cursor;
    QVector<Spalte> m_spalten;
    int m_anzahl = 0;
    bool m_kursiv = false;
    int m_hervorgehoben = -1;
};

// Row colours of both grids: white with black text, every even record light grey, the
// current row blue with yellow text; with markierteRot, rows of a multi-selection red with
// yellow text, whatever else applies.
class ZeilenDelegat : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ZeilenDelegat(bool markierteRot, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool m_markierteRot;
};
