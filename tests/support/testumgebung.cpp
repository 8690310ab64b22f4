// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/testumgebung.h"

#include "desk/dialoge.h"
#include "tests/support/transaktionswaechter.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace Testumgebung {
namespace {
QString& wurzel()
{
    // The static string keeps the path set by einrichten() for every later call.
    static QString w;
    return w;
}
} // namespace

void einrichten()
{
    // Because the directory is static, it lives until the process ends and is removed then.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vendrel-test-XXXXXX"));
    wurzel() = dir.path();
    const QByteArray home = QFile::encodeName(dir.path() + QStringLiteral("/home"));
    const QByteArray config = home + "/.config";
    const QByteArray tmp = QFile::encodeName(dir.path() + QStringLiteral("/tmp"));
    QDir().mkpath(QString::fromLocal8Bit(config));
    QDir().mkpath(QString::fromLocal8Bit(tmp));
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("TMPDIR", tmp);
    const QByteArray laufzeit = tmp + "/runtime";
    QDir().mkpath(QString::fromLocal8Bit(laufzeit));
    // The runtime folder is restricted to its owner, since Qt warns about an XDG_RUNTIME_DIR with
    // other permissions.
    QFile::setPermissions(QString::fromLocal8Bit(laufzeit), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", laufzeit);
    // A platform set from outside is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Dialoge::setzeTestmodus(true);
    Transaktionswaechter::einrichten();
}

QString ordner()
{
    return wurzel();
}

QString neuerOrdner(const QString& name)
{
    const QString pfad = wurzel() + QLatin1Char('/') + name;
    // Any earlier content is removed first, so the same name always gives an empty folder.
    QDir(pfad).removeRecursively();
    QDir().mkpath(pfad);
    return pfad;
}

QString bildschirmfoto(QWidget* fenster, const QString& name)
{
    // The environment variable can point the screenshots elsewhere; otherwise they go below the
    // test folder.
    QString ziel = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (ziel.isEmpty())
        ziel = wurzel() + QStringLiteral("/screenshots");
    QDir().mkpath(ziel);
    const QString pfad = ziel + QLatin1Char('/') + name + QStringLiteral(".png");
    fenster->grab().save(pfad);
    return pfad;
}

QString bildschirmfotoMitDialog(QWidget& hauptfenster, QWidget* dialog, const QString& name)
{
    hauptfenster.resize(1366, 768);
    // Processing events lets the resize take effect before the grab.
    QApplication::processEvents();
    QImage bild = hauptfenster.grab().toImage();
    const QImage oben = dialog->grab().toImage();
    QPainter p(&bild);
    // The dialog is centred: a 400 x 300 dialog on 1366 x 768 is placed at (483, 234). The fill
    // draws a one-pixel dark gray frame around it.
    const QPoint links((bild.width() - oben.width()) / 2, (bild.height() - oben.height()) / 2);
    p.fillRect(QRect(links - QPoint(1, 1), oben.size() + QSize(2, 2)), Qt::darkGray);
    p.drawImage(links, oben);
    p.end();
    // The composed picture is shown in a label so that bildschirmfoto() can grab and save it like
    // any window.
    QLabel bühne;
    bühne.setPixmap(QPixmap::fromImage(bild));
    bühne.resize(bild.size());
    return bildschirmfoto(&bühne, name);
}
} // namespace Testumgebung
