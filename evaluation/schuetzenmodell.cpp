#include "evaluation/schuetzenmodell.h"

#include "core/cursor.h"

#include <QColor>
#include <QFont>

namespace {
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
} // namespace

SchuetzenModell::SchuetzenModell(Cursor& schütze, QObject* parent) : QAbstractTableModel(parent), m_schütze(schütze)
{
    m_zeilen = m_schütze.istOffen() ? m_schütze.anzahl() : 0;
    connect(&m_schütze, &Cursor::datenNeu, this, &SchuetzenModell::neu);
    connect(&m_schütze, &Cursor::zeileGeaendert, this, &SchuetzenModell::zeile);
}

QString SchuetzenModell::feld(int spalte)
{
    return (spalte >= 0 && spalte < Spaltenzahl) ? QString::fromUtf8(kSpalten[spalte].feld) : QString();
}

QString SchuetzenModell::titel(int spalte)
{
    return (spalte >= 0 && spalte < Spaltenzahl) ? QString::fromUtf8(kSpalten[spalte].titel) : QString();
}

bool SchuetzenModell::gültig(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this && index.row() < m_zeilen && index.column() < Spaltenzahl;
}

void SchuetzenModell::neu()
{
    if (m_angehalten > 0)
        return;
    beginResetModel();
    m_zeilen = m_schütze.istOffen() ? m_schütze.anzahl() : 0;
    endResetModel();
}

void SchuetzenModell::zeile(int z)
{
    if (m_angehalten > 0)
        return;
    const int anzahl = m_schütze.istOffen() ? m_schütze.anzahl() : 0;
    if (anzahl != m_zeilen || z < 0 || z >= m_zeilen) {
        neu();
        return;
    }
    Q_EMIT dataChanged(index(z, 0), index(z, Spaltenzahl - 1));
}

void SchuetzenModell::fortsetzen()
{
    if (m_angehalten > 0 && --m_angehalten == 0)
        neu();
}

int SchuetzenModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_zeilen;
}

int SchuetzenModell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Spaltenzahl;
}

QVariant SchuetzenModell::data(const QModelIndex& index, int role) const
{
    if (!gültig(index))
        return {};
    const int spalte = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QVariant v = m_schütze.wertIn(index.row(), feld(spalte));
        if (v.isNull())
            return QString();
        if (spalte == Wertung)
            return v.toDouble();
        return v.toString();
    }
    case Qt::TextAlignmentRole:
        return kSpalten[spalte].mittig ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Every other row light grey; record numbers count from 1.
        return (index.row() + 1) % 2 == 0 ? QColor(0xDD, 0xDD, 0xDD) : QColor(Qt::white);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant SchuetzenModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_zeilen)
            return section + 1;
        return {};
    }
    if (section < 0 || section >= Spaltenzahl)
        return {};
    if (role == Qt::DisplayRole)
        return section == Wertung ? QString() : titel(section);
    if (role == Qt::FontRole) {
        QFont f;
        f.setItalic(true);
        return f;
    }
    if (role == Qt::TextAlignmentRole)
        return kSpalten[section].mittig ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags SchuetzenModell::flags(const QModelIndex& index) const
{
    if (!gültig(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == m_editierbar)
        f |= Qt::ItemIsEditable;
    return f;
}

bool SchuetzenModell::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !gültig(index) || index.column() != m_editierbar)
        return false;
    const QString text = value.toString().trimmed();
    QVariant neu;
    if (!text.isEmpty()) {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (!ok)
            return false;
        neu = n;
    }
    if (m_schütze.nummer() != index.row() + 1)
        m_schütze.gehezu(index.row() + 1);
    m_schütze.bearbeiten();
    m_schütze.setze(feld(index.column()), neu);
    m_schütze.speichern();
    return true;
}
