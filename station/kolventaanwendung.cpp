// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/kolventaanwendung.h"

#include "core/datenbank.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>

#include <exception>

namespace {
// Counts every reported error, including those that come while a message is already open.
int g_fehler = 0;
// Turns null once the box deletes itself on close, which lets the next error open a new message.
QPointer<QMessageBox> g_meldung;
} // namespace

KolventaAnwendung::KolventaAnwendung(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kolventa"));
    // Taskbars and docks find the menu entry (and its icon) through this name.
    setDesktopFileName(QStringLiteral("kolventa"));
    auto* übersetzer = new QTranslator(this);
    // Loads Qt's German texts from Qt's translation folder; if that fails the translator is
    // deleted and Qt's texts stay untranslated.
    if (übersetzer->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(übersetzer);
    else
        delete übersetzer;
}

bool KolventaAnwendung::notify(QObject* empfänger, QEvent* ereignis)
{
    try {
        // Any exception from any event handler lands here; the event then counts as not handled
        // and the program goes on.
        return QApplication::notify(empfänger, ereignis);
    } catch (const DatenbankFehler& e) {
        melde(e.meldung());
    } catch (const std::exception& e) {
        melde(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        melde(QStringLiteral("unbekannte Ursache"));
    }
    return false;
}

int KolventaAnwendung::gemeldeteFehler()
{
    return g_fehler;
}

void KolventaAnwendung::melde(const QString& ursache)
{
    ++g_fehler;
    // The rollback happens for every error, even when no new message is shown.
    Datenbank::alleZurückrollen();
    // Only one message at a time: later errors are counted and rolled back but not shown.
    if (g_meldung)
        return;
    // Not modal: the station keeps answering its managers while the message is up.
    g_meldung = new QMessageBox(QMessageBox::Critical, QStringLiteral("Kolventa"),
                                QStringLiteral("Der Vorgang wurde wegen eines Fehlers abgebrochen:\n%1").arg(ursache), QMessageBox::Ok,
                                activeWindow());
    g_meldung->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once without its own event loop, so notify() can return while the message
    // is still up.
    g_meldung->open();
}
