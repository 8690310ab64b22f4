// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

class QAction;
class QMenuBar;

// The look of the main window's title-bar menus: every menu after a separator sits at the
// right end of the one menu bar (so all menus stay one bar for the keyboard and for screen
// readers), and Alt alone enters the bar for keyboard walking.
class TitelleistenStil : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* rückgabe = nullptr) const override;
};

namespace Titelleiste {
// Gives the bar its style (owned by the bar's parent) and returns the separator that
// starts the right-aligned part; add the right-hand menus after it.
QAction* rechtsBeginnen(QMenuBar* leiste);
// Opens the first reachable menu of the bar, as F10 does.
void öffneErstesMenü(QMenuBar* leiste);
} // namespace Titelleiste
