#include "station/tform1.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kolventa"));

    // One station per computer: a second start ends silently.
    QLockFile sperre(QDir::temp().filePath(QStringLiteral("Kolventa.lock")));
    if (!sperre.tryLock(0))
        return 0;

    TForm1 form(QDir::temp().filePath(QStringLiteral("Kolventa.tmp")), StationsKonfiguration::ausUmgebung());
    if (!form.bereit())
        return 1;
    form.showMaximized();
    return app.exec();
}
