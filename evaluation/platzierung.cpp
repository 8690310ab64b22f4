// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/platzierung.h"

#include "core/cursor.h"
#include "core/stationslink.h"

namespace {
const QString kPlatz = QStringLiteral("Platz");
const QString kWertung = QStringLiteral("Wertung");

void melde(const std::function<void(const QString&)>& f, const QString& text)
{
    if (f)
        f(text);
}

void melde(const std::function<void(int, int)>& f, int position, int maximum)
{
    if (f)
        f(position, maximum);
}
} // namespace

void UpdateRecords(Cursor& s, StationsLink& station, const Platzrückmeldung& r, Plätze art)
{
    if (!s.istOffen())
        s.öffnen();
    StationsTimerPause pause(station);
    const int maximum = s.anzahl();
    {
        ReaktionenAussetzen still(s);
        s.erster();
        melde(r.status, QStringLiteral("Berechne Ergebnisse..."));
        melde(r.balken, 1, maximum);

        // The places come from the rows in memory; only those whose stored place differs
        // are written, all with one statement in one transaction.
        const int wertung = s.feldNummer(kWertung);
        const int platzFeld = s.feldNummer(kPlatz);
        QVector<int> zeilen;
        QVariantList plätze;
        try {
            Transaktion tx(s.datenbank());
            int platz = 1;
            double w = 0;
            // The text of every step, "Berechne Ergebnisse (k / maximum)": only k changes.
            const QString vorne = QStringLiteral("Berechne Ergebnisse (");
            const QString hinten = QStringLiteral(" / ") + QString::number(maximum) + QLatin1Char(')');
            for (int k = 1; k <= maximum; ++k) {
                if (r.status)
                    r.status(vorne + QString::number(k) + hinten);
                const double x = s.wertIn(k - 1, wertung).toDouble();
                if (k > 1) {
                    melde(r.balken, k, maximum);
                    // Equal ratings share the place of the first of them; NaN never equals.
                    if (!(x == w))
                        platz = k;
                }
                w = x;
                if (art == Plätze::nurZählen)
                    continue;
                const QVariant alt = s.wertIn(k - 1, platzFeld);
                if (alt.isNull() || alt.toLongLong() != platz) {
                    zeilen << k - 1;
                    plätze << platz;
                }
            }
            s.speichereFeld(kPlatz, zeilen, plätze);
            tx.bestätigen();
        } catch (const DatenbankFehler&) {
            // Nothing was numbered; the rows read so far must not show places.
            nachRollback(s);
            melde(r.status, QString());
            melde(r.balken, 0, maximum);
            throw;
        }
        s.erster();
    }
    melde(r.status, QString());
    melde(r.balken, 0, maximum);
}

void leerePlätze(Cursor& s)
{
    if (!s.istOffen())
        s.öffnen();
    ReaktionenAussetzen still(s);
    const int platzFeld = s.feldNummer(kPlatz);
    QVector<int> zeilen;
    for (int i = 0; i < s.anzahl(); ++i)
        if (!s.wertIn(i, platzFeld).isNull())
            zeilen << i;
    try {
        Transaktion tx(s.datenbank());
        s.speichereFeld(kPlatz, zeilen, QVariantList(zeilen.size()));
        tx.bestätigen();
    } catch (const DatenbankFehler&) {
        nachRollback(s);
        throw;
    }
    s.erster();
}
