#pragma once

#include <QStyledItemDelegate>

// Editor of a correction in the evaluation grid: a number field; the two day columns add
// an ellipsis button that asks for the points calculator. Enter commits and reports the end.
class KorrekturDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void rechnerGewuenscht();
    void eingabeFertig();
};
