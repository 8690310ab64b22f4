// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QRadioButton;

// The day chooser: which day's settings the score-card window loads first, asked when a
// tournament with two days and two courses opens. It has only an OK button.
class TTurnierTagFRM : public QDialog
{
    Q_OBJECT
public:
    explicit TTurnierTagFRM(QWidget* parent = nullptr);

    // 1 for the first item, 2 for the second.
    int gewählterTag() const;
    // Shows the window modally through the prompt seam ("TurnierTag") and returns the day.
    int frageTag();

    void reject() override; // no way out but OK

private:
    QRadioButton* m_tag1 = nullptr;
    QRadioButton* m_tag2 = nullptr;
};
