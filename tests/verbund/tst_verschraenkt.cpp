// SPDX-License-Identifier: GPL-3.0-or-later
// A tournament as it is run: the desk registers, imports, types results, uses the
// calculator, corrects and numbers places, while the groups' phones store scores (an
// archer's, a whole group's after the review, the same send again after a lost answer) and
// the results pages are read, all in a seeded random order. The phones' stores run on their
// own thread as the server runs them, so their transactions overlap the desk's work. After
// every step the file holds exactly what the model says for every archer no phone store is
// under way for, every page shows the file, and no change is announced while a write
// transaction is open. At the end every score a phone was told "Gespeichert" for is in the
// file, stored once, and nothing else of the phones is.
#include "core/cursor.h"
#include "core/offenesturnier.h"
#include "core/stationslink.h"
#include "evaluation/platzierung.h"
#include "registration/anmelderegeln.h"
#include "registration/csvimport.h"
#include "results/ergebnisregeln.h"
#include "results/punkterechner.h"
#include "results/telefonprotokoll.h"
#include "results/wertung.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"
#include "tests/support/transaktionswaechter.h"
#include "web/erfassung.h"
#include "web/ergebnisquelle.h"
#include "web/telefoneingabe.h"
#include "web/telefongruppe.h"
#include "web/telefonschreiber.h"
#include "web/zugang.h"

#include <QDeadlineTimer>
#include <QSqlQuery>

#include <map>
#include <optional>
#include <random>
#include <set>

namespace {
constexpr int Ziele = 28;
constexpr int Anfangsschützen = 60;

struct Werte
{
    qint64 punkte = 0;
    qint64 kill = 0;
    qint64 körper = 0;
    QString name;
    bool operator==(const Werte&) const = default;
};

QString zeige(qint64 id, const Werte& w)
{
    return QStringLiteral("%1 %2: %3/%4/%5").arg(id).arg(w.name).arg(w.punkte).arg(w.kill).arg(w.körper);
}

// A group's send as its phone made it, with the first answer "Gespeichert".
struct Gesendet
{
    Zugang::Eintrag zugang;
    Telefongruppe::Eingabe eingabe;
    Telefongruppe::Antwort antwort;
};

// One tournament day at the desk with its phones and pages.
class Turniertag
{
public:
    explicit Turniertag(quint32 saat) : m_zufall(saat)
    {
        Testdaten::Turnier kopf;
        kopf.zieleP1 = Ziele;
        const QString pfad = Testdaten::turnier(Testumgebung::neuerOrdner(QStringLiteral("tag%1").arg(saat)) + QStringLiteral("/t.tm4"),
                                                kopf, Anfangsschützen);
        if (!m_turnier.öffnen(pfad, {QStringLiteral("Turnier"), QStringLiteral("Schütze")}))
            qFatal("Turnier nicht geöffnet");
        Datenbank& db = *m_turnier.datenbank();
        Zugang::sichere(db, Ziele, 1);
        m_kopf = Erfassung::leseKopf(db, false, false);
        m_prüfer = m_turnier.neueVerbindung(Datenbank::Modus::NurLesen);
        if (!m_prüfer)
            qFatal("Verbindung fehlt");
        // The pages as the server wires them: told the desk's connection, they read through
        // one of their own.
        m_quelle = std::make_unique<Ergebnisquelle>([this] { return m_turnier.datenbank(); }, [] { return 1; });

        // The results window's view: archers without points, by name; it follows every
        // announced change unless a row is being edited.
        m_ansicht = neuerCursor(QStringLiteral("ByName"));
        const Ergebnis::Filter ohne = Ergebnis::filterOhnePunkte(false);
        m_ansicht->setzeFilter(ohne.ausdruck, ohne.werte);
        m_ansicht->setzeGefiltert(true);
        m_ansicht->öffnen();
        m_arbeit = neuerCursor(QStringLiteral("ByName"));
        m_arbeit->öffnen();
        m_korrektur = neuerCursor(QStringLiteral("ByWertung"));
        m_korrektur->öffnen();
        m_kopfCursor = std::make_unique<Cursor>(db, QStringLiteral("Turnier"));
        m_kopfCursor->öffnen();
        QObject::connect(&m_turnier, &OffenesTurnier::geaendert, [this](const Aenderung&) {
            ++m_ankündigungen;
            if (Datenbank::offeneSchreibtransaktionen() > 0)
                m_telefonfehler = QStringLiteral("Änderung angekündigt, während eine Schreibtransaktion offen ist");
            for (Cursor* c : {m_ansicht.get(), m_arbeit.get(), m_korrektur.get()})
                if (c->zustand() == Cursor::Zustand::Lesen)
                    c->aktualisieren();
        });
        liesModell();
    }

    // One step chosen at random; returns its name for the failure message.
    QString schritt()
    {
        const int wahl = zahl(0, 99);
        if (m_rechnerFür && wahl < 12)
            return rechnerFertig();
        if (m_korrekturFür && wahl < 24)
            return korrekturFertig();
        if (wahl < 22)
            return telefon();
        if (wahl < 30)
            return gruppe();
        if (wahl < 45)
            return seiteNachDenTelefonen();
        if (wahl < 52)
            return rechnerAuf();
        if (wahl < 60)
            return korrekturAuf();
        if (wahl < 68)
            return ergebnis();
        if (wahl < 74)
            return anmeldung();
        if (wahl < 77)
            return import();
        if (wahl < 80)
            return nummerieren();
        if (wahl < 85)
            return verworfen();
        if (wahl < 92)
            return gruppe();
        return telefon();
    }

    // Until every phone store sent so far is answered.
    void warteAufTelefone()
    {
        const QDeadlineTimer frist(60000);
        while (m_offen > 0 && !frist.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        if (m_offen > 0)
            m_telefonfehler = QStringLiteral("%1 Telefoneingaben ohne Antwort").arg(m_offen);
    }

    // The file holds exactly the model; empty when so.
    QString abweichung()
    {
        std::map<qint64, Werte> datei = lies(*m_prüfer);
        if (datei.size() != m_modell.size())
            return QStringLiteral("%1 Schützen in der Datei, %2 erwartet").arg(datei.size()).arg(m_modell.size());
        for (const auto& [id, w] : m_modell) {
            const auto it = datei.find(id);
            if (it == datei.end())
                return QStringLiteral("Schütze %1 fehlt").arg(id);
            if (!(it->second == w) && !m_unterwegs.count(id)) // a phone's store may have committed, unanswered yet
                return QStringLiteral("Datei %1, erwartet %2").arg(zeige(id, it->second), zeige(id, w));
        }
        return {};
    }

    // Every score a phone was told was stored is in the file.
    QString fehlendeTelefonwerte()
    {
        const std::map<qint64, Werte> datei = lies(*m_prüfer);
        for (const auto& [id, punkte] : m_beantwortet) {
            const auto it = datei.find(id);
            if (it == datei.end() || it->second.punkte != punkte)
                return QStringLiteral("Gespeichert beantwortet, nicht in der Datei: Schütze %1 mit %2").arg(id).arg(punkte);
        }
        return {};
    }

    // Every archer a phone stored has exactly one log row, and every group send answered
    // "Gespeichert" for the first time exactly one counter-signature: nothing was stored
    // twice, and nothing was stored whose answer said otherwise.
    QString doppelte()
    {
        QSqlQuery q(m_prüfer->sql());
        int protokoll = 0;
        if (q.exec(QStringLiteral("SELECT \"SchützeID\", COUNT(*) FROM \"Telefoneingabe\" GROUP BY \"SchützeID\"")))
            while (q.next()) {
                if (q.value(1).toInt() != 1)
                    return QStringLiteral("Schütze %1 %2-mal vom Telefon gespeichert").arg(q.value(0).toLongLong()).arg(q.value(1).toInt());
                if (!m_beantwortet.count(q.value(0).toLongLong()))
                    return QStringLiteral("Schütze %1 gespeichert, nicht so beantwortet").arg(q.value(0).toLongLong());
                ++protokoll;
            }
        if (protokoll != int(m_beantwortet.size()))
            return QStringLiteral("%1 Protokollzeilen, %2 Schützen beantwortet").arg(protokoll).arg(m_beantwortet.size());
        const int zeichnungen = int(Telefonprotokoll::gegenzeichnungen(*m_prüfer).size());
        if (zeichnungen != int(m_gruppen.size()))
            return QStringLiteral("%1 Gegenzeichnungen, %2 Gruppen beantwortet").arg(zeichnungen).arg(m_gruppen.size());
        return {};
    }

    OffenesTurnier& turnier() { return m_turnier; }
    int beantwortet() const { return int(m_beantwortet.size()); }
    int ankündigungen() const { return m_ankündigungen; }
    int gruppen() const { return int(m_gruppen.size()); }
    int wiederholt() const { return m_wiederholt; }
    int besetzt() const { return m_besetzt; }
    QString seitenfehler() const { return m_seitenfehler; }
    QString telefonfehler() const { return m_telefonfehler; }

private:
    int zahl(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(m_zufall); }

    std::unique_ptr<Cursor> neuerCursor(const QString& index)
    {
        auto c = std::make_unique<Cursor>(*m_turnier.datenbank(), QStringLiteral("Schütze"));
        c->setzeIndex(index);
        c->reaktionen.vorSpeichern = [](Cursor& s) { ergebnisVorSpeichern(s, 1); };
        return c;
    }

    static std::map<qint64, Werte> lies(Datenbank& db)
    {
        std::map<qint64, Werte> werte;
        QSqlQuery q(db.sql());
        if (!q.exec(QStringLiteral("SELECT ID, COALESCE(Punkte1, 0), COALESCE(Kill, 0), COALESCE(\"Körper\", 0), Name FROM \"Schütze\"")))
            qFatal("Lesen");
        while (q.next())
            werte[q.value(0).toLongLong()] = {q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong(),
                                              q.value(4).toString()};
        return werte;
    }

    void liesModell() { m_modell = lies(*m_prüfer); }

    // Archers the desk may give points: none from a phone, nor one a phone's store is under
    // way for, so a phone's answer stays true.
    std::optional<qint64> tischSchütze(bool mitPunkten)
    {
        std::vector<qint64> kandidaten;
        for (const auto& [id, w] : m_modell)
            if (!m_beantwortet.count(id) && !m_unterwegs.count(id) && (w.punkte > 0) == mitPunkten && id != m_korrekturFür.value_or(-1))
                kandidaten.push_back(id);
        if (kandidaten.empty())
            return std::nullopt;
        return kandidaten[std::size_t(zahl(0, int(kandidaten.size()) - 1))];
    }

    Werte rechne(qint64 id)
    {
        Punkterechner r;
        r.neu();
        const QVector<int> werte = Punkterechner::punktwerte(false);
        for (int i = zahl(1, 6); i > 0; --i)
            r.punkt(werte[zahl(0, int(werte.size()) - 1)]);
        r.übernehmen();
        const Rechnerwerte w = r.schließen();
        return {w.RechnerPunkte, w.RechnerKill, w.RechnerKoerper, m_modell[id].name};
    }

    void schreibe(Cursor& c, const Werte& w)
    {
        c.bearbeiten();
        c.setze(QStringLiteral("Punkte1"), w.punkte);
        c.setze(QStringLiteral("Kill"), w.kill);
        c.setze(QStringLiteral("Körper"), w.körper);
    }

    // A phone's answer "Gespeichert" for an archer: the desk had no points for him, and the
    // file holds the values before the answer arrives.
    void nimmAn(qint64 id, const Werte& w)
    {
        if (m_modell[id].punkte != 0)
            m_telefonfehler = QStringLiteral("Telefon überschreibt Schütze %1").arg(id);
        const Werte mitName{w.punkte, w.kill, w.körper, m_modell[id].name};
        if (!(lies(*m_prüfer)[id] == mitName))
            m_telefonfehler = QStringLiteral("Gespeichert beantwortet vor dem Commit: %1").arg(zeige(id, mitName));
        m_modell[id] = mitName;
        m_beantwortet[id] = w.punkte;
    }

    void prüfeBereitsErfasst(qint64 id, qint64 punkte)
    {
        if (punkte != m_modell[id].punkte || punkte == 0)
            m_telefonfehler = QStringLiteral("Bereits erfasst für %1 nennt %2").arg(id).arg(punkte);
    }

    // Announced as the server announces a phone's store: after its answer, on this thread.
    void melde(const QVector<qint64>& ids)
    {
        m_turnier.meldeAenderung(Aenderung::fürSchützen(Herkunft::Telefon, {ids.begin(), ids.end()}, {QStringLiteral("Punkte1")}));
    }

    Zugang::Eintrag zugangFür(int gruppe)
    {
        const std::optional<Zugang::Eintrag> zugang = Zugang::finde(*m_prüfer, Zugang::tokenVon(*m_prüfer, gruppe, 1));
        if (!zugang)
            qFatal("kein Zugang");
        return *zugang;
    }

    QVector<int> zufallswerte(int gruppe)
    {
        const QVector<int> pad = Erfassung::padWerte(m_kopf);
        QVector<int> werte;
        for (int i = 0; i < Erfassung::zieleDerGruppe(m_kopf, gruppe).size(); ++i)
            werte << pad[zahl(0, int(pad.size()) - 1)];
        return werte;
    }

    QString telefon()
    {
        // Archers of the first registration have their group; anyone else is refused.
        const qint64 id = zahl(1, Anfangsschützen + 5);
        if (m_unterwegs.count(id))
            return QStringLiteral("-");
        QSqlQuery q(m_prüfer->sql());
        q.prepare(QStringLiteral("SELECT COALESCE(Gruppe, 0) FROM \"Schütze\" WHERE ID = ?"));
        q.addBindValue(id);
        const int gruppe = q.exec() && q.next() ? q.value(0).toInt() : zahl(1, Ziele);
        q.finish();
        const Zugang::Eintrag zugang = zugangFür(std::max(1, gruppe));
        Telefoneingabe::Eingabe e;
        e.schützeId = id;
        e.adresse = QStringLiteral("127.0.0.1");
        e.einreichung = QStringLiteral("einreichung-%1").arg(++m_einreichungen);
        e.werte = zufallswerte(zugang.gruppe);
        m_unterwegs.insert(id);
        ++m_offen;
        m_schreiber.reiche(m_turnier.datenbank()->pfad(), m_kopf, zugang, e, [this, id](std::optional<Telefoneingabe::Antwort> a) {
            --m_offen;
            m_unterwegs.erase(id);
            using Art = Telefoneingabe::Antwort::Art;
            if (!a) { // the file was busy: nothing stored, the check of the next step shows it
                ++m_besetzt;
                return;
            }
            if (a->art == Art::Gespeichert) {
                nimmAn(id, {a->punkte, a->kill, a->körper, {}});
                melde({id});
            } else if (a->art == Art::BereitsErfasst) {
                prüfeBereitsErfasst(id, a->punkte);
            }
        });
        return QStringLiteral("Telefon %1").arg(id);
    }

    // A group sent after the review: its archers' values, some "nicht beendet", one of them
    // counter-signing; now and then a send answered before comes again, its answer lost.
    QString gruppe()
    {
        if (!m_gruppen.empty() && zahl(0, 3) == 0)
            return gruppeErneut(m_gruppen[std::size_t(zahl(0, int(m_gruppen.size()) - 1))]);
        const int g = zahl(1, Ziele);
        const Zugang::Eintrag zugang = zugangFür(g);
        Gesendet x{zugang, {}, {}};
        x.eingabe.einreichung = QStringLiteral("gruppe-%1").arg(++m_einreichungen);
        x.eingabe.gerät = QStringLiteral("telefon-gruppe-%1").arg(g);
        x.eingabe.adresse = QStringLiteral("127.0.0.1");
        for (const Erfassung::Schütze& s : Erfassung::ladeBogen(*m_prüfer, m_kopf, g, 1).schützen) {
            if (m_unterwegs.count(s.id))
                return QStringLiteral("-"); // one phone per group: its archers are not stored elsewhere meanwhile
            Telefongruppe::Schützenwerte w;
            w.id = s.id;
            w.nichtBeendet = zahl(0, 5) == 0;
            if (!w.nichtBeendet)
                w.werte = zufallswerte(g);
            x.eingabe.schützen.append(w);
        }
        if (x.eingabe.schützen.isEmpty())
            return QStringLiteral("-");
        x.eingabe.gegenzeichner = x.eingabe.schützen[zahl(0, int(x.eingabe.schützen.size()) - 1)].id;
        // The page claims its group now and then on the way; the claim queues with the stores.
        if (zahl(0, 2) == 0)
            m_schreiber.belege(m_turnier.datenbank()->pfad(), zugang, x.eingabe.gerät, zahl(1, Ziele), false,
                               [this, g](std::optional<Telefonsitzung::Halter> h) {
                                   if (h && !h->frei)
                                       m_telefonfehler = QStringLiteral("Gruppe %1 fremd belegt").arg(g);
                               });
        sendeGruppe(x, [this, x](const Telefongruppe::Antwort& a) {
            if (a.erneut || a.schützen.size() != x.eingabe.schützen.size()) {
                m_telefonfehler = QStringLiteral("Gruppe %1: %2").arg(x.zugang.gruppe).arg(a.meldung);
                return;
            }
            for (int i = 0; i < a.schützen.size(); ++i) {
                const Telefongruppe::Einzeln& e = a.schützen[i];
                using Art = Telefongruppe::Einzeln::Art;
                if (e.id != x.eingabe.schützen[i].id || (e.art == Art::NichtBeendet) != x.eingabe.schützen[i].nichtBeendet)
                    m_telefonfehler = QStringLiteral("Gruppe %1: Schütze %2 vertauscht").arg(x.zugang.gruppe).arg(e.id);
                else if (e.art == Art::Gespeichert)
                    nimmAn(e.id, {e.punkte, e.kill, e.körper, {}});
                else if (e.art == Art::BereitsErfasst)
                    prüfeBereitsErfasst(e.id, e.punkte);
            }
            m_gruppen.push_back({x.zugang, x.eingabe, a});
            if (const QVector<qint64> ids = a.gespeicherte(); !ids.isEmpty())
                melde(ids); // once for the whole group
        });
        return QStringLiteral("Gruppe %1").arg(g);
    }

    // The same send again writes nothing and hears what the first heard; an archer the desk
    // had stored hears the desk's value as it is now.
    QString gruppeErneut(const Gesendet& früher)
    {
        for (const Telefongruppe::Schützenwerte& w : früher.eingabe.schützen)
            if (m_unterwegs.count(w.id))
                return QStringLiteral("-");
        sendeGruppe(früher, [this, früher](const Telefongruppe::Antwort& a) {
            ++m_wiederholt;
            const auto gleich = [](const Telefongruppe::Einzeln& x, const Telefongruppe::Einzeln& y) {
                return x.id == y.id && x.art == y.art && x.punkte == y.punkte && x.kill == y.kill && x.körper == y.körper &&
                       x.meldung == y.meldung;
            };
            bool wieZuvor = a.erneut && a.meldung == früher.antwort.meldung && a.schützen.size() == früher.antwort.schützen.size();
            for (int i = 0; wieZuvor && i < a.schützen.size(); ++i) {
                if (a.schützen[i].art == Telefongruppe::Einzeln::Art::BereitsErfasst)
                    prüfeBereitsErfasst(a.schützen[i].id, a.schützen[i].punkte);
                else
                    wieZuvor = gleich(a.schützen[i], früher.antwort.schützen[i]);
            }
            if (!wieZuvor)
                m_telefonfehler = QStringLiteral("Erneut gesendet %1: %2").arg(früher.eingabe.einreichung, a.meldung);
        });
        return QStringLiteral("Gruppe %1 erneut").arg(früher.zugang.gruppe);
    }

    // Stores on the phones' thread; `gespeichert` runs on this thread with the answer once the
    // commit returned (a busy file stores nothing and is not answered "Gespeichert").
    void sendeGruppe(const Gesendet& x, std::function<void(const Telefongruppe::Antwort&)> gespeichert)
    {
        QVector<qint64> ids;
        for (const Telefongruppe::Schützenwerte& w : x.eingabe.schützen)
            ids.append(w.id);
        for (qint64 id : ids)
            m_unterwegs.insert(id);
        ++m_offen;
        m_schreiber.reicheGruppe(m_turnier.datenbank()->pfad(), m_kopf, x.zugang, x.eingabe,
                                 [this, ids, gespeichert = std::move(gespeichert)](std::optional<Telefongruppe::Antwort> a) {
                                     --m_offen;
                                     for (qint64 id : ids)
                                         m_unterwegs.erase(id);
                                     if (!a) {
                                         ++m_besetzt;
                                         return;
                                     }
                                     if (a->art != Telefongruppe::Antwort::Art::Gespeichert)
                                         m_telefonfehler = QStringLiteral("Gruppe abgewiesen: %1").arg(a->meldung);
                                     else
                                         gespeichert(*a);
                                 });
    }

    // While a phone's commit holds the file, a page on the desk's thread keeps what it built
    // before (an older committed state); once the stores under way are answered it shows the
    // file again, every value of it.
    QString seiteNachDenTelefonen()
    {
        warteAufTelefone();
        return seite();
    }

    QString seite()
    {
        QVector<Ranglistenzeile> liste;
        try {
            liste = m_quelle->rangliste(QStringLiteral("Alle"), QStringLiteral("Alle"));
        } catch (const DatenbankFehler&) {
            // A phone's commit is under way: on the desk's thread the page does not wait for
            // it, it is answered 503 and comes back.
            return QStringLiteral("Seite besetzt");
        }
        if (liste.size() != int(m_modell.size()))
            m_seitenfehler = QStringLiteral("Seite zeigt %1 Schützen, Datei hat %2").arg(liste.size()).arg(m_modell.size());
        for (const Ranglistenzeile& z : liste) {
            const Werte seite{z.punkte1.toLongLong(), z.kill, z.körper, z.name};
            if (!(seite == m_modell[z.id]) && !m_unterwegs.count(z.id))
                m_seitenfehler = QStringLiteral("Seite zeigt %1, Datei %2").arg(zeige(z.id, seite), zeige(z.id, m_modell[z.id]));
        }
        return QStringLiteral("Seite");
    }

    // The calculator opens for the archer under the view's cursor and keeps him.
    QString rechnerAuf()
    {
        if (m_rechnerFür || m_ansicht->istLeer())
            return QStringLiteral("-");
        m_ansicht->gehezu(zahl(1, m_ansicht->anzahl()));
        const qint64 id = m_ansicht->zahl(QStringLiteral("ID"));
        if (m_beantwortet.count(id))
            return QStringLiteral("-");
        m_rechnerFür = id;
        m_rechnerVorher = m_modell[id].punkte;
        return QStringLiteral("Rechner auf %1").arg(id);
    }

    // "Fertig": the values go to the archer the calculator was opened for. Points stored
    // meanwhile (from a phone) are not overwritten: the desk answers the question with No.
    QString rechnerFertig()
    {
        const qint64 id = *m_rechnerFür;
        m_rechnerFür.reset();
        if (m_unterwegs.count(id))
            warteAufTelefone(); // the desk sees what the phone's store left in the file
        if (m_modell[id].punkte != m_rechnerVorher)
            return QStringLiteral("Rechner %1: nicht ersetzt").arg(id);
        const Werte w = rechne(id);
        if (!m_arbeit->finde(QStringLiteral("ID"), id))
            return QStringLiteral("Rechner: Schütze %1 weg").arg(id);
        schreibe(*m_arbeit, w);
        m_arbeit->speichern();
        m_modell[id] = w;
        return QStringLiteral("Rechner fertig %1").arg(id);
    }

    // The evaluation window's correction of a stored result: typed into the row, posted by
    // Enter after whatever else happened meanwhile.
    QString korrekturAuf()
    {
        const std::optional<qint64> id = m_korrekturFür ? std::nullopt : tischSchütze(true);
        if (!id || !m_korrektur->finde(QStringLiteral("ID"), *id))
            return QStringLiteral("-");
        m_korrekturFür = *id;
        m_korrekturWerte = rechne(*id);
        schreibe(*m_korrektur, m_korrekturWerte);
        return QStringLiteral("Korrektur auf %1").arg(*id);
    }

    QString korrekturFertig()
    {
        const qint64 id = *m_korrekturFür;
        m_korrekturFür.reset();
        if (m_unterwegs.count(id))
            warteAufTelefone(); // the phone's refusal names the points before the correction
        if (m_korrektur->zahl(QStringLiteral("ID")) != id)
            return QStringLiteral("Korrektur steht auf %1 statt %2").arg(m_korrektur->zahl(QStringLiteral("ID"))).arg(id);
        m_korrektur->speichern();
        m_modell[id] = m_korrekturWerte;
        return QStringLiteral("Korrektur %1").arg(id);
    }

    QString ergebnis()
    {
        const std::optional<qint64> id = tischSchütze(false);
        if (!id || !m_arbeit->finde(QStringLiteral("ID"), *id))
            return QStringLiteral("-");
        const Werte w = rechne(*id);
        schreibe(*m_arbeit, w);
        m_arbeit->speichern();
        m_modell[*id] = w;
        return QStringLiteral("Ergebnis %1").arg(*id);
    }

    QString anmeldung()
    {
        Anmeldung a;
        a.name = QStringLiteral("Neu %1").arg(++m_neue);
        a.verein = QStringLiteral("SV Süd");
        a.klasse = QStringLiteral("Herren");
        a.bogen = QStringLiteral("Compound");
        const GespeicherteAnmeldung g = SpeichereAnmeldung(*m_arbeit, a, -1, Ziele, true);
        m_modell[g.rowid] = {0, 0, 0, a.name};
        return QStringLiteral("Anmeldung %1").arg(g.rowid);
    }

    QString import()
    {
        QStringList zeilen;
        for (int i = 0; i < 3; ++i)
            zeilen << QStringLiteral("Import%1;Ina;;;;;;Damen;Blank;SV West").arg(++m_neue);
        const qint64 bisher = m_modell.rbegin()->first;
        const ImportErgebnis e =
            m_turnier.schreibe(Herkunft::Import, [&] { return ImportiereZeilen(zeilen, *m_arbeit, *m_kopfCursor, nullptr); });
        if (e.neu != 3)
            return QStringLiteral("Import: %1 neu (%2)").arg(e.neu).arg(e.grund);
        for (const auto& [id, w] : lies(*m_prüfer))
            if (id > bisher)
                m_modell[id] = {0, 0, 0, w.name};
        return QStringLiteral("Import");
    }

    QString nummerieren()
    {
        if (m_korrekturFür)
            return QStringLiteral("-"); // the evaluation window numbers with no row open
        NichtVerbunden station;
        UpdateRecords(*m_korrektur, station);
        return QStringLiteral("Plätze");
    }

    // A desk write that fails half-way: nothing of it stays, and the pages never show it.
    QString verworfen()
    {
        const std::optional<qint64> id = tischSchütze(false);
        if (!id)
            return QStringLiteral("-");
        try {
            OffenesTurnier::Schreiben w(m_turnier);
            if (!m_arbeit->finde(QStringLiteral("ID"), *id))
                return QStringLiteral("-");
            schreibe(*m_arbeit, {777, 7, 7, m_modell[*id].name});
            m_arbeit->speichern();
            seite(); // a page read meanwhile sees committed data only
            throw DatenbankFehler(QStringLiteral("Abbruch"));
        } catch (const DatenbankFehler&) {
        }
        for (Cursor* c : {m_arbeit.get(), m_ansicht.get(), m_korrektur.get()})
            if (c->zustand() == Cursor::Zustand::Lesen)
                nachRollback(*c);
        return QStringLiteral("Verworfen %1").arg(*id);
    }

    std::mt19937 m_zufall;
    OffenesTurnier m_turnier;
    Telefonschreiber m_schreiber; // ends before the tournament closes
    Erfassung::Kopf m_kopf;
    std::unique_ptr<Datenbank> m_prüfer;
    std::unique_ptr<Ergebnisquelle> m_quelle;
    std::unique_ptr<Cursor> m_ansicht, m_arbeit, m_korrektur, m_kopfCursor;
    std::map<qint64, Werte> m_modell;
    std::map<qint64, qint64> m_beantwortet; // phone answers "Gespeichert": archer → points
    std::optional<qint64> m_rechnerFür;
    qint64 m_rechnerVorher = 0;
    std::optional<qint64> m_korrekturFür;
    Werte m_korrekturWerte;
    int m_neue = 0;
    int m_einreichungen = 0;
    int m_ankündigungen = 0;
    std::set<qint64> m_unterwegs; // archers of phone stores not answered yet
    int m_offen = 0;              // phone stores not answered yet
    std::vector<Gesendet> m_gruppen;
    int m_wiederholt = 0;
    int m_besetzt = 0; // phone stores answered 503
    QString m_seitenfehler, m_telefonfehler;
};
} // namespace

class TestVerschraenkt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Nothing here may let an event through with a write transaction open.
        Transaktionswaechter::setzeModus(Transaktionswaechter::Modus::Scheitern);
    }
    void cleanupTestCase() { Transaktionswaechter::setzeModus(Transaktionswaechter::standardModus()); }

    void zufaelligeReihenfolgen_data()
    {
        QTest::addColumn<quint32>("saat");
        // VENDREL_SAAT repeats one run; otherwise four fixed seeds of 300 steps each.
        if (qEnvironmentVariableIsSet("VENDREL_SAAT")) {
            const quint32 saat = qEnvironmentVariable("VENDREL_SAAT").toUInt();
            QTest::addRow("saat %u", saat) << saat;
            return;
        }
        for (const quint32 saat : {1u, 2u, 3u, 4u})
            QTest::addRow("saat %u", saat) << saat;
    }
    void zufaelligeReihenfolgen()
    {
        QFETCH(quint32, saat);
        constexpr int Schritte = 300;
        Turniertag tag(saat);
        QStringList verlauf;
        for (int i = 0; i < Schritte; ++i) {
            verlauf << tag.schritt();
            QCoreApplication::processEvents(); // answers and announcements reach the windows between steps
            const QString fehler = tag.abweichung() + tag.seitenfehler() + tag.telefonfehler();
            QVERIFY2(fehler.isEmpty(),
                     qPrintable(QStringLiteral("Saat %1, Schritt %2: %3\nzuletzt: %4")
                                    .arg(saat)
                                    .arg(i + 1)
                                    .arg(fehler, verlauf.mid(std::max(0, int(verlauf.size()) - 8)).join(QStringLiteral(", ")))));
        }
        tag.warteAufTelefone();
        QCOMPARE(tag.abweichung() + tag.telefonfehler(), QString());
        QCOMPARE(tag.fehlendeTelefonwerte(), QString());
        QCOMPARE(tag.doppelte(), QString());
        qInfo("%d Schützen vom Telefon gespeichert, %d Gruppen, %d erneut gesendet, %d-mal 503", tag.beantwortet(), tag.gruppen(),
              tag.wiederholt(), tag.besetzt());
        QVERIFY(tag.beantwortet() > 0);
        QVERIFY(tag.gruppen() > 0);
        QVERIFY(tag.wiederholt() > 0);
        QVERIFY(tag.ankündigungen() > 0);
    }
};

VENDREL_TEST_MAIN(TestVerschraenkt)
#include "tst_verschraenkt.moc"
