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

void UpdateRecords(Cursor& s, StationsLink& station, const Platzrückmeldung& r)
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

        try {
            Transaktion tx(s.datenbank());
            int platz = 1;
            int k = 1;
            while (!s.eof()) {
                melde(r.status, QStringLiteral("Berechne Ergebnisse (%1 / %2)").arg(k).arg(maximum));
                const double w = s.kommazahl(kWertung);
                s.bearbeiten();
                s.setze(kPlatz, platz);
                s.speichern();
                s.nächster();
                if (s.eof())
                    break;
                ++k;
                melde(r.balken, k, maximum);
                if (r.ereignisse)
                    r.ereignisse();
                // Equal ratings share the place of the first of them; NaN never equals.
                if (!(s.kommazahl(kWertung) == w))
                    platz = k;
            }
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
    try {
        Transaktion tx(s.datenbank());
        for (s.erster(); !s.eof(); s.nächster()) {
            if (s.istNull(kPlatz))
                continue;
            s.bearbeiten();
            s.setze(kPlatz, QVariant());
            s.speichern();
        }
        tx.bestätigen();
    } catch (const DatenbankFehler&) {
        nachRollback(s);
        throw;
    }
    s.erster();
}
