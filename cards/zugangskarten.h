// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cards/qrcode.h"

#include <QPageLayout>
#include <QString>
#include <QVector>

class Datenbank;
class QPainter;
namespace Erfassung {
struct Kopf;
}

// "Zugangskarten": one small card per group of a day with the QR code of the group's phone
// link, the group number and the start target. A4 portrait, 2 × 4 cards per page, with cut
// lines around each card.
class Zugangskarten
{
public:
    struct Karte
    {
        int gruppe = 0;
        int tag = 0;
        QString start; // "Scheibe 5" / "Gelb, Scheibe 5"
        QString link;
        QrModule qr;
    };
    static constexpr int ProSeite = 8;
    static QPageLayout seitenLayout();

    // The cards of the groups with archers on the day. Makes the tokens of every group and
    // day first when the tournament has none yet.
    void vorbereiten(Datenbank& db, const Erfassung::Kopf& k, int tag, const QString& basis);
    const QVector<Karte>& karten() const { return m_karten; }
    int seiten() const { return int((m_karten.size() + ProSeite - 1) / ProSeite); }
    void zeichneSeite(QPainter& painter, int seite) const;

private:
    QVector<Karte> m_karten;
    QString m_turnier;
};
