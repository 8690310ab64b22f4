// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The program's style: the desktop's own, except that its standard icons are read when first
// drawn. Read at once, the first one (every menu bar builds its overflow button with it)
// makes Qt load each installed image plugin just to learn that a PNG is a PNG.
class Anwendungsstil : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap symbol, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
};
