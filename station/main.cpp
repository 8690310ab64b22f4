#include "core/einzelinstanz.h"
#include "station/kolventaanwendung.h"
#include "station/tform1.h"

#include <QDir>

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
    form.showMaximized();
    return app.exec();
}
