-- Tournament file: header, archers and the (unused) points table.
-- Declared types carry the field widths; the cursor cuts texts to them.
PRAGMA page_size = 4096;
PRAGMA journal_mode = DELETE;
CREATE TABLE "Turnier" (
  "Name" VARCHAR(100),
  "Veranstalter" VARCHAR(100),
  "Dauer" BYTE,
  "Parcours" BYTE,
  "Klassen" TEXT,
  "Bogen" TEXT,
  "ZieleGes" BYTE,
  "Ziele1" TEXT,
  "Ziele2" TEXT,
  "ZieleP1" BYTE,
  "ZieleP2" BYTE,
  "QVX" BOOLEAN,
  "Import" BOOLEAN,
  "NameP1" VARCHAR(20),
  "NameP2" VARCHAR(20)
);
CREATE TABLE "Schütze" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Neu" BOOLEAN,
  "Name" VARCHAR(100),
  "Verein" VARCHAR(100),
  "Klasse" VARCHAR(50),
  "Bogen" VARCHAR(50),
  "Parcours" BYTE,
  "GruppeTag1" BYTE,
  "Gruppe" BYTE,
  "AnwTage" BYTE,
  "Punkte1" INTEGER,
  "Punkte2" INTEGER,
  "PunkteGes" INTEGER,
  "Kill" LARGEINT,
  "Körper" LARGEINT,
  "Wertung" DOUBLE,
  "Platz" WORD,
  "SZ_Druck1" BOOLEAN,
  "SZ_Druck2" BOOLEAN,
  "Gedruckt1" BOOLEAN,
  "Gedruckt2" BOOLEAN
);
CREATE INDEX "ByName" ON "Schütze" ("Name", "Gruppe");
CREATE INDEX "ByWertung" ON "Schütze" ("Wertung" DESC, "Name");
CREATE INDEX "ByBogen" ON "Schütze" ("Bogen", "Name");
CREATE INDEX "ByKlasse" ON "Schütze" ("Klasse", "Name");
CREATE INDEX "ByVerein" ON "Schütze" ("Verein", "Name");
CREATE INDEX "ByGruppe" ON "Schütze" ("Gruppe", "Name");
CREATE INDEX "ByAnwTage" ON "Schütze" ("AnwTage", "Name");
CREATE INDEX "ByID" ON "Schütze" ("ID");
CREATE INDEX "BySchoner" ON "Schütze" ("Wertung");
CREATE INDEX "ByNeue" ON "Schütze" ("Neu");
CREATE INDEX "ByParcoursGruppe" ON "Schütze" ("Parcours", "Gruppe", "Name");
CREATE INDEX "ByÜbersicht" ON "Schütze" ("GruppeTag1");
CREATE TABLE "Punkte" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Nr" INTEGER,
  "Tag1" INTEGER,
  "Tag2" INTEGER
);
CREATE INDEX "Punkte.ByID" ON "Punkte" ("ID");
