// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start.h"
#include "desk/anwendung.h"
#include "core/einzelinstanz.h"
#include "desk/mainfrm.h"

int main(int argc, char* argv[])
{
    VendrelAnwendung app(argc, argv);
    Doppelstart instanz(QStringLiteral("Vendrel"));
    // Ends with status 1 before any window is built when einzigeInstanz refuses the start.
    if (!einzigeInstanz(instanz))
        return 1;
    // Held in main's scope, so the window is destroyed after the event loop ends but before the
    // application object.
    const std::unique_ptr<TMainFRM> main = starteHauptfenster();
    return app.exec();
}
