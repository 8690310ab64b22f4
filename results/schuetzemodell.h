#pragma once

#include <QAbstractTableModel>

#include <functional>

class Cursor;

// The results grid's view of the window's archer cursor: the nine columns in their fixed
// order, only the day points editable and only on the days the archer attends.
class SchuetzeModell : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Writes one day value into a row (empty QVariant = empty); returns false when refused.
    using Speichern = std::function<bool(int zeile, const QString& feld, const QVariant& wert)>;

    SchuetzeModell(Cursor& schütze, Speichern speichern, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The title shown in bold blue (the sort column); -1 none.
    void setzeSortierspalte(int spalte);
    int sortierspalte() const { return m_sortierspalte; }
    // The row marked in the row indicator.
    void setzeAktuelleZeile(int zeile);

private:
    void cursorNeu();
    void zeileGeändert(int zeile);

    Cursor& m_schütze;
    Speichern m_speichern;
    QVector<qint64> m_ids;
    int m_sortierspalte = 4;
    int m_aktuell = -1;
};
