// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Input limits and small text rules the two setup dialogs share.
namespace Eingabe {

constexpr int MaxTurnierName = 50;
constexpr int MaxVeranstalter = 50;
constexpr int MaxKlassenName = 20; // archer and bow classes
constexpr int MaxParcoursName = 20;
constexpr int MinZiele = 2;
constexpr int MaxZiele = 50;
constexpr int VorgabeZiele = 28;

// The tournament name is offered as a file name, so these nine characters are refused
// when typed: " * / : < > ? \ |
bool istVerboten(QChar c);
QString ohneVerboteneZeichen(const QString& text);
// Hint of the name field: the forbidden characters spelled out.
QString namenHinweis();

// File name offered for a new tournament: the name without forbidden characters and
// control characters (a pasted name may still hold them), plus ".tm4".
QString dateiVorschlag(const QString& turnierName);

// The hidden club-mode switch compares texts upper-cased (a to z only) and trimmed.
QString schalterForm(const QString& text);
enum class Klubschalter { Keiner, An, Aus };
// Both fields must hold the same switch text and "Als Vorgabe speichern" must be checked.
Klubschalter klubschalter(const QString& name, const QString& veranstalter, bool vorgabe);

// The first n entries (entries beyond n are removed from the end).
QStringList gekürzt(const QStringList& liste, int n);

// Where a sorted class or bow list takes a new entry: after every entry that sorts before
// or equal to it, in German order without regard to case (Ä next to A).
int sortierterPlatz(const QStringList& liste, const QString& eintrag);
QStringList sortiert(QStringList liste);

// Captions of the target groups: "  Ziele Parcours 1: (3/28)  " and "  Ziele (3/28)  ".
QString zieleTitel(int parcours, int einträge, const QString& anzahl);
QString zieleKurztitel(int einträge, const QString& anzahl);
} // namespace Eingabe
