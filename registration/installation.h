#pragma once

class TMainFRM;

// Registers the registration window and connects the main menu's "Daten importieren",
// "History bearbeiten" and "Alle Schützen Anwesend".
void installiereAnmeldung(TMainFRM& main);
