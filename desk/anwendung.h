// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

class Doppelstart;

// The application object of the tournament manager: title, Qt's German texts for standard
// buttons and dialogs, and the one place where errors that no handler caught end up.
class VendrelAnwendung : public QApplication
{
    Q_OBJECT
public:
    VendrelAnwendung(int& argc, char** argv);

    // An error that escaped an event handler: the handler stops where it failed, every
    // open transaction is rolled back, the user reads the cause in German, and the
    // program goes on.
    bool notify(QObject* empfänger, QEvent* ereignis) override;

    // Shows the message for an escaped error (also used by tests). Nested errors while
    // the message is up are only counted.
    static void meldeUnerwartetenFehler(const QString& ursache);
    static int gemeldeteFehler();
};

// Loads Qt's German translations (standard buttons "Ja", "Nein", "Abbrechen", file
// dialogs). Returns false when the translation files are missing.
bool ladeDeutscheÜbersetzung(QCoreApplication& app);

// Takes the single-instance lock; when another copy runs, warns "3D-Vendrel läuft bereits!"
// and returns false.
bool einzigeInstanz(Doppelstart& sperre);
