#include "app/start.h"
#include "core/anwendung.h"
#include "core/einzelinstanz.h"
#include "core/mainfrm.h"

int main(int argc, char* argv[])
{
    VendrelAnwendung app(argc, argv);
    Doppelstart instanz(QStringLiteral("Vendrel"));
    if (!einzigeInstanz(instanz))
        return 1;
    const std::unique_ptr<TMainFRM> main = starteHauptfenster();
    return app.exec();
}
