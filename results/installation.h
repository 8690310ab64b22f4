#pragma once

class TMainFRM;

// Registers the results entry window for the "Ergebnisse" module button.
void installiereErgebnisse(TMainFRM& main);
