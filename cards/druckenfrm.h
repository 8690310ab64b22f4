// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
struct Turnierzustand;

// Progress of a print run: a small window that stays in front and whose button asks the
// run to stop after the card under way (DruckAbbruch).
class TDruckenFRM : public QDialog
{
    Q_OBJECT
public:
    explicit TDruckenFRM(Turnierzustand& zustand, QWidget* parent = nullptr);

    QLabel* DruckText = nullptr;
    QProgressBar* Fortschritt = nullptr;
    QPushButton* Abbrechen = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void AbbrechenClick();
    Turnierzustand& m_zustand;
    bool m_deaktivierungAktiv = false;
};
