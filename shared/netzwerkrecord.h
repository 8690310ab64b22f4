#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The one message of the station link: 532 bytes on the wire (see encode/decode).
// Texts hold at most 255 single-byte characters (Windows-1252).
struct TNetzwerkRecord
{
    static constexpr int Größe = 532;

    QString Befehl;
    QString Name;
    int32_t ID = 0;
    int32_t Gruppe = 0;
    int32_t Parcours = 0;
    int32_t ZieleP1 = 0;
    int32_t ZieleGes = 0;

    bool operator==(const TNetzwerkRecord&) const = default;
};
