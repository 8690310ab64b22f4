// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QWidget;

// Every modal prompt of the program goes through here, so tests can answer in advance
// and read back what was shown. In test mode an unanswered prompt does not block: it is
// recorded and answered as if cancelled.
namespace Dialoge {

QMessageBox::StandardButton meldung(QWidget* parent, QMessageBox::Icon icon, const QString& titel, const QString& text,
                                    QMessageBox::StandardButtons knöpfe = QMessageBox::Ok,
                                    QMessageBox::StandardButton vorgabe = QMessageBox::NoButton);

inline void hinweis(QWidget* p, const QString& text, const QString& titel = QStringLiteral("3D-Vendrel"))
{
    meldung(p, QMessageBox::Information, titel, text);
}
inline void warnung(QWidget* p, const QString& text, const QString& titel = QStringLiteral("Warnung"))
{
    meldung(p, QMessageBox::Warning, titel, text);
}
inline void fehler(QWidget* p, const QString& text, const QString& titel = QStringLiteral("Fehler"))
{
    meldung(p, QMessageBox::Critical, titel, text);
}
// Yes/No question; true for Yes.
bool frage(QWidget* p, const QString& text, const QString& titel, QMessageBox::Icon icon = QMessageBox::Question);

// File dialogs; an empty result means cancelled. filter in Qt form ("3D-Vendrel Dateien (*.tm4 *.tm3)").
QString dateiÖffnen(QWidget* p, const QString& titel, const QString& ordnerOderDatei, const QString& filter);
QString dateiSpeichern(QWidget* p, const QString& titel, const QString& vorschlag, const QString& filter, const QString& endung,
                       bool überschreibenFragen = true);

// A save dialog offering several formats, each filter with one extension
// ("CSV-Datei (*.csv)"). A typed extension of one of them picks that format; otherwise the
// chosen filter decides and its extension is added. A test answers with the path, or with
// the path and the chosen filter. An empty path means cancelled.
struct Speicherziel
{
    QString pfad;
    int format = 0; // index into the filters
};
Speicherziel dateiSpeichernAls(QWidget* p, const QString& titel, const QString& vorschlag, const QStringList& filter);

// Any other modal choice (the day chooser, ...): the window calls this with its own
// exec(); a test answer replaces the window entirely.
QVariant auswahl(const QString& art, const std::function<QVariant()>& zeigen);

// --- test seam ---
void setzeTestmodus(bool an);
bool testmodus();
// Answers are used in order; a message box takes a QMessageBox::StandardButton, a file
// dialog a path (empty = cancel), auswahl() whatever its caller expects.
void setzeNächsteAntwort(const QVariant& antwort);
void verwerfeAntworten();
// Told (in test mode) of every prompt shown while a write transaction is open on the thread.
void setzeTransaktionsprüfung(std::function<void(const QString&)> melde);
int offeneAntworten();

struct Gezeigt
{
    QString art; // "meldung", "frage", "öffnen", "speichern" or the art of auswahl()
    QString titel;
    QString text;
};
QList<Gezeigt> gezeigt();
void leereProtokoll();
} // namespace Dialoge
