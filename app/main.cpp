#include "core/mainfrm.h"
#include "registration/installation.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VendrelV4"));
    TMainFRM main;
    installiereAnmeldung(main);
    main.show();
    return app.exec();
}
