// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/netzwerkrecord.h"

#include <QList>
#include <QtEndian>

#include <array>
#include <cstring>

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes, which decode to the C1
// control of the same value (as Windows does) and encode back to their byte.
constexpr std::array<char16_t, 32> obererBereich = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                                    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                                    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Code points below 0x80 and from 0xA0 to 0xFF map to the byte of the same value; for example,
// U+00E9 becomes byte 0xE9.
char byteFür(char32_t zeichen)
{
    if (zeichen < 0x80 || (zeichen >= 0xA0 && zeichen <= 0xFF))
        return static_cast<char>(zeichen);
    // Other characters are looked up in the table: a match at index i gives byte 0x80 + i, and
    // zero entries are skipped so they never match.
    for (std::size_t i = 0; i < obererBereich.size(); ++i)
        if (obererBereich[i] != 0 && obererBereich[i] == zeichen)
            return static_cast<char>(0x80 + i);
    // The unassigned bytes come back as they were read.
    if (zeichen >= 0x80 && zeichen <= 0x9F && obererBereich[zeichen - 0x80] == 0)
        return static_cast<char>(zeichen);
    // Everything else, including any code point above 0xFF that is not in the table, is sent as
    // '?'.
    return '?';
}

void schreibeText(char* ziel, const QString& text)
{
    const QByteArray bytes = kodiere1252(text);
    // The length fits in one byte because kodiere1252 is called with its default cap of 255; the
    // bytes after the text stay as the caller left them, which is zero in kodieren.
    ziel[0] = static_cast<char>(static_cast<unsigned char>(bytes.size()));
    std::memcpy(ziel + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString leseText(const char* quelle)
{
    // The length byte is read unsigned, so 200 stays 200 and does not become -56; at most 255
    // bytes after it are read, which stays within the 256-byte field.
    const int länge = static_cast<unsigned char>(quelle[0]);
    return dekodiere1252(QByteArrayView(quelle + 1, länge));
}

void schreibeZahl(char* ziel, int32_t wert)
{
    qToLittleEndian<qint32>(wert, ziel);
}

int32_t leseZahl(const char* quelle)
{
    return qFromLittleEndian<qint32>(quelle);
}
} // namespace

QByteArray kodiere1252(const QString& text, int maxZeichen)
{
    QByteArray aus;
    aus.reserve(qMin<qsizetype>(text.size(), maxZeichen));
    // Characters are counted as code points, so a character outside the BMP costs one byte (a
    // '?'), and a 300-character text is cut to 255 bytes.
    for (const char32_t zeichen : text.toUcs4()) {
        if (aus.size() >= maxZeichen)
            break;
        aus.append(byteFür(zeichen));
    }
    return aus;
}

QString dekodiere1252(QByteArrayView bytes)
{
    QString aus;
    aus.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        // Bytes with a table entry decode to that entry; all other bytes, including the unassigned
        // ones, become the code point of the same value.
        if (u >= 0x80 && u <= 0x9F && obererBereich[u - 0x80] != 0)
            aus.append(QChar(obererBereich[u - 0x80]));
        else
            aus.append(QChar(u));
    }
    return aus;
}

QByteArray TNetzwerkRecord::kodieren() const
{
    // The buffer is zero-filled, so the unused tail of each text field goes out as zeros.
    QByteArray aus(Größe, '\0');
    char* p = aus.data();
    schreibeText(p, Befehl);
    schreibeText(p + TextFeld, Name);
    schreibeZahl(p + 512, ID);
    schreibeZahl(p + 516, Gruppe);
    schreibeZahl(p + 520, Parcours);
    schreibeZahl(p + 524, ZieleP1);
    schreibeZahl(p + 528, ZieleGes);
    return aus;
}

std::optional<TNetzwerkRecord> TNetzwerkRecord::dekodieren(QByteArrayView daten)
{
    if (daten.size() != Größe)
        return std::nullopt;
    const char* p = daten.data();
    TNetzwerkRecord r;
    r.Befehl = leseText(p);
    r.Name = leseText(p + TextFeld);
    r.ID = leseZahl(p + 512);
    r.Gruppe = leseZahl(p + 516);
    r.Parcours = leseZahl(p + 520);
    r.ZieleP1 = leseZahl(p + 524);
    r.ZieleGes = leseZahl(p + 528);
    return r;
}

TNetzwerkRecord TNetzwerkRecord::turnierKopf(const QString& turnierName, int parcours, int zieleP1, int zieleGes)
{
    // An ID of -1 is what makes istKopf true on the receiving side.
    return {BefehlAnmeldung, turnierName, -1, -1, parcours, zieleP1, zieleGes};
}

TNetzwerkRecord TNetzwerkRecord::schütze(const QString& name, int id, int gruppe, int parcours, int zieleP1, int zieleGes)
{
    return {BefehlAnmeldung, name, id, gruppe, parcours, zieleP1, zieleGes};
}

TNetzwerkRecord TNetzwerkRecord::löschung(int id)
{
    // The name field carries Delete, which istLöschung tests; Gruppe is -1 and the counts are 0.
    return {BefehlAnmeldung, Delete, id, -1, 0, 0, 0};
}

TNetzwerkRecord TNetzwerkRecord::gruppenwechsel(const QString& name, int id, int gruppe, int parcours)
{
    return {BefehlGruppe, name, id, gruppe, parcours, 0, 0};
}
