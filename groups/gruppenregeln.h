// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shared/netzwerkrecord.h"

#include <QHash>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

struct Gruppenschritt;

class Cursor;

// What the group window needs to know of the tournament header.
struct GruppenKopf
{
    int ZieleGes = 0;
    int ZieleP1 = 0;
    int Parcours = 1;
    QString NameP1, NameP2;
};

// A group is valid when it names a target of the tournament: 1..ZieleGes.
inline bool gültigeGruppe(int gruppe, int zieleGes)
{
    return gruppe > 0 && gruppe <= zieleGes;
}

// Course of a group: 2 when its start target lies on the second course.
inline int parcoursDerGruppe(int gruppe, int zieleP1)
{
    return gruppe > zieleP1 ? 2 : 1;
}

// What a name in the lists stands for, shown as its tooltip.
struct Schützenangaben
{
    QString verein, klasse, bogen;
};

// The contents of every list of the group window, read from the archers' table.
struct GruppenStand
{
    QStringList ohneGruppe;       // in table order
    QVector<QStringList> gruppen; // [n-1] = names of group n, sorted the German way
    int schützenGesamt = 0;
    QHash<QString, Schützenangaben> angaben; // by name
};

// "Verein: ...", "Klasse: ...", "Bogen: ..." on three lines.
QString angabenText(const Schützenangaben& a);

// Orders of the list without group besides table order.
enum class Listenordnung { Eingabe, Name, Verein, Klasse };
// Sorts names the German way by the chosen field, then by name; Eingabe keeps the order.
QStringList sortiereListe(QStringList namen, Listenordnung ordnung, const QHash<QString, Schützenangaben>& angaben);

// Reads every archer in table order. Rows without a valid group (empty, 0 or beyond
// ZieleGes) get Gruppe and GruppeTag1 stored empty and are listed as without group.
// Leaves the cursor unfiltered in table order.
GruppenStand leseGruppen(Cursor& schützen, int zieleGes);

// Group text from a list's name: the first "G" (any case) and the text "Liste" removed.
// "G7" gives "7", "Liste" gives "".
QString zielGruppenText(const QString& listenName);

// Moves the first archer (table order) whose Name equals name into the group given as
// text (empty = no group): Gruppe, GruppeTag1 and Parcours are stored. Returns the record
// that tells the station about it, or nothing when no such archer exists.
// `schritt`, when given, receives the archer's group fields before and after the move.
std::optional<TNetzwerkRecord> verschiebeSchützen(Cursor& schützen, const QString& name, const QString& gruppenText, int zieleP1,
                                                  Gruppenschritt* schritt = nullptr);

// Applies records received from the station, in order. Only group changes for an existing
// ID with a group 0..zieleGes and a course 0..2 change data (Gruppe, GruppeTag1, Parcours).
// The cursor's filter is put back and its selection read again once at the end. Returns
// the number of rows stored.
int wendeStationsRecordsAn(Cursor& schützen, const QVector<TNetzwerkRecord>& records, int zieleGes);
bool wendeStationsRecordAn(Cursor& schützen, const TNetzwerkRecord& record, int zieleGes);

// The caption of board n.
enum class Tafelgrund { Himmelblau, Aqua };
enum class Tafelschrift { Schwarz, Gelb, Rot };
struct Tafelkopf
{
    QString text;
    Tafelgrund grund = Tafelgrund::Himmelblau;
    Tafelschrift schrift = Tafelschrift::Schwarz;
    bool fett = false;
};
// anzahl < 0: the caption before the first rebuild (no count, regular).
Tafelkopf tafelkopf(int n, int anzahl, const GruppenKopf& kopf);

// "Ohne Gruppe (a / b)".
QString ohneGruppeText(int ohne, int gesamt);

// Board geometry in pixels.
namespace Tafel {
constexpr int Breite = 170;
constexpr int Höhe = 150;
constexpr int KopfHöhe = 20;
constexpr int Raster = 174; // one row of boards; also one wheel step
// Top-left corner of the list of board index (0-based) in an area breite pixels wide.
QPoint position(int index, int breite);
// Boards per row in an area breite pixels wide (0 = all in one row).
int proZeile(int breite);
} // namespace Tafel
