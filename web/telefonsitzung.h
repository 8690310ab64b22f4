// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

class Datenbank;

// One phone per group and day at a time. The page names its phone by an id kept in the
// phone's storage; the phone that holds a group is kept in the table "Telefonsitzung" with
// the time it began and the target it reached. Another phone opening the link sees who
// holds it and may take over; the phone that lost the group is refused when it sends.
namespace Telefonsitzung {

struct Halter
{
    bool frei = true;   // this phone holds the group now
    QDateTime seit;     // since when the other phone holds it
    int ziel = 0;       // the target it reached (0: none yet)
};

// Same form as a submission id: 8 to 64 characters A-Z, a-z, 0-9 and '-'.
bool istGerätForm(QStringView text);

// Claims the group for `gerät` (übernehmen: also from another phone) and notes the target
// it reached, committed before it returns; when another phone holds it and übernehmen is
// false nothing is written and that phone's start and target are returned. Throws
// DatenbankFehler when the file is busy.
Halter belege(Datenbank& db, int gruppe, int tag, const QString& gerät, int ziel, bool übernehmen,
              const QDateTime& jetzt = QDateTime::currentDateTime());

// Inside the caller's transaction: the phone holding the group when it is not `gerät`.
// A group nobody claimed, or a page without a phone id, is free.
Halter prüfe(Datenbank& db, int gruppe, int tag, const QString& gerät);

// "Diese Gruppe wird auf einem anderen Telefon erfasst (seit 10:14, Ziel 12)"
QString belegtText(const Halter& h);
} // namespace Telefonsitzung
