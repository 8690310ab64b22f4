// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// Up-down control tied to a read-only number field: the only way to change the number.
// The position stays within the range; the field shows it.
class TUpDown : public QWidget
{
    Q_OBJECT
public:
    TUpDown(QLineEdit* feld, int min, int max, QWidget* parent = nullptr);

    int position() const { return m_position; }
    // Clamped to the range; reports positionGeaendert() when the position changes.
    void setPosition(int wert);
    void schritt(int n) { setPosition(m_position + n); }
    QToolButton* hoch() const { return m_hoch; }
    QToolButton* runter() const { return m_runter; }

Q_SIGNALS:
    void positionGeaendert(int position);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* m_feld;
    QToolButton* m_hoch;
    QToolButton* m_runter;
    int m_min, m_max;
    int m_position;
};
