// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/titelleiste.h"

#include <QAction>
#include <QMenuBar>

// Forces two hints to 1 and hands every other hint to the wrapped style.
int TitelleistenStil::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* rückgabe) const
{
    switch (hint) {
    case SH_DrawMenuBarSeparator: // items after a separator are laid out from the right edge
    case SH_MenuBar_AltKeyNavigation:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, rückgabe);
    }
}

namespace Titelleiste {

QAction* rechtsBeginnen(QMenuBar* leiste)
{
    // The style is given a QObject parent, because the bar does not own a style set with setStyle.
    // It goes with the bar's parent, or with the bar if the bar has no parent.
    auto* stil = new TitelleistenStil;
    stil->setParent(leiste->parent() ? leiste->parent() : leiste);
    leiste->setStyle(stil);
    // The separator gets an object name so it can be found by that name.
    QAction* trenner = leiste->addSeparator();
    trenner->setObjectName(QStringLiteral("RechtsBündig"));
    return trenner;
}

void öffneErstesMenü(QMenuBar* leiste)
{
    // Takes the first action that is visible, enabled and not a separator. If no action qualifies,
    // nothing opens.
    for (QAction* a : leiste->actions()) {
        if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
            leiste->setActiveAction(a);
            return;
        }
    }
}

} // namespace Titelleiste
