#include "registration/cursormodell.h"

#include <QAbstractItemView>
#include <QFont>
#include <QItemSelectionModel>

CursorModell::CursorModell(Cursor* cursor, QVector<Spalte> spalten, QObject* parent)
    : QAbstractTableModel(parent), m_cursor(cursor), m_spalten(std::move(spalten))
{
    m_anzahl = (m_cursor && m_cursor->istOffen()) ? m_cursor->anzahl() : 0;
    if (m_cursor) {
        connect(m_cursor, &Cursor::datenNeu, this, &CursorModell::neuGelesen);
        connect(m_cursor, &Cursor::zeileGeaendert, this, &CursorModell::zeileNeu);
    }
}

void CursorModell::neuGelesen()
{
    beginResetModel();
    m_anzahl = (m_cursor && m_cursor->istOffen()) ? m_cursor->anzahl() : 0;
    endResetModel();
}

void CursorModell::zeileNeu(int zeile)
{
    const int jetzt = (m_cursor && m_cursor->istOffen()) ? m_cursor->anzahl() : 0;
    if (jetzt != m_anzahl || zeile < 0 || zeile >= m_anzahl) {
        neuGelesen();
        return;
    }
    Q_EMIT dataChanged(index(zeile, 0), index(zeile, columnCount() - 1));
}

int CursorModell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_anzahl;
}

int CursorModell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_spalten.size());
}

QVariant CursorModell::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_cursor)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = m_cursor->wertIn(index.row(), m_spalten.at(index.column()).feld);
        return v.isNull() ? QVariant() : QVariant(v.toString());
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_spalten.at(index.column()).ausrichtung);
    case Qt::BackgroundRole:
        // record numbers count from 1
        return (index.row() + 1) % 2 == 0 ? QColor(0xDD, 0xDD, 0xDD) : QColor(Qt::white);
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant CursorModell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_spalten.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return m_spalten.at(section).titel;
    case Qt::FontRole: {
        QFont f;
        f.setItalic(m_kursiv);
        f.setBold(section == m_hervorgehoben);
        return f;
    }
    case Qt::ForegroundRole:
        return section == m_hervorgehoben ? QColor(Qt::blue) : QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_spalten.at(section).ausrichtung);
    default:
        return {};
    }
}

int CursorModell::spalteVon(const QString& feld) const
{
    for (int i = 0; i < m_spalten.size(); ++i)
        if (m_spalten.at(i).feld == feld)
            return i;
    return -1;
}

void CursorModell::setzeTitelKursiv(bool kursiv)
{
    m_kursiv = kursiv;
    if (!m_spalten.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_spalten.size()) - 1);
}

void CursorModell::setzeHervorgehoben(int spalte)
{
    m_hervorgehoben = spalte;
    if (!m_spalten.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_spalten.size()) - 1);
}

ZeilenDelegat::ZeilenDelegat(bool markierteRot, QObject* parent) : QStyledItemDelegate(parent), m_markierteRot(markierteRot) {}

void ZeilenDelegat::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
    const bool markiert = option->state.testFlag(QStyle::State_Selected);
    const bool aktuell = view && view->currentIndex().isValid() && view->currentIndex().row() == index.row();
    // The colours below replace the style's own selection look.
    option->state.setFlag(QStyle::State_Selected, false);
    option->state.setFlag(QStyle::State_HasFocus, false);
    if (m_markierteRot && markiert) {
        option->backgroundBrush = QColor(Qt::red);
        option->palette.setColor(QPalette::Text, Qt::yellow);
    } else if (aktuell || markiert) {
        option->backgroundBrush = QColor(Qt::blue);
        option->palette.setColor(QPalette::Text, Qt::yellow);
    }
}
