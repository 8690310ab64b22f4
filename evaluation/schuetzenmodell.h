// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desk/cursortabelle.h"

#include <functional>

// The evaluation grid's view of the archer cursor: one row per record of the selection,
// the columns below. Nothing is editable except the one column a correction unlocks;
// an edit posts the record through the cursor (so its reactions run).
class SchuetzenModell : public CursorTabelle
{
    Q_OBJECT
public:
    enum Spalte { Platz, Name, Gruppe, Verein, Klasse, Bogen, Tag1, Tag2, Punkte, Kill, Wertung, Spaltenzahl };

    explicit SchuetzenModell(Cursor& schütze, QObject* parent = nullptr);

    static QString feld(int spalte);
    static QString titel(int spalte);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Where an edit goes instead of the cursor's record at that row (the window keeps the
    // archer a correction started for); returns false when nothing was stored.
    using Speichern = std::function<bool(int zeile, const QString& feld, const QVariant& wert)>;
    void setzeSpeichern(Speichern speichern) { m_speichern = std::move(speichern); }

    // The column a correction unlocks (Kill, Tag1 or Tag2); -1 locks every column.
    void setzeEditierbar(int spalte) { m_editierbar = spalte; }
    int editierbar() const { return m_editierbar; }

private:
    Cursor& m_schütze;
    int m_editierbar = -1;
    Speichern m_speichern;
};
