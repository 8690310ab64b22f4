#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QtTest>

class QWidget;

namespace Testumgebung {
// Points HOME, XDG_CONFIG_HOME and the temp folder into a fresh folder that lives until
// the process ends, switches the prompt seam to test mode. Call before QApplication.
void einrichten();
// The fresh folder of this test process.
QString ordner();
// A new empty sub-folder of ordner().
QString neuerOrdner(const QString& name);
// Grabs a window to <screenshots>/<name>.png and returns the path.
QString bildschirmfoto(QWidget* fenster, const QString& name);
// The main window at 1366 x 768 with a dialog over its middle, grabbed to one picture.
QString bildschirmfotoMitDialog(QWidget& hauptfenster, QWidget* dialog, const QString& name);
} // namespace Testumgebung

// Like QTEST_MAIN, with a private HOME and settings folder per test executable.
#define VENDREL_TEST_MAIN(TestObject)                                                                                                      \
    int main(int argc, char* argv[])                                                                                                       \
    {                                                                                                                                      \
        Testumgebung::einrichten();                                                                                                        \
        QApplication app(argc, argv);                                                                                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                                           \
        TestObject tc;                                                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                                         \
        return QTest::qExec(&tc, argc, argv);                                                                                              \
    }
