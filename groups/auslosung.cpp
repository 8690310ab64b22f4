// SPDX-License-Identifier: GPL-3.0-or-later
#include "groups/auslosung.h"

#include <QHash>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>

namespace {
struct Kurs
{
    int erste = 1; // first group of the course
    int ziele = 0; // its number of targets
    int bis() const { return erste + ziele - 1; }
    bool enthält(int g) const { return g >= erste && g <= bis(); }
};

// Counts per group, kept up to date while archers move; the cost of the whole draw is the
// sum over the groups.
class Belegung
{
public:
    Belegung(int gruppen, int vereine, int bögen, bool vereineZählen, int bogenGewicht)
        : m_vereine(vereine), m_bögen(bögen), m_vereinZ(std::size_t(gruppen + 1) * std::size_t(std::max(1, vereine)), 0),
          m_bogenZ(std::size_t(gruppen + 1) * std::size_t(std::max(1, bögen)), 0), m_verschiedene(std::size_t(gruppen + 1), 0),
          m_vereineZählen(vereineZählen), m_bogenGewicht(bogenGewicht)
    {}

    int& verein(int g, int v) { return m_vereinZ[std::size_t(g) * std::size_t(m_vereine) + std::size_t(v)]; }
    int& bogen(int g, int b) { return m_bogenZ[std::size_t(g) * std::size_t(m_bögen) + std::size_t(b)]; }
    int verschiedeneBögen(int g) const { return m_verschiedene[std::size_t(g)]; }

    void hinzu(int g, int v, int b)
    {
        if (v >= 0)
            ++verein(g, v);
        if (bogen(g, b)++ == 0)
            ++m_verschiedene[std::size_t(g)];
    }
    void weg(int g, int v, int b)
    {
        if (v >= 0)
            --verein(g, v);
        if (--bogen(g, b) == 0)
            --m_verschiedene[std::size_t(g)];
    }

    // Cost change of group g when x (club vx, bow bx) leaves it and y (vy, by) joins it.
    int tausch(int g, int vx, int bx, int vy, int by)
    {
        int d = 0;
        if (m_vereineZählen && vx != vy) {
            if (vx >= 0)
                d -= verein(g, vx) - 1;
            if (vy >= 0)
                d += verein(g, vy);
        }
        if (m_bogenGewicht > 0 && bx != by) {
            const int vorher = verschiedeneBögen(g);
            const int nachher = vorher - (bogen(g, bx) == 1 ? 1 : 0) + (bogen(g, by) == 0 ? 1 : 0);
            d += m_bogenGewicht * (std::max(nachher - 1, 0) - std::max(vorher - 1, 0));
        }
        return d;
    }

    // Cost of adding one archer of club v to group g (the bow is decided by the blocks).
    int vereinsKosten(int g, int v) { return m_vereineZählen && v >= 0 ? verein(g, v) : 0; }

private:
    int m_vereine, m_bögen;
    std::vector<int> m_vereinZ, m_bogenZ, m_verschiedene;
    bool m_vereineZählen;
    int m_bogenGewicht;
};

// A small stable id per distinct text; club names compare without case and blanks, an empty
// club is no club (-1) and never counts as a pair.
class Namensnummern
{
public:
    int nummer(const QString& text, bool leerIstKeiner)
    {
        const QString k = text.trimmed().toCaseFolded();
        if (leerIstKeiner && k.isEmpty())
            return -1;
        const auto it = m_nummern.constFind(k);
        if (it != m_nummern.constEnd())
            return *it;
        const int n = int(m_nummern.size());
        m_nummern.insert(k, n);
        return n;
    }
    int anzahl() const { return int(m_nummern.size()); }

private:
    QHash<QString, int> m_nummern;
};

int zufall(std::mt19937& z, int grenze) // 0..grenze-1, the same on every platform
{
    return grenze <= 1 ? 0 : int(z() % std::uint32_t(grenze));
}

template <typename T> void mische(QVector<T>& v, std::mt19937& z)
{
    for (qsizetype i = v.size() - 1; i > 0; --i)
        std::swap(v[i], v[zufall(z, int(i + 1))]);
}

// Group capacities of one course: the groups that already hold archers, then groups spread
// evenly over the course, filled one place at a time to the emptiest. Returns false when the
// archers do not fit.
bool plätze(const Kurs& k, int last, int jeGruppe, int höchstens, const QVector<int>& fest, QVector<int>& kapazität)
{
    QVector<bool> benutzt(fest.size(), false);
    int genutzt = 0;
    for (int g = k.erste; g <= k.bis(); ++g)
        if (fest[g] > 0) {
            benutzt[g] = true;
            ++genutzt;
            kapazität[g] = fest[g];
        }
    // The even spread uses every target, yet makes no group smaller than three archers
    // when there are fewer archers than that allows.
    const int gewünscht = jeGruppe > 0 ? std::min(k.ziele, (last + jeGruppe - 1) / jeGruppe) : std::min(k.ziele, std::max(1, last / 3));
    for (int i = 0; i < gewünscht && genutzt < gewünscht; ++i) {
        const int g = k.erste + int(qint64(i) * k.ziele / gewünscht);
        if (!benutzt[g]) {
            benutzt[g] = true;
            ++genutzt;
        }
    }
    int rest = last - std::accumulate(fest.begin() + k.erste, fest.begin() + k.bis() + 1, 0);
    while (rest > 0) {
        int best = -1;
        for (int g = k.erste; g <= k.bis(); ++g)
            if (benutzt[g] && kapazität[g] < höchstens &&
                (best < 0 || kapazität[g] < kapazität[best] || (kapazität[g] == kapazität[best] && fest[g] > fest[best])))
                best = g; // of two equal groups the one with more fixed archers: fewer places to draw
        if (best < 0) {   // every group in use is full: take the next free target
            for (int g = k.erste; g <= k.bis() && best < 0; ++g)
                if (!benutzt[g]) {
                    benutzt[g] = true;
                    best = g;
                }
            if (best < 0)
                return false;
        }
        ++kapazität[best];
        --rest;
    }
    return true;
}

// One draw: the participants' numbers, the courses and the counts per group, and the steps
// from reading the field to the finished groups.
class Auslosung
{
public:
    Auslosung(const QVector<Losteilnehmer>& teilnehmer, const Losregeln& regeln)
        : t(teilnehmer), r(regeln), n(int(teilnehmer.size())), G(regeln.zieleGes)
    {}

    Losergebnis ergebnis()
    {
        e.gruppe.resize(n);
        if (G <= 0)
            return fehler(QStringLiteral("Das Turnier hat keine Scheiben."));
        if (r.zweiParcours && r.zieleP1 > 0 && r.zieleP1 < G)
            kurse = {Kurs{1, r.zieleP1}, Kurs{r.zieleP1 + 1, G - r.zieleP1}};
        else
            kurse = {Kurs{1, G}};
        lies();
        if (gelost.isEmpty())
            return fehler(QStringLiteral("Es gibt keine Schützen zum Auslosen."));
        gesamt = std::accumulate(last.begin(), last.end(), 0) + int(frei.size());
        if (gesamt > G * r.höchstens)
            return fehler(QStringLiteral("%1 Schützen passen nicht auf %2 Scheiben mit höchstens %3 Schützen je Gruppe.")
                              .arg(gesamt)
                              .arg(G)
                              .arg(r.höchstens));
        ränge();
        if (!verteileAufParcours())
            return fehler(QStringLiteral("Die Schützen passen nicht auf die Scheiben."));
        const int jeGruppe = r.jeGruppe > 0 ? std::min(r.jeGruppe, std::max(1, r.höchstens)) : 0;
        kapazität.fill(0, G + 1);
        for (int k = 0; k < kurse.size(); ++k)
            if (last[k] > kurse[k].ziele * r.höchstens || !plätze(kurse[k], last[k], jeGruppe, r.höchstens, fest, kapazität))
                return fehler(QStringLiteral("Die Schützen passen nicht auf die Scheiben des Parcours %1.").arg(k + 1));

        bogenGewicht = r.bogenZusammen ? (r.vereineVerteilen ? 1000 : 1) : 0;
        b = std::make_unique<Belegung>(G, vereine.anzahl(), bögen.anzahl(), r.vereineVerteilen, bogenGewicht);
        for (int i = 0; i < n; ++i)
            if (!t[i].auslosen && kursVon(t[i].gruppe) >= 0)
                b->hinzu(t[i].gruppe, verein[i], bogen[i]);
        neu.fill(0, n);
        for (int k = 0; k < kurse.size(); ++k) {
            QVector<int> hier;
            for (int i : std::as_const(gelost))
                if (kurs[i] == k)
                    hier << i;
            std::sort(hier.begin(), hier.end(), [this](int x, int y) { return vor(x, y); });
            fülle(kurse[k], hier);
            tausche(hier);
        }
        for (int i : std::as_const(gelost))
            e.gruppe[i] = neu[i];
        bewerte();
        e.ok = true;
        return e;
    }

private:
    Losergebnis fehler(const QString& text)
    {
        e.ok = false;
        e.fehler = text;
        return e;
    }

    int kursVon(int g) const
    {
        for (int k = 0; k < kurse.size(); ++k)
            if (kurse[k].enthält(g))
                return k;
        return -1;
    }

    // Numbers for clubs and bows; who is drawn, who keeps his place, who has a course already.
    void lies()
    {
        verein.resize(n);
        bogen.resize(n);
        kurs.fill(-1, n);
        fest.fill(0, G + 1);
        last.fill(0, kurse.size());
        for (int i = 0; i < n; ++i) {
            verein[i] = vereine.nummer(t[i].verein, true);
            bogen[i] = bögen.nummer(t[i].bogen, false);
            const int k = kursVon(t[i].gruppe);
            e.gruppe[i] = t[i].gruppe;
            if (!t[i].auslosen) {
                if (k >= 0) {
                    ++fest[t[i].gruppe];
                    ++last[k];
                }
                continue;
            }
            gelost << i;
            kurs[i] = k; // an archer with a group stays on its course
            if (k >= 0)
                ++last[k];
            else
                frei << i;
        }
    }

    // Random ranks for clubs, groups and archers, so that ties go a different way with every
    // seed, and the sizes the order needs.
    void ränge()
    {
        std::mt19937 zufallszahl(r.seed);
        const auto rang = [&](int anzahl) {
            QVector<int> v(anzahl);
            std::iota(v.begin(), v.end(), 0);
            mische(v, zufallszahl);
            return v;
        };
        vereinsRang = rang(vereine.anzahl());
        gruppenRang = rang(G + 1);
        losRang = rang(n);
        vereinsGröße.fill(0, vereine.anzahl());
        bogenGröße.fill(0, bögen.anzahl());
        for (int i : std::as_const(gelost)) {
            if (verein[i] >= 0)
                ++vereinsGröße[verein[i]];
            ++bogenGröße[bogen[i]];
        }
    }

    // Bow classes as blocks (largest first), inside them the largest clubs first, each club's
    // archers one after another: so a club is dealt over different groups.
    bool vor(int a, int c) const
    {
        if (r.bogenZusammen && bogen[a] != bogen[c]) {
            if (bogenGröße[bogen[a]] != bogenGröße[bogen[c]])
                return bogenGröße[bogen[a]] > bogenGröße[bogen[c]];
            return bogen[a] < bogen[c];
        }
        const int ga = verein[a] >= 0 ? vereinsGröße[verein[a]] : 0;
        const int gc = verein[c] >= 0 ? vereinsGröße[verein[c]] : 0;
        if (ga != gc)
            return ga > gc;
        const int ra = verein[a] >= 0 ? vereinsRang[verein[a]] : -1;
        const int rc = verein[c] >= 0 ? vereinsRang[verein[c]] : -1;
        if (ra != rc)
            return ra < rc;
        return losRang[a] < losRang[c];
    }

    // Archers without a course fill each course up to its share of the targets. With the bow
    // rule each bow class (largest first) takes the course with the most room, so it stays on
    // one course where it fits; inside that quota an archer goes where his club has the
    // fewest archers for the course's size.
    bool verteileAufParcours()
    {
        std::sort(frei.begin(), frei.end(), [this](int x, int y) { return vor(x, y); });
        anteil.fill(0, kurse.size());
        int vergeben = 0;
        for (int k = 0; k < kurse.size(); ++k) {
            anteil[k] = std::max(last[k], int(qint64(gesamt) * kurse[k].ziele / G));
            vergeben += anteil[k];
        }
        for (int k = 0; vergeben < gesamt; k = (k + 1) % int(kurse.size()))
            if (anteil[k] < kurse[k].ziele * r.höchstens) {
                ++anteil[k];
                ++vergeben;
            }

        const auto klasse = [&](int i) { return r.bogenZusammen ? bogen[i] : 0; };
        QHash<int, int> klassenGröße;
        for (int i : std::as_const(frei))
            ++klassenGröße[klasse(i)];
        QVector<int> klassen = klassenGröße.keys().toVector();
        std::sort(klassen.begin(), klassen.end(),
                  [&](int a, int c) { return klassenGröße[a] != klassenGröße[c] ? klassenGröße[a] > klassenGröße[c] : a < c; });
        QVector<int> raum(kurse.size());
        for (int k = 0; k < kurse.size(); ++k)
            raum[k] = anteil[k] - last[k];
        QHash<int, QVector<int>> quote; // class -> places per course
        for (int c : std::as_const(klassen)) {
            QVector<int> q(kurse.size(), 0);
            for (int rest = klassenGröße[c]; rest > 0;) {
                const int k = int(std::max_element(raum.begin(), raum.end()) - raum.begin());
                const int m = std::min(rest, raum[k]);
                if (m <= 0)
                    break;
                q[k] += m;
                raum[k] -= m;
                rest -= m;
            }
            quote.insert(c, q);
        }

        QVector<QHash<int, int>> vereinAuf(kurse.size());
        for (int i : std::as_const(gelost))
            if (kurs[i] >= 0)
                ++vereinAuf[kurs[i]][verein[i]];
        for (int i : std::as_const(frei)) {
            QVector<int>& q = quote[klasse(i)];
            int best = -1;
            for (int k = 0; k < kurse.size(); ++k) {
                if (q[k] <= 0)
                    continue;
                if (best < 0) {
                    best = k;
                    continue;
                }
                const double vk = double(vereinAuf[k].value(verein[i])) / anteil[k];
                const double vb = double(vereinAuf[best].value(verein[i])) / anteil[best];
                if (vk < vb || (vk == vb && q[k] > q[best]))
                    best = k;
            }
            if (best < 0)
                return false;
            --q[best];
            kurs[i] = best;
            ++last[best];
            ++vereinAuf[best][verein[i]];
        }
        return true;
    }

    // Greedy fill of one course. The free places, in group order, are handed out block by
    // block (one bow class each), so a bow class shares as few groups as possible; inside a
    // block each archer takes the group with the fewest of his club.
    void fülle(const Kurs& parcours, const QVector<int>& hier)
    {
        QVector<int> platzGruppe;
        for (int g = parcours.erste; g <= parcours.bis(); ++g)
            for (int p = fest[g]; p < kapazität[g]; ++p)
                platzGruppe << g;
        QVector<int> offen(G + 1, 0);
        for (int anfang = 0, ende = 0; anfang < hier.size(); anfang = ende) {
            ende = anfang + 1;
            while (ende < hier.size() && (!r.bogenZusammen || bogen[hier[ende]] == bogen[hier[anfang]]))
                ++ende;
            QVector<int> blockGruppen;
            for (int p = anfang; p < ende; ++p)
                if (offen[platzGruppe[p]]++ == 0)
                    blockGruppen << platzGruppe[p];
            for (int p = anfang; p < ende; ++p) {
                const int i = hier[p];
                int best = -1;
                for (int g : std::as_const(blockGruppen)) {
                    if (offen[g] == 0)
                        continue;
                    if (best < 0) {
                        best = g;
                        continue;
                    }
                    const int kg = b->vereinsKosten(g, verein[i]), kb = b->vereinsKosten(best, verein[i]);
                    if (kg < kb ||
                        (kg == kb && (offen[g] > offen[best] || (offen[g] == offen[best] && gruppenRang[g] < gruppenRang[best]))))
                        best = g;
                }
                --offen[best];
                neu[i] = best;
                b->hinzu(best, verein[i], bogen[i]);
            }
        }
    }

    // Swaps pairs of archers of one course while that lowers the cost; only archers that
    // share their group with a club mate or another bow class can gain.
    void tausche(const QVector<int>& hier)
    {
        bool besser = true;
        for (int runde = 0; besser && runde < 50; ++runde) {
            besser = false;
            for (int x : hier) {
                const int gx = neu[x];
                const bool kannGewinnen = (r.vereineVerteilen && verein[x] >= 0 && b->verein(gx, verein[x]) > 1) ||
                                          (bogenGewicht > 0 && b->verschiedeneBögen(gx) > 1);
                if (!kannGewinnen)
                    continue;
                for (int y : hier) {
                    const int gy = neu[y];
                    if (gy == gx)
                        continue;
                    const int d =
                        b->tausch(gx, verein[x], bogen[x], verein[y], bogen[y]) + b->tausch(gy, verein[y], bogen[y], verein[x], bogen[x]);
                    if (d >= 0)
                        continue;
                    b->weg(gx, verein[x], bogen[x]);
                    b->weg(gy, verein[y], bogen[y]);
                    b->hinzu(gy, verein[x], bogen[x]);
                    b->hinzu(gx, verein[y], bogen[y]);
                    std::swap(neu[x], neu[y]);
                    besser = true;
                    break;
                }
            }
        }
    }

    // The figures of the quality line, over every group including the archers who kept theirs.
    void bewerte()
    {
        for (int g = 1; g <= G; ++g) {
            int paare = 0;
            for (int v = 0; v < vereine.anzahl(); ++v) {
                const int c = b->verein(g, v);
                paare += c * (c - 1) / 2;
            }
            e.vereinsPaare += paare;
            if (paare > 0)
                ++e.vereinsGruppen;
            if (b->verschiedeneBögen(g) > 1)
                ++e.gemischteGruppen;
        }
    }

    const QVector<Losteilnehmer>& t;
    const Losregeln& r;
    const int n;
    const int G;
    Losergebnis e;
    QVector<Kurs> kurse;
    Namensnummern vereine, bögen;
    QVector<int> verein, bogen, kurs; // per participant
    QVector<int> fest, kapazität;     // per group
    QVector<int> last, anteil;        // per course
    QVector<int> gelost, frei;        // participants drawn; of them, those without a course
    int gesamt = 0;
    QVector<int> vereinsRang, gruppenRang, losRang, vereinsGröße, bogenGröße;
    int bogenGewicht = 0;
    std::unique_ptr<Belegung> b;
    QVector<int> neu; // per participant: the group drawn
};
} // namespace

Losergebnis lose(const QVector<Losteilnehmer>& teilnehmer, const Losregeln& regeln)
{
    return Auslosung(teilnehmer, regeln).ergebnis();
}

QString qualitätsText(const Losergebnis& e, const Losregeln& r)
{
    const auto gruppen = [](int n, bool satzanfang) {
        if (n == 0)
            return satzanfang ? QStringLiteral("Keine Gruppe") : QStringLiteral("keine Gruppe");
        return n == 1 ? QStringLiteral("1 Gruppe") : QString::number(n) + QStringLiteral(" Gruppen");
    };
    QString text = gruppen(e.vereinsGruppen, true) + QStringLiteral(" mit zwei Schützen desselben Vereins");
    if (r.bogenZusammen)
        text += QStringLiteral(", ") + gruppen(e.gemischteGruppen, false) + QStringLiteral(" mit mehreren Bogenklassen");
    return text;
}
