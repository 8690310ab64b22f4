// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About window: title, version, two notices; shows a change log in place of the
// notices while one is pending.
class TÜberFRM : public QDialog
{
    Q_OBJECT
public:
    static constexpr int BuildNummer = 50;

    // aenderungenText: the shared change-log text; emptied only by "Schließen".
    TÜberFRM(QString& aenderungenText, QWidget* parent = nullptr);

    QLabel* sLabel2 = nullptr;
    QLabel* sLabel3 = nullptr;
    QLabel* sLabel4 = nullptr;
    QPushButton* sButton1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void sButton1Click();
    void stelleZurück();

    QString& m_aenderungen;
    QString m_text3, m_text4;
    int m_höhe3 = 0;
};
