// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/anwendung.h"

#include "core/datenbank.h"
#include "desk/dialoge.h"
#include "core/einzelinstanz.h"
#include "core/speicherhaltung.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

namespace {
int g_fehler = 0;
bool g_meldungOffen = false;
} // namespace

// Constructor steps run in order: behalteFreienSpeicher first, then the name, then the German
// texts, whose result is dropped, so missing translation files leave the application running
// without them.
VendrelAnwendung::VendrelAnwendung(int& argc, char** argv) : QApplication(argc, argv)
{
    behalteFreienSpeicher();
    setApplicationName(QStringLiteral("VendrelV4"));
    // Taskbars and docks find the menu entry (and its icon) through this name.
    setDesktopFileName(QStringLiteral("vendrel"));
    ladeDeutscheÜbersetzung(*this);
}

bool VendrelAnwendung::notify(QObject* empfänger, QEvent* ereignis)
{
    try {
        // Any exception a handler throws while this event is delivered lands in one of the catches
        // below, and the event then counts as not handled (false).
        return QApplication::notify(empfänger, ereignis);
    } catch (const DatenbankFehler& e) {
        // DatenbankFehler is caught first so that its own meldung() text is what the user reads.
        meldeUnerwartetenFehler(e.meldung());
    } catch (const std::exception& e) {
        // what() is read as text in the local 8-bit encoding.
        meldeUnerwartetenFehler(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        meldeUnerwartetenFehler(QStringLiteral("unbekannte Ursache"));
    }
    return false;
}

void VendrelAnwendung::meldeUnerwartetenFehler(const QString& ursache)
{
    ++g_fehler;
    // Rollback comes before the nested check, so every error, even one that arrives while the
    // message is up, drops the open transactions.
    Datenbank::alleZurückrollen();
    // The dialog's exec() runs the event loop, so a further error can reach notify while it is
    // open; that one is only logged, and no second box is stacked.
    if (g_meldungOffen) {
        qWarning("Weiterer Fehler während der Fehlermeldung: %s", qUtf8Printable(ursache));
        return;
    }
    g_meldungOffen = true;
    Dialoge::fehler(activeWindow(), QStringLiteral("Der Vorgang wurde wegen eines Fehlers abgebrochen:\n%1\n\n"
                                                   "Nicht gespeicherte Änderungen dieses Vorgangs wurden zurückgenommen.")
                                        .arg(ursache));
    g_meldungOffen = false;
}

int VendrelAnwendung::gemeldeteFehler()
{
    return g_fehler;
}

bool ladeDeutscheÜbersetzung(QCoreApplication& app)
{
    // Dates and numbers in German when the system names no language of its own ("C").
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The translator is a child of the application and so lives as long as it does; when loading
    // fails it is deleted at once and no empty translator is installed.
    auto* übersetzer = new QTranslator(&app);
    // QTranslator looks for files like qtbase_de_DE.qm or qtbase_de.qm in Qt's translations
    // directory.
    const bool geladen = übersetzer->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                                          QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!geladen) {
        delete übersetzer;
        return false;
    }
    QCoreApplication::installTranslator(übersetzer);
    return true;
}

bool einzigeInstanz(Doppelstart& sperre)
{
    if (sperre.erwerben())
        return true;
    // No parent widget is given, so the warning stands on its own.
    Dialoge::warnung(nullptr, QStringLiteral("3D-Vendrel läuft bereits!"), QStringLiteral("3D-Vendrel"));
    return false;
}
