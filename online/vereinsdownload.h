// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class Aktualisierung;
class QAction;
class TMainFRM;

// The club-mode download of online registrations ("Frühlingsturnier <year>",
// "Herbstturnier <year>") from the club's server into the open tournament and the pool.
class Vereinsdownload : public QObject
{
    Q_OBJECT
public:
    Vereinsdownload(TMainFRM& main, Aktualisierung& http);

    // Handler of both entries; reads the entry's caption. Returns the number added.
    int QVX_ImportClick(QAction* eintrag);

private:
    TMainFRM& m_main;
    Aktualisierung& m_aktualisierung;
};
