// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/bildschirmleser.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QWidget>

namespace {

QAction* aktionVon(QAccessibleInterface* i)
{
    // Yields null when the element is not backed by a QAction, so the callers below treat it as an
    // ordinary widget.
    return qobject_cast<QAction*>(i->object());
}

// Hidden menu entries and separators are not there for a user.
bool ausgeblendet(QAccessibleInterface* i)
{
    if (QAction* a = aktionVon(i))
        return !a->isVisible() || a->isSeparator();
    // A closed drop-down menu is not on screen, but its entries are reachable.
    if (qobject_cast<QMenu*>(i->object()))
        return false;
    // Anything that is neither an action nor a menu falls back to the invisible flag of its
    // accessible state.
    return i->state().invisible;
}

bool erreichbar(QAccessibleInterface* i)
{
    // Menu entries count as reachable even though they do not report themselves as focusable.
    return i->role() == QAccessible::MenuItem || i->state().focusable;
}

bool istElementansicht(QAccessible::Role r)
{
    return r == QAccessible::List || r == QAccessible::Table || r == QAccessible::Tree;
}

// "QLineEdit AnzZiele in QGroupBox ParcoursBox in ...", so a fault can be found in the code.
QString beschreibe(QAccessibleInterface* i)
{
    // The role is printed in hex, followed by each object's class and name up through its parents.
    QString text = QStringLiteral("\"%1\" (Rolle 0x%2)").arg(i->text(QAccessible::Name)).arg(int(i->role()), 0, 16);
    for (QObject* o = i->object(); o; o = o->parent())
        text += QStringLiteral(" %1 %2 <").arg(QString::fromLatin1(o->metaObject()->className()), o->objectName());
    return text;
}

bool schreibgeschützt(QObject* o)
{
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->isReadOnly();
    if (auto* s = qobject_cast<QAbstractSpinBox*>(o))
        return s->isReadOnly();
    return false;
}

void prüfe(QAccessibleInterface* i, QStringList& mängel, QSet<QObject*>& gesehen, int tiefe)
{
    // Hidden elements are skipped along with everything below them, and the depth bound of 60 ends
    // the recursion on very deep trees.
    if (!i || tiefe > 60 || ausgeblendet(i))
        return;
    QObject* o = i->object();
    // Widgets reached through more than one interface are checked once, but actions stay out of
    // the set, so an action shown in several places is checked at each.
    if (o && !aktionVon(i)) {
        if (gesehen.contains(o))
            return;
        gesehen.insert(o);
    }
    if (erreichbar(i) && i->text(QAccessible::Name).trimmed().isEmpty())
        mängel << QStringLiteral("ohne Namen: ") + beschreibe(i);
    // A read-only line edit or spin box is at fault if it reports itself as editable or fails to
    // report read-only.
    if (schreibgeschützt(o) && (i->state().editable || !i->state().readOnly))
        mängel << QStringLiteral("schreibgeschützt, meldet sich editierbar: ") + beschreibe(i);
    if (istElementansicht(i->role()))
        return; // rows and cells are data, not controls
    for (int k = 0; k < i->childCount(); ++k)
        prüfe(i->child(k), mängel, gesehen, tiefe + 1);
}

void sammle(QAccessibleInterface* i, QStringList& namen, int tiefe)
{
    if (!i || tiefe > 10)
        return;
    for (int k = 0; k < i->childCount(); ++k) {
        QAccessibleInterface* c = i->child(k);
        if (!c || ausgeblendet(c))
            continue;
        // Only menu entries are named, but the recursion still goes through every visible child,
        // so nested entries follow in depth-first order.
        if (c->role() == QAccessible::MenuItem)
            namen << c->text(QAccessible::Name);
        sammle(c, namen, tiefe + 1);
    }
}

} // namespace

namespace Bildschirmleser {

QStringList mängel(QWidget* fenster)
{
    QStringList ergebnis;
    QSet<QObject*> gesehen;
    // A null interface makes prüfe return at once, so the result is an empty list.
    prüfe(QAccessible::queryAccessibleInterface(fenster), ergebnis, gesehen, 0);
    return ergebnis;
}

QStringList menüeinträge(QAccessibleInterface* menü)
{
    QStringList namen;
    sammle(menü, namen, 0);
    return namen;
}

} // namespace Bildschirmleser
