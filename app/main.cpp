#include "core/mainfrm.h"
#include "evaluation/installation.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VendrelV4"));
    TMainFRM main;
    installiereAuswertung(main);
    main.show();
    return app.exec();
}
