// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Ergebnisdienst;
class Ergebnisquelle;
class NetzServer;

// Adds the results pages and their JSON to the server:
//   /            rankings of one class and bow class (or "Alle"), updated without reload
//   /anzeige     big screen: cycles through the combinations with points
//   /gruppen     start groups of the current day
//   /api/turnier, /api/ergebnisse?klasse=&bogen=, /api/anzeige, /api/gruppen
//   /api/stand   a number that changes with the data, for polling
//   /api/ereignisse  the same number pushed to open pages (server-sent events)
// Without an open tournament every page answers 503 with a German text. The answers come
// from snapshots built on a thread of their own (the returned service, owned by the
// server); `quelle` lends it the way to the open tournament and the day.
Ergebnisdienst* richteErgebnisseiten(NetzServer& server, Ergebnisquelle& quelle);

// The pages themselves (also for tests without a server).
QString ranglistenSeite(Ergebnisquelle& q, const QString& klasse, const QString& bogen);
QString anzeigeSeite(Ergebnisquelle& q, int sekunden);
QString gruppenSeite(Ergebnisquelle& q);
// The results table of one class and bow class (id "liste"), also used by the published site.
QString ergebnisTabelle(Ergebnisquelle& q, const QString& klasse, const QString& bogen);
