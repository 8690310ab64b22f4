-- Station database "Kolventa.tmp": a copy of the tournament's archers and their groups.
PRAGMA page_size = 4096;
PRAGMA journal_mode = DELETE;
CREATE TABLE "Schütze" (
  "ID" WORD,
  "Name" VARCHAR(50),
  "Gruppe" WORD,
  "Parcours" WORD
);
CREATE INDEX "ByID" ON "Schütze" ("ID");
CREATE INDEX "ByName" ON "Schütze" ("Name");
CREATE INDEX "ByGruppe" ON "Schütze" ("Gruppe");
CREATE INDEX "ByParcours" ON "Schütze" ("Parcours");
