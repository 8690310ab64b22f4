// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

class Datenbank;

// The secret links of the groups: one random token per group and day, kept in the
// tournament file in the table "Zugang" (Gruppe, Tag, Token). The table is made on demand,
// so files without it stay as they were until the phone entry is used.
namespace Zugang {

struct Eintrag
{
    int gruppe = 0;
    int tag = 0;
    QString token; // 32 lower-case hex digits
    bool operator==(const Eintrag&) const = default;
};

// 128 bits from the system's cryptographic source, as 32 lower-case hex digits.
QString neuesToken();
// Exactly 32 characters 0-9 and a-f.
bool istTokenForm(QStringView text);

// Makes the table when missing, a token for every group 1..zieleGes and day 1..dauer that
// has none, and removes tokens of groups or days the tournament no longer has. Existing
// tokens stay. One transaction. Returns the number of tokens made.
int sichere(Datenbank& db, int zieleGes, int dauer);

// Replaces every token ("Neue Zugänge erzeugen"): old links stop working. One transaction.
void erneuere(Datenbank& db, int zieleGes, int dauer);

// Whether the file holds the table and at least one token.
bool vorhanden(Datenbank& db);

// All tokens, by group and day; empty without the table.
QVector<Eintrag> alle(Datenbank& db);
QString tokenVon(Datenbank& db, int gruppe, int tag);

// The group and day of a token. Every stored token is compared in full and in constant
// time, so the answer time tells nothing about how much of a guess was right.
std::optional<Eintrag> finde(Datenbank& db, QStringView token);
} // namespace Zugang
