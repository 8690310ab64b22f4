-- Older tournament format, only read by the conversion (tests build such files from it).
CREATE TABLE "Turnier" (
  "Name" VARCHAR(50),
  "Veranstalter" VARCHAR(50),
  "Dauer" WORD,
  "Klassen" TEXT,
  "Bogen" TEXT,
  "AnzZiele" WORD,
  "Ziele" TEXT
);
CREATE TABLE "Schütze" (
  "ID" INTEGER PRIMARY KEY AUTOINCREMENT,
  "Name" VARCHAR(50),
  "Verein" VARCHAR(50),
  "Klasse" TEXT,
  "Bogen" TEXT,
  "AnwTage" WORD,
  "Gruppe" WORD,
  "Platz" WORD,
  "Punkte1" INTEGER,
  "Punkte2" INTEGER,
  "PunkteGes" INTEGER,
  "Kill" LARGEINT,
  "Körper" LARGEINT,
  "Wertung" DOUBLE,
  "SZ_Druck1" BOOLEAN,
  "SZ_Druck2" BOOLEAN
);
