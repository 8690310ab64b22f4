#include "cards/installation.h"
#include "core/mainfrm.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VendrelV4"));
    TMainFRM main;
    installiereSchiesskarten(main);
    main.show();
    return app.exec();
}
