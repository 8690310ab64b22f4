// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Tells the open windows that archer rows of the tournament file were written outside them
// (a score sent from a group's phone), so their grids read the file again.
class Dateimelder : public QObject
{
    Q_OBJECT
public:
    static Dateimelder& instanz();
    void meldeSchützen() { Q_EMIT schuetzenGeaendert(); }

Q_SIGNALS:
    void schuetzenGeaendert();
};
