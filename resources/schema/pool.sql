-- Archer pool file "3D-Vendrel.cfg".
PRAGMA page_size = 4096;
PRAGMA journal_mode = DELETE;
CREATE TABLE "Pool" (
  "Name" VARCHAR(50),
  "Verein" VARCHAR(50),
  "Klasse" VARCHAR(10),
  "Bogen" VARCHAR(10)
);
CREATE INDEX "ByName" ON "Pool" ("Name");
CREATE INDEX "ByVerein" ON "Pool" ("Verein");
