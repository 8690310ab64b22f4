// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

// Editor of a correction in the evaluation grid: a number field; the two day columns add
// an ellipsis button that asks for the points calculator. Enter only reports the end; the
// window commits then, so the editor is never dropped inside its own key handler.
class KorrekturDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;

Q_SIGNALS:
    void rechnerGewuenscht();
    void eingabeFertig();
};
