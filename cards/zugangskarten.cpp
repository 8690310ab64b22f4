// SPDX-License-Identifier: GPL-3.0-or-later
#include "cards/zugangskarten.h"

#include "cards/mmmaler.h"
#include "web/erfassung.h"
#include "web/netzadresse.h"
#include "web/zugang.h"

#include <QPageSize>
#include <QPainter>
#include <QPen>

namespace {
constexpr double Rand = 10.0;
constexpr double KarteBreite = 95.0;
// 2 × 95 mm = 190 mm across and 4 × 68.25 mm = 273 mm down fit inside the 10 mm margins of an A4
// sheet.
constexpr double KarteHöhe = 68.25;
constexpr double QrSeite = 44.0;
} // namespace

QPageLayout Zugangskarten::seitenLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void Zugangskarten::vorbereiten(Datenbank& db, const Erfassung::Kopf& k, int tag, const QString& basis)
{
    // sichere runs before the tokens are read, so a tournament without tokens still gets cards.
    Zugang::sichere(db, k.ziele.ZieleGes, k.ziele.Dauer);
    m_turnier = k.name;
    // The cards are rebuilt on every call.
    m_karten.clear();
    for (int gruppe : Erfassung::gruppenDesTages(db, k, tag)) {
        const QString token = Zugang::tokenVon(db, gruppe, tag);
        // A group without a token for this day gets no card.
        if (token.isEmpty())
            continue;
        Karte karte;
        karte.gruppe = gruppe;
        karte.tag = tag;
        karte.start = Erfassung::startText(k, gruppe);
        karte.link = Netzadresse::erfassungsLink(basis, token);
        // The QR modules are computed once here rather than on every redraw of a page.
        karte.qr = qrModule(karte.link);
        m_karten.append(karte);
    }
}

void Zugangskarten::zeichneSeite(QPainter& painter, int seite) const
{
    painter.save();
    MmMaler m(painter);
    for (int i = 0; i < ProSeite; ++i) {
        // Card i sits in column i % 2 and row i / 2. Example: i = 5 on page 0 gives x = 10 + 95 =
        // 105 and y = 10 + 2 × 68.25 = 146.5.
        const int nr = seite * ProSeite + i;
        // The last page may be partly filled.
        if (nr >= m_karten.size())
            break;
        const Karte& k = m_karten[nr];
        const double x = Rand + (i % 2) * KarteBreite;
        const double y = Rand + (i / 2) * KarteHöhe;
        // Cut lines.
        painter.save();
        // The pen width is given in mm and converted to device units.
        painter.setPen(QPen(Qt::gray, m.px(DünneLinie), Qt::DashLine));
        painter.drawRect(m.px(QRectF(x, y, KarteBreite, KarteHöhe)));
        painter.restore();

        zeichneQrCode(m, k.qr, x + 2, y + 4, QrSeite);
        // The code spans x + 2 to x + 46. The text starts at x + 48 and is 95 − 44 − 6 = 45 mm
        // wide, so it ends 2 mm inside the card.
        const double tx = x + QrSeite + 4;
        const double tb = KarteBreite - QrSeite - 6;
        m.text(QRectF(tx, y + 4, tb, 5), QStringLiteral("Punkte per Telefon"), MmMaler::schrift(9), Qt::AlignLeft | Qt::AlignTop);
        m.text(QRectF(tx, y + 10, tb, 10), QStringLiteral("Gruppe ") + QString::number(k.gruppe), MmMaler::schrift(20, true),
               Qt::AlignLeft | Qt::AlignTop);
        m.text(QRectF(tx, y + 22, tb, 10), QStringLiteral("Start: ") + k.start, MmMaler::schrift(11),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        m.text(QRectF(tx, y + 33, tb, 6), QStringLiteral("Tag ") + QString::number(k.tag), MmMaler::schrift(11, true),
               Qt::AlignLeft | Qt::AlignTop);
        m.text(QRectF(tx, y + 40, tb, 8), m_turnier, MmMaler::schrift(8), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        // The link is printed in full below the code, which ends at y + 48.
        m.text(QRectF(x + 3, y + 51, KarteBreite - 6, 6), k.link, MmMaler::schrift(7), Qt::AlignLeft | Qt::AlignTop);
        m.text(QRectF(x + 3, y + 57, KarteBreite - 6, 10),
               QStringLiteral("Code scannen, Werte je Ziel eintippen, „Absenden“. Die Papierkarte bleibt die Sicherung."),
               MmMaler::schrift(7), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
    }
    // This matches the save at the start, so the caller's painter state is restored.
    painter.restore();
}
