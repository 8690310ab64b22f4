// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class QKeyEvent;
class QToolButton;

// Editor of a day cell: digits only, with the ellipsis button that opens the calculator.
class Tageseditor : public QLineEdit
{
    Q_OBJECT
public:
    explicit Tageseditor(QWidget* parent);
    QToolButton* knopf() const { return m_knopf; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QToolButton* m_knopf;
};

// The results grid: every key goes to the window first (ID entry, Enter, letter search),
// whether the cell editor is open or not.
class Ergebnisgitter : public QTableView
{
    Q_OBJECT
public:
    // Returns true when the key was used up.
    using Taste = std::function<bool(QKeyEvent*)>;

    explicit Ergebnisgitter(QWidget* parent = nullptr);

    void setzeTaste(Taste t) { m_taste = std::move(t); }
    void setzeRechnerKlick(std::function<void()> f) { m_rechner = std::move(f); }
    void setzeZellKlick(std::function<void()> f) { m_zellKlick = std::move(f); }
    bool taste(QKeyEvent* e) { return m_taste && m_taste(e); }
    void rechnerKlick()
    {
        if (m_rechner)
            m_rechner();
    }

    // The open cell editor, if any.
    Tageseditor* editor() const { return m_editor && !m_editor->isHidden() ? m_editor.data() : nullptr; }
    void merkeEditor(Tageseditor* e, const QModelIndex& ort)
    {
        m_editor = e;
        m_editorOrt = ort;
    }
    // Closes the open editor, storing its text first when übernehmen.
    void schließeEditor(bool übernehmen);
    // Opens the editor on the current cell when that cell may be edited.
    void öffneEditor();
    // Sets the widths (0 keeps a column's width) and hidden columns and lays the grid out at
    // once. Column changes made the usual way are laid out by the view only after the next
    // paint, which then paints the whole window a second time (a scroll bar comes or goes).
    // The header's sectionResized is not emitted for these.
    void setzeSpalten(const QVector<int>& breiten, const QVector<int>& versteckt);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    Taste m_taste;
    std::function<void()> m_rechner;
    std::function<void()> m_zellKlick;
    QPointer<Tageseditor> m_editor;
    QPersistentModelIndex m_editorOrt;
};

// Paints the grid (white and light grey rows, the current cell blue with yellow text) and
// creates the day editors.
class Ergebnisdelegat : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit Ergebnisdelegat(Ergebnisgitter* gitter);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    Ergebnisgitter* m_gitter;
};
