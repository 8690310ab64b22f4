// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/cursortabelle.h"

#include <functional>

// The results grid's view of the window's archer cursor: the nine columns in their fixed
// order, only the day points editable and only on the days the archer attends.
class SchuetzeModell : public CursorTabelle
{
    Q_OBJECT
public:
    // Writes one day value into a row (empty QVariant = empty); returns false when refused.
    using Speichern = std::function<bool(int zeile, const QString& feld, const QVariant& wert)>;

    SchuetzeModell(Cursor& schütze, Speichern speichern, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The title shown in bold blue (the sort column); -1 none.
    void setzeSortierspalte(int spalte) { setzeHervorgehoben(spalte); }
    int sortierspalte() const { return hervorgehoben(); }
    // The row marked in the row indicator.
    void setzeAktuelleZeile(int zeile);

protected:
    void zurückgesetzt() override { m_aktuell = -1; }

private:
    Speichern m_speichern;
    int m_aktuell = -1;
};
