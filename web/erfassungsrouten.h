// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QVector>
#include <QtGlobal>

#include <functional>

class Datenbank;
class NetzServer;

// What the phone entry needs from the desk.
struct Erfassungsumgebung
{
    std::function<Datenbank*()> datenbank;      // the desk's connection to the open tournament, or nullptr
    std::function<bool()> clubModus;            // club mode in effect
    std::function<bool()> altImport;            // converted from the older format
    std::function<void(qint64)> gespeichert;    // a phone's score for this archer was committed
    std::function<void(qint64)> abgewiesen = {}; // a refusal for this archer was committed to the phone log
    // A group's scores were committed in one transaction (without it: gespeichert per archer).
    std::function<void(const QVector<qint64>&)> gruppeGespeichert = {};
};

// Adds the phone entry to the server:
//   GET  /erfassen/<token>  the group's page for its day
//   POST /erfassen/<token>  {"id": archer, "werte": [one value per target], "einreichung": ..., "geraet": ...}
//   POST /erfassen/<token>  {"aktion": "absenden", ...}: the whole group after the review, with
//                           its counter-signature (see Telefongruppe, Erfassungsseite::leseGruppe)
//   POST /erfassen/<token>  {"aktion": "belegen", "geraet": ..., "ziel": n, "uebernehmen": bool}: claims
//                           the group for one phone (see Telefonsitzung); {"ok": false, "meldung": ...}
//                           while another phone holds it
// An unknown token gets the same 404 as any unknown path, and so does the link of a group or
// day the tournament no longer has. At most 120 requests a minute per address and 60 per
// token; a body above 16 KB is refused unread.
//
// Phones read and store through connections of their own to the file, never inside a desk
// transaction: while the desk holds one open or the file is locked by another program the
// answer is 503 with Retry-After, and the page sends its values again. Every write (an
// archer's store, a group's, a claim of the group) runs on the phones' store thread
// (Telefonschreiber), one after the other; the answer and the announcement follow on the
// server's thread once its commit returned.
void richteErfassung(NetzServer& server, Erfassungsumgebung umgebung);
