// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>

// The one message of the station link. On the wire a record is exactly 532 bytes:
//
//   offset   0  256  Befehl    byte 0 = length L (0..255), bytes 1..L the characters
//   offset 256  256  Name      same layout
//   offset 512    4  ID        signed 32-bit, little-endian
//   offset 516    4  Gruppe
//   offset 520    4  Parcours
//   offset 524    4  ZieleP1
//   offset 528    4  ZieleGes
//
// Texts are single-byte Windows-1252; a longer text is cut to 255 characters, a character
// the code page lacks is sent as '?'. Bytes beyond a text's length carry no meaning (we
// send zeros). Records follow each other on the stream without separators; see
// RecordLeser (receiving) and sendeVollständig (sending).
//
// Message kinds (Befehl / Name / ID / Gruppe / Parcours / ZieleP1 / ZieleGes):
//   tournament header  "Anmeldung" / tournament name / -1 / -1 / courses / targets course 1 / targets total
//   archer             "Anmeldung" / name / ID / group (0 = none) / course / ... / ...
//   delete             "Anmeldung" / "Delete" / ID / -1 / - / - / -
//   group change       "Gruppe" / name / ID / new group (0 = none) / course of the group (0 = none) / 0 / 0
struct TNetzwerkRecord
{
    static constexpr int Größe = 532;
    static constexpr int TextFeld = 256; // length byte + 255 characters
    static constexpr int MaxTextLänge = 255;

    QString Befehl;
    QString Name;
    int32_t ID = 0;
    int32_t Gruppe = 0;
    int32_t Parcours = 0;
    int32_t ZieleP1 = 0;
    int32_t ZieleGes = 0;

    bool operator==(const TNetzwerkRecord&) const = default;

    // The 532 wire bytes.
    QByteArray kodieren() const;
    // Reads a record from exactly 532 bytes; nothing for any other size. Every byte
    // pattern of the right size decodes (all length bytes 0..255 are valid).
    static std::optional<TNetzwerkRecord> dekodieren(QByteArrayView daten);

    // Commands compare exactly: same length, same characters.
    bool istLöschung() const { return Name == Delete; }
    bool istKopf() const { return ID < 0; }
    bool istGruppenwechsel() const { return Befehl == BefehlGruppe; }

    static constexpr QLatin1StringView BefehlAnmeldung{"Anmeldung"};
    static constexpr QLatin1StringView BefehlGruppe{"Gruppe"};
    static constexpr QLatin1StringView Delete{"Delete"};

    // Builders for the message kinds.
    static TNetzwerkRecord turnierKopf(const QString& turnierName, int parcours, int zieleP1, int zieleGes);
    static TNetzwerkRecord schütze(const QString& name, int id, int gruppe, int parcours, int zieleP1 = -1, int zieleGes = -1);
    static TNetzwerkRecord löschung(int id);
    static TNetzwerkRecord gruppenwechsel(const QString& name, int id, int gruppe, int parcours);
};

// Windows-1252 conversion of the text fields. kodiere1252 cuts to at most maxZeichen
// characters (one byte each); unmappable characters become '?'.
QByteArray kodiere1252(const QString& text, int maxZeichen = TNetzwerkRecord::MaxTextLänge);
QString dekodiere1252(QByteArrayView bytes);
