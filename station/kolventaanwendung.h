// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

// The station's application object: title, Qt's German texts, and the one place where an
// error that escaped an event handler ends up. The handler stops where it failed, open
// transactions are rolled back, a German message names the cause (without blocking the
// station's network work), and the program goes on.
class KolventaAnwendung : public QApplication
{
    Q_OBJECT
public:
    KolventaAnwendung(int& argc, char** argv);

    bool notify(QObject* empfänger, QEvent* ereignis) override;
    static int gemeldeteFehler();

private:
    void melde(const QString& ursache);
};
