// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class Datenbank;
class NetzServer;

// What the phone entry needs from the desk.
struct Erfassungsumgebung
{
    std::function<Datenbank*()> datenbank; // the open tournament, or nullptr
    std::function<bool()> clubModus;       // club mode in effect
    std::function<bool()> altImport;       // converted from the older format
    std::function<void()> gespeichert;     // a phone stored a score: open grids read again
};

// Adds the phone entry to the server:
//   GET  /erfassen/<token>  the group's page for its day
//   POST /erfassen/<token>  {"id": archer, "werte": [one value per target]}
// An unknown token gets the same 404 as any unknown path. At most 120 requests a minute per
// address and 60 per token; a body above 16 KB is refused unread.
void richteErfassung(NetzServer& server, Erfassungsumgebung umgebung);
