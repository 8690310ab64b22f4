// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/nuranzeige.h"

#include <QAccessibleWidget>
#include <QLineEdit>
#include <QVariant>

namespace {

const char* const Merkmal = "nurAnzeige";

class NurAnzeigeZugang : public QAccessibleWidget
{
public:
    explicit NurAnzeigeZugang(QLineEdit* feld) : QAccessibleWidget(feld, QAccessible::EditableText) {}
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = false;
        s.readOnly = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<QLineEdit*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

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
    static const bool eingerichtet = (QAccessible::installFactory(fabrik), true);
    Q_UNUSED(eingerichtet);
    feld->setReadOnly(true);
    feld->setProperty(Merkmal, true);
    // An interface made earlier (a name change creates one) would keep the old answers.
    if (QAccessibleInterface* alt = QAccessible::queryAccessibleInterface(feld); alt && !dynamic_cast<NurAnzeigeZugang*>(alt))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(alt));
}

} // namespace NurAnzeige
