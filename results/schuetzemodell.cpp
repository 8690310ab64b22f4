#include "results/schuetzemodell.h"

#include "core/cursor.h"
#include "results/ergebnisregeln.h"

#include <QBrush>
#include <QColor>
#include <QFont>

using namespace Ergebnis;

SchuetzeModell::SchuetzeModell(Cursor& schütze, Speichern speichern, QObject* parent)
    : QAbstractTableModel(parent), m_schütze(schütze), m_speichern(std::move(speichern))
{
    for (int i = 0; i < m_schütze.anzahl(); ++i)
        m_ids.append(m_schütze.rowidIn(i));
    connect(&m_schütze, &Cursor::datenNeu, this, &SchuetzeModell::cursorNeu);
    connect(&m_schütze, &Cursor::zeileGeaendert, this, &SchuetzeModell::zeileGeändert);
}

void SchuetzeModell::cursorNeu()
{
    QVector<qint64> ids;
    ids.reserve(m_schütze.anzahl());
    for (int i = 0; i < m_schütze.anzahl(); ++i)
        ids.append(m_schütze.rowidIn(i));
    if (ids == m_ids) {
        // Same rows in the same order: keep the view's current cell and open editor.
        if (!m_ids.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(m_ids.size()) - 1, AnzahlSpalten - 1));
        return;
    }
    beginResetModel();
    m_ids = ids;
    m_aktuell = -1;
    endResetModel();
}

void SchuetzeModell::zeileGeändert(int zeile)
{
    if (zeile < 0 || zeile >= m_ids.size())
        return;
    if (m_schütze.rowidIn(zeile) != m_ids[zeile]) {
        cursorNeu();
        return;
    }
    Q_EMIT dataChanged(index(zeile, 0), index(zeile, AnzahlSpalten - 1));
}

int SchuetzeModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

int SchuetzeModell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : AnzahlSpalten;
}

QVariant SchuetzeModell::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QVariant w = m_schütze.wertIn(index.row(), feld(index.column()));
        if (w.isNull())
            return role == Qt::EditRole ? QVariant() : QVariant(QString());
        return w;
    }
    case Qt::TextAlignmentRole:
        return spalten()[std::size_t(index.column())].zentriert ? QVariant(int(Qt::AlignCenter))
                                                                : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant SchuetzeModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_ids.size())
            return section == m_aktuell ? QStringLiteral("\u25B6") : QString();
        return {};
    }
    if (section < 0 || section >= AnzahlSpalten)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromUtf8(spalten()[std::size_t(section)].titel);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::FontRole:
        if (section <= SpGruppe) {
            QFont f;
            f.setItalic(true);
            f.setBold(section == m_sortierspalte);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        if (section <= SpGruppe)
            return QBrush(section == m_sortierspalte ? QColor(Qt::blue) : QColor(Qt::black));
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags SchuetzeModell::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int anw = int(m_schütze.wertIn(index.row(), QStringLiteral("AnwTage")).toLongLong());
    if ((index.column() == SpTag1 && tag1Erlaubt(anw)) || (index.column() == SpTag2 && tag2Erlaubt(anw)))
        f |= Qt::ItemIsEditable;
    return f;
}

bool SchuetzeModell::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) || !(flags(index) & Qt::ItemIsEditable))
        return false;
    QVariant wert;
    const QString text = value.toString().trimmed();
    if (value.isValid() && !value.isNull() && !text.isEmpty()) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (!ok)
            return false;
        wert = n;
    }
    return m_speichern && m_speichern(index.row(), feld(index.column()), wert);
}

void SchuetzeModell::setzeSortierspalte(int spalte)
{
    m_sortierspalte = spalte;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, SpGruppe);
}

void SchuetzeModell::setzeAktuelleZeile(int zeile)
{
    if (zeile == m_aktuell)
        return;
    const int alt = m_aktuell;
    m_aktuell = zeile;
    if (alt >= 0 && alt < m_ids.size())
        Q_EMIT headerDataChanged(Qt::Vertical, alt, alt);
    if (zeile >= 0 && zeile < m_ids.size())
        Q_EMIT headerDataChanged(Qt::Vertical, zeile, zeile);
}
