// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ergebnisgitter.h"

#include "desk/spaltenbreiten.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QToolButton>

Tageseditor::Tageseditor(QWidget* parent) : QLineEdit(parent), m_knopf(new QToolButton(this))
{
    setObjectName(QStringLiteral("Tageseditor"));
    setAccessibleName(QStringLiteral("Punkte"));
    setAlignment(Qt::AlignCenter);
    setFrame(false);
    // The cell being edited keeps the colours of the selected cell, whatever the skin.
    setStyleSheet(QStringLiteral("QLineEdit { background: blue; color: yellow; selection-background-color: yellow; "
                                 "selection-color: blue; border: none; }"));
    // Up to nine digits: always a valid 32-bit number, never a sign.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this));
    m_knopf->setObjectName(QStringLiteral("Punkterechner"));
    m_knopf->setText(QStringLiteral("\u2026"));
    m_knopf->setToolTip(QStringLiteral("Punkterechner"));
    // The button never takes the focus, so clicking it leaves the typing focus and the caret in
    // the cell editor.
    m_knopf->setCursor(Qt::ArrowCursor);
    m_knopf->setFocusPolicy(Qt::NoFocus);
}

void Tageseditor::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    // The button is square up to 18 px wide. For example, a 24 px high editor gets an 18 px button
    // at its right edge, and an 18 px right text margin keeps the digits from running under it.
    const int b = std::min(height(), 18);
    m_knopf->setGeometry(width() - b, 0, b, height());
    setTextMargins(0, 0, b, 0);
}

namespace {
// The row indicator: as wide as it is fixed to, so the view never measures the titles of
// thousands of rows for a width it cannot take anyway.
class Zeilenanzeiger : public QHeaderView
{
public:
    explicit Zeilenanzeiger(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
    {
        // As the view's own row header behaves.
        setSectionsClickable(true);
        setHighlightSections(true);
    }
    // The hint reports the width the header is fixed to (16 px in the grid's constructor), so no
    // row titles are measured.
    QSize sizeHint() const override { return {maximumWidth(), defaultSectionSize()}; }
};
} // namespace

Ergebnisgitter::Ergebnisgitter(QWidget* parent) : QTableView(parent)
{
    // This is set first, so every later verticalHeader() call below configures this row indicator.
    setVerticalHeader(new Zeilenanzeiger(this));
    setObjectName(QStringLiteral("DBGrid1"));
    setAccessibleName(QStringLiteral("Ergebnisse"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key or click on the current cell opens the points editor, so typing starts at once.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setTabKeyNavigation(true);
    setSortingEnabled(false);
    setWordWrap(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { padding: 1px; }"));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setFixedWidth(16);
}

// Clearing m_editor before the commit makes a nested call, while storing is still running, find no
// editor and return.
void Ergebnisgitter::schließeEditor(bool übernehmen)
{
    // An editor the view already let go of (on a reset) is hidden and about to go.
    if (!m_editor || m_editor->isHidden())
        return;
    Tageseditor* e = m_editor;
    m_editor = nullptr;
    if (übernehmen)
        commitData(e);
    // Storing may read the rows again; a view that got new rows has let go of the editor.
    if (!m_editorOrt.isValid() || indexWidget(m_editorOrt) != e) {
        // The editor is taken off the delegate's filter, so keys still queued for it never reach
        // taste() again.
        e->removeEventFilter(itemDelegate());
        e->hide();
        e->deleteLater();
        return;
    }
    // The editor is still placed at its cell, so the view closes it itself without moving to
    // another cell.
    closeEditor(e, QAbstractItemDelegate::NoHint);
}

void Ergebnisgitter::öffneEditor()
{
    const QModelIndex i = currentIndex();
    // Nothing opens without a current cell, on a cell the model marks read-only, or while the grid
    // is disabled.
    if (!i.isValid() || !(model()->flags(i) & Qt::ItemIsEditable) || !isEnabled())
        return;
    // The editor is already open and known: a second edit() would not start a new one.
    if (m_editor && state() == QAbstractItemView::EditingState)
        return;
    edit(i);
}

void Ergebnisgitter::setzeSpalten(const QVector<int>& breiten, const QVector<int>& versteckt)
{
    ::setzeSpalten(this, breiten, versteckt);
}

void Ergebnisgitter::keyPressEvent(QKeyEvent* e)
{
    // taste() gets each key first; when it uses the key up, the view's own navigation and editing
    // never see it.
    if (taste(e)) {
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
}

void Ergebnisgitter::mousePressEvent(QMouseEvent* e)
{
    // The callback runs before the view moves the current cell to the clicked one.
    if (m_zellKlick)
        m_zellKlick();
    QTableView::mousePressEvent(e);
}

Ergebnisdelegat::Ergebnisdelegat(Ergebnisgitter* gitter) : QStyledItemDelegate(gitter), m_gitter(gitter) {}

QWidget* Ergebnisdelegat::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* e = new Tageseditor(parent);
    // merkeEditor records the editor and its cell, which schließeEditor later checks against
    // indexWidget().
    connect(e->knopf(), &QToolButton::clicked, m_gitter, [g = m_gitter] { g->rechnerKlick(); });
    m_gitter->merkeEditor(e, index);
    return e;
}

void Ergebnisdelegat::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* e = qobject_cast<Tageseditor*>(editor);
    if (!e)
        return;
    const QVariant w = index.data(Qt::EditRole);
    // A null value shows as empty; any other is shown as a whole number, for example 12 as "12".
    const QString text = w.isNull() ? QString() : QString::number(w.toLongLong());
    // A refresh that brings the same value into an editor the user has typed in leaves text and
    // caret alone. Otherwise the stored value is put in fully selected, so the next digit replaces
    // it.
    if (e->text() != text || !e->isModified()) {
        e->setText(text);
        e->setModified(false);
        e->selectAll();
    }
}

void Ergebnisdelegat::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* e = qobject_cast<Tageseditor*>(editor);
    if (!e)
        return;
    const QVariant alt = index.data(Qt::EditRole);
    const QString altText = alt.isNull() ? QString() : QString::number(alt.toLongLong());
    // The trimmed text is compared with the stored value in the same form. Stored 0 with text " 0"
    // writes nothing, and empty text writes a null value.
    if (e->text().trimmed() == altText) // nothing typed: no post
        return;
    model->setData(index, e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->text().trimmed()), Qt::EditRole);
}

void Ergebnisdelegat::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const bool aktuell = m_gitter->currentIndex() == index;
    // Selection and focus states are dropped, so only the current cell is highlighted, in the same
    // blue and yellow as the editor.
    opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    // The first row (index 0) gives 1 % 2 = 1 and is white. The second gives 2 % 2 = 0 and is
    // grey, and so on alternating.
    QColor hinter = (index.row() + 1) % 2 == 0 ? QColor(221, 221, 221) : QColor(Qt::white);
    QColor text = Qt::black;
    if (aktuell) {
        hinter = Qt::blue;
        text = Qt::yellow;
    }
    opt.backgroundBrush = hinter;
    opt.palette.setColor(QPalette::Text, text);
    opt.palette.setColor(QPalette::WindowText, text);
    painter->fillRect(opt.rect, hinter);
    const QWidget* w = opt.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
}

bool Ergebnisdelegat::eventFilter(QObject* objekt, QEvent* e)
{
    // Keys typed in the open editor go through the same taste() as keys on the grid itself.
    if (e->type() == QEvent::KeyPress && m_gitter->taste(static_cast<QKeyEvent*>(e)))
        return true;
    return QStyledItemDelegate::eventFilter(objekt, e);
}
