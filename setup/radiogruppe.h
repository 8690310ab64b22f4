// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

// A framed group of radio buttons with one selected item. Every selection, by the user
// or by the program, reports geaendert(), even when the item was already selected.
class TRadioGruppe : public QGroupBox
{
    Q_OBJECT
public:
    TRadioGruppe(const QString& titel, const QStringList& einträge, QWidget* parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* knopf(int index) const;

Q_SIGNALS:
    void geaendert(int index);

private:
    QButtonGroup* m_gruppe;
};
