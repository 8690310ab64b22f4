// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/korrekturdelegate.h"

#include "evaluation/schuetzenmodell.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {
// Finds the line edit whether the editor is the bare field or the frame built by createEditor,
// which holds the field as a child; findChild yields null when there is none, and both callers
// then do nothing.
QLineEdit* feldIn(QWidget* editor)
{
    if (auto* e = qobject_cast<QLineEdit*>(editor))
        return e;
    return editor->findChild<QLineEdit*>();
}
} // namespace

// The editor is a frame with the number field and, in the two day columns only, a calculator
// button; the frame is what the view positions and destroys.
QWidget* KorrekturDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* rahmen = new QWidget(parent);
    rahmen->setObjectName(QStringLiteral("Korrektur"));
    rahmen->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(rahmen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* feld = new QLineEdit(rahmen);
    feld->setObjectName(QStringLiteral("Wert"));
    feld->setAccessibleName(SchuetzenModell::titel(index.column()));
    // Accepts whole numbers from -99999 to 99999 while typing; setData in the model still parses
    // the text itself.
    feld->setValidator(new QIntValidator(-99999, 99999, feld));
    feld->setAlignment(Qt::AlignCenter);
    layout->addWidget(feld, 1);
    const int spalte = index.column();
    if (spalte == SchuetzenModell::Tag1 || spalte == SchuetzenModell::Tag2) {
        auto* knopf = new QToolButton(rahmen);
        knopf->setObjectName(QStringLiteral("Rechner"));
        knopf->setText(QStringLiteral("…"));
        knopf->setAccessibleName(QStringLiteral("Punkterechner"));
        // NoFocus means clicking the button leaves the keyboard focus in the number field.
        knopf->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(knopf);
        connect(knopf, &QToolButton::clicked, this, &KorrekturDelegate::rechnerGewuenscht);
    }
    // When the view gives focus to the frame, the field receives it, so typing starts in the
    // number field.
    rahmen->setFocusProxy(feld);
    // Emitting needs a non-const sender, which is why this const method uses const_cast.
    connect(feld, &QLineEdit::returnPressed, this, [this] { Q_EMIT const_cast<KorrekturDelegate*>(this)->eingabeFertig(); });
    return rahmen;
}

void KorrekturDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (QLineEdit* feld = feldIn(editor))
        feld->setText(index.data(Qt::EditRole).toString());
}

// Writes only when the text differs from the model's edit value, so leaving an unchanged cell
// posts nothing; an empty text is passed on and is stored as empty by the model.
void KorrekturDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (QLineEdit* feld = feldIn(editor))
        if (feld->text() != index.data(Qt::EditRole).toString())
            model->setData(index, feld->text(), Qt::EditRole);
}

// Return and Enter are swallowed, so the base delegate does not commit and close the editor on
// them; the field's returnPressed reports the end instead, and every other event goes to the base
// filter.
bool KorrekturDelegate::eventFilter(QObject* objekt, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(e)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter)
            return true; // handled through eingabeFertig
    }
    return QStyledItemDelegate::eventFilter(objekt, e);
}

void KorrekturDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The frame covers exactly the cell rectangle, with the button taking its width from the
    // field.
    editor->setGeometry(option.rect);
}
