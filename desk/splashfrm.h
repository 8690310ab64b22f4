// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The start window: picture, title, a status line and a progress bar. The main window
// reports its start steps through aktiv() and frees it when it is first shown.
class TSplashFRM : public QWidget
{
    Q_OBJECT
public:
    explicit TSplashFRM(QWidget* parent = nullptr);
    ~TSplashFRM() override;

    // The splash window of this run, nullptr when there is none (tests, or after start).
    static TSplashFRM* aktiv();

    void setzeStatus(const QString& text);
    void setzeFortschritt(int prozent);
    // Both at once. What changed is painted right away, without waiting for the event loop.
    void schritt(const QString& text, int prozent);

    QLabel* Status() const { return m_status; }
    QProgressBar* Progress() const { return m_progress; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
};
