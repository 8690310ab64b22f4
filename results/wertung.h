// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class Cursor;

// Rating used for ranking: points, then kill hits, then body hits as decimals.
// 0 without points.
double berechneWertung(qint64 punkteGes, qint64 kill, qint64 körper);

// Applied before every post of an archer row from the results and evaluation windows:
// PunkteGes = Punkte1 + Punkte2 (empty counts as 0), stored empty when 0, and Wertung.
void wendeWertungAn(Cursor& schütze);

// The results entry window's rule before every post of an archer row: in a one-day
// tournament Punkte2 is emptied, then total and rating as above. Every other writer of
// day points (the phone entry) posts through it too.
void ergebnisVorSpeichern(Cursor& schütze, int dauer);
