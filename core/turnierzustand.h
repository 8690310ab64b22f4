// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// State that the main window derives from the open tournament and shares with every
// module window.
struct Turnierzustand
{
    QString TurnierDatei;
    bool QVXModus = false;  // club mode in effect
    bool AltImport = false; // the open tournament was converted from the older format
    bool QVXEinTag = false; // club mode with one day: two-round score cards
    int ZieleGesamt = 0;    // total number of targets
    bool ZieleUngerade = false;
    QString ParcoursName1, ParcoursName2;
    int TurnierTag = 1;      // day the score-card window loads first
    int LetztesFenster = -1; // tag of the module button opened last, -1 none
    bool StationVerbunden = false;
    bool DatenImportOK = false;
    QString AenderungenText;   // change log for the About box
    bool OhneNamen = false;    // print cards without names
    bool DruckAbbruch = false; // stop the running print
};
