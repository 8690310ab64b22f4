// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Cursor;

// Puts the groups of the chosen day in place on a two-course tournament: day 2 shoots the
// other course at the same place, day 1 the groups of GruppeTag1. Every archer's target
// group follows from its GruppeTag1 and the day alone, and a row is only written when its
// Gruppe is the group of the other day; so choosing the same day twice moves nothing, and
// rows without a day-1 group or with a group set apart from GruppeTag1 stay as they are.
// Runs in one transaction with the cursor's reactions suspended; the cursor is left
// unfiltered in its stored order. Returns the number of archers moved.
int wechsleTag(Cursor& schütze, int tag, int zieleP1);
