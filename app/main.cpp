#include "core/mainfrm.h"
#include "results/installation.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VendrelV4"));
    TMainFRM main;
    installiereErgebnisse(main);
    main.show();
    return app.exec();
}
