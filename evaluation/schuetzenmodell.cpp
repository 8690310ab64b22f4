// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/schuetzenmodell.h"

namespace {
// One grid column: the cursor field it shows, its header title and whether its cells are centred.
struct Spaltenangabe
{
    const char* feld;
    const char* titel;
    bool mittig;
};
// Titles are UTF-8 literals; read through QString::fromUtf8.
const Spaltenangabe kSpalten[SchuetzenModell::Spaltenzahl] = {
    {"Platz", "Platz", true},           {"Name", "Name", false},        {"Gruppe", "Gruppe", true},   {"Verein", "Verein", false},
    {"Klasse", "Schützenklasse", true}, {"Bogen", "Bogenklasse", true}, {"Punkte1", "Tag 1", true},   {"Punkte2", "Tag 2", true},
    {"PunkteGes", "Punkte", true},      {"Kill", "Kill", true},         {"Wertung", "Wertung", true},
};

// Builds the columns in the order of kSpalten, which must match the Spalte enum entry for entry
// because feld and titel index it by enum value. Centred columns get AlignCenter; the others are
// left-aligned and vertically centred.
QVector<CursorTabelle::Spalte> spaltenliste()
{
    QVector<CursorTabelle::Spalte> liste;
    for (const Spaltenangabe& s : kSpalten)
        liste.append({QString::fromUtf8(s.feld), QString::fromUtf8(s.titel),
                      s.mittig ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignLeft | Qt::AlignVCenter)});
    return liste;
}
} // namespace

// The base receives the cursor's address for reading rows, while m_schütze keeps it for writing
// edits. Header titles are set to italic.
SchuetzenModell::SchuetzenModell(Cursor& schütze, QObject* parent) : CursorTabelle(&schütze, spaltenliste(), parent), m_schütze(schütze)
{
    setzeTitelKursiv(true);
}

QString SchuetzenModell::feld(int spalte)
{
    // Any column outside 0 to Spaltenzahl - 1, including Spaltenzahl itself, gives an empty name;
    // titel follows the same rule.
    return (spalte >= 0 && spalte < Spaltenzahl) ? QString::fromUtf8(kSpalten[spalte].feld) : QString();
}

QString SchuetzenModell::titel(int spalte)
{
    return (spalte >= 0 && spalte < Spaltenzahl) ? QString::fromUtf8(kSpalten[spalte].titel) : QString();
}

QVariant SchuetzenModell::data(const QModelIndex& index, int role) const
{
    // Only display and edit values of valid cells are shaped here: null fields become empty text,
    // Wertung stays a double, and every other field becomes text.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !gültig(index))
        return CursorTabelle::data(index, role);
    const QVariant v = wertIn(index.row(), index.column());
    if (v.isNull())
        return QString();
    if (index.column() == Wertung)
        return v.toDouble();
    return v.toString();
}

QVariant SchuetzenModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The rating column has no title; titles keep the header's own colour.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == Wertung)
        return QString();
    // An empty value for the foreground role leaves the header text in the view's own colour,
    // whatever the base would return.
    if (orientation == Qt::Horizontal && role == Qt::ForegroundRole)
        return {};
    return CursorTabelle::headerData(section, orientation, role);
}

Qt::ItemFlags SchuetzenModell::flags(const QModelIndex& index) const
{
    if (!gültig(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only the column unlocked by setzeEditierbar is editable; with -1, no column matches.
    if (index.column() == m_editierbar)
        f |= Qt::ItemIsEditable;
    return f;
}

bool SchuetzenModell::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !gültig(index) || index.column() != m_editierbar)
        return false;
    // Blank text stores a null field. Text that is not a whole number is rejected without writing:
    // " 42 " stores 42, while "4,2" returns false.
    const QString text = value.toString().trimmed();
    QVariant neu;
    if (!text.isEmpty()) {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (!ok)
            return false;
        neu = n;
    }
    // When a Speichern callback is set, it alone stores the value and its result is returned; the
    // cursor is not moved.
    if (m_speichern)
        return m_speichern(index.row(), feld(index.column()), neu);
    // Cursor record numbers start at 1 while model rows start at 0, so row 0 is record 1. The
    // cursor moves only when it is on a different record.
    if (m_schütze.nummer() != index.row() + 1)
        m_schütze.gehezu(index.row() + 1);
    // Edit, set and post run in this order for each change, and the post is what runs the cursor's
    // reactions.
    m_schütze.bearbeiten();
    m_schütze.setze(feld(index.column()), neu);
    m_schütze.speichern();
    return true;
}
