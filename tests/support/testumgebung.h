// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QtTest>

class QWidget;

namespace Testumgebung {
// How long a test waits for something to happen before it calls it a fault. Waits end as
// soon as the awaited state is there, so this costs nothing while tests pass; it is the
// margin a loaded two-core machine running sanitizer builds needs (many times a quiet
// machine's figure).
constexpr int WarteMs = 30000;
// Points HOME, XDG_CONFIG_HOME and the temp folder into a fresh folder that lives until
// the process ends, switches the prompt seam to test mode. Call before QApplication.
void einrichten();
// The fresh folder of this test process.
QString ordner();
// A new empty sub-folder of ordner().
QString neuerOrdner(const QString& name);
// Delivers what is posted (layout requests, polish, deferred deletes) so a window shows
// its settled state; waits for nothing.
void ruhe();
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

// QTRY_* wait for the same margin as every other wait (Qt's own default is 5 s).
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, Testumgebung::WarteMs)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, Testumgebung::WarteMs)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, Testumgebung::WarteMs)
