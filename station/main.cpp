// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/einzelinstanz.h"
#include "station/kolventaanwendung.h"
#include "station/tform1.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    KolventaAnwendung app(argc, argv);

    // One station per computer: a second start ends silently.
    Doppelstart sperre(QStringLiteral("Kolventa"));
    if (!sperre.erwerben())
        return 0;

    TForm1 form(QDir::temp().filePath(QStringLiteral("Kolventa.tmp")), StationsKonfiguration::ausUmgebung());
    if (!form.bereit())
        return 1;
    // Without a window manager "maximised" is only a wish: start at the screen's size.
    if (const QScreen* schirm = QGuiApplication::primaryScreen())
        form.resize(schirm->availableSize());
    form.showMaximized();
    return app.exec();
}
