// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/nuranzeige.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QVariant>

namespace {

// Dynamic property that markiere sets and fabrik reads. Only a line edit that carries it as true
// gets the interface below; every other line edit keeps the one Qt builds.
const char* const Merkmal = "nurAnzeige";

// Read-only to the screen reader, yet with the whole text interface, so the value is
// announced and can be read by word or character; no editable-text interface.
class NurAnzeigeZugang : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    // The role stays EditableText, so a screen reader still treats the field as a text field. Only
    // state() turns it read-only.
    explicit NurAnzeigeZugang(QLineEdit* feld) : QAccessibleWidget(feld, QAccessible::EditableText) {}

    QLineEdit* feld() const { return static_cast<QLineEdit*>(widget()); }

    // Starts from the widget's usual state and then overrides three flags. The field is announced
    // as read-only, not editable, and its text can still be selected.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = false;
        s.readOnly = true;
        s.selectableText = true;
        return s;
    }
    // The Value text is the field's current content, read on each call. Name, description and the
    // other kinds come from the base widget.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return feld()->text();
        return QAccessibleWidget::text(t);
    }
    // This object answers only the text interface. A request for any other interface, the
    // editable-text one included, goes to the base class.
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // A line edit holds at most one selection, index 0. Any other index, or no selected text,
    // reports 0..0.
    void selection(int i, int* anfang, int* ende) const override
    {
        *anfang = *ende = 0;
        if (i == 0 && feld()->hasSelectedText()) {
            *anfang = feld()->selectionStart();
            *ende = feld()->selectionEnd();
        }
    }
    int selectionCount() const override { return feld()->hasSelectedText() ? 1 : 0; }
    void addSelection(int anfang, int ende) override { setSelection(0, anfang, ende); }
    void removeSelection(int i) override
    {
        if (i == 0)
            feld()->deselect();
    }
    // Qt gives start and end, but QLineEdit wants start and length. For example, 2..5 selects 3
    // characters from position 2.
    void setSelection(int i, int anfang, int ende) override
    {
        if (i == 0)
            feld()->setSelection(anfang, ende - anfang);
    }
    int cursorPosition() const override { return feld()->cursorPosition(); }
    void setCursorPosition(int position) override { feld()->setCursorPosition(position); }
    // Same conversion as in setSelection. Text 0..4 of "Summe 12" gives "Summ".
    QString text(int anfang, int ende) const override { return feld()->text().mid(anfang, ende - anfang); }
    int characterCount() const override { return int(feld()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint& punkt) const override { return feld()->cursorPositionAt(feld()->mapFromGlobal(punkt)); }
    void scrollToSubstring(int, int) override {}
    // Reports the whole text, 0 to characterCount(), as a single run with no attributes.
    QString attributes(int, int* anfang, int* ende) const override
    {
        *anfang = 0;
        *ende = characterCount();
        return {};
    }
};

// Qt calls each installed factory with the class name of the object it needs an interface for.
// Returning nullptr lets the next factory or Qt's own interface take over.
QAccessibleInterface* fabrik(const QString& klasse, QObject* objekt)
{
    auto* feld = qobject_cast<QLineEdit*>(objekt);
    if (klasse == QLatin1String("QLineEdit") && feld && feld->property(Merkmal).toBool())
        return new NurAnzeigeZugang(feld);
    return nullptr;
}

} // namespace

namespace NurAnzeige {

void markiere(QLineEdit* feld)
{
    // A function-local static, so installFactory runs once per process, on the first markiere
    // call. The comma expression only gives the static a value.
    static const bool eingerichtet = (QAccessible::installFactory(fabrik), true);
    Q_UNUSED(eingerichtet);
    feld->setReadOnly(true);
    // Set after the factory is installed, so the next interface Qt builds for this field comes
    // from fabrik.
    feld->setProperty(Merkmal, true);
    // An interface made earlier (a name change creates one) would keep the old answers.
    if (QAccessibleInterface* alt = QAccessible::queryAccessibleInterface(feld); alt && !dynamic_cast<NurAnzeigeZugang*>(alt))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(alt));
}

} // namespace NurAnzeige
