// SPDX-License-Identifier: GPL-3.0-or-later
// A tournament as it is run: the desk registers, imports, types results, uses the
// calculator, corrects and numbers places, while the groups' phones store scores and the
// results pages are read, all in a seeded random order. After every step the file holds
// exactly what the model says, every page shows the file, and at the end every score a phone
// was told "Gespeichert" for is in the file.
#include "core/cursor.h"
#include "core/offenesturnier.h"
#include "core/stationslink.h"
#include "evaluation/platzierung.h"
#include "registration/anmelderegeln.h"
#include "registration/csvimport.h"
#include "results/ergebnisregeln.h"
#include "results/punkterechner.h"
#include "results/wertung.h"
#include "tests/support/testdaten.h"
#include "tests/support/testumgebung.h"
#include "tests/support/transaktionswaechter.h"
#include "web/erfassung.h"
#include "web/ergebnisquelle.h"
#include "web/telefoneingabe.h"
#include "web/zugang.h"

#include <QSqlQuery>

#include <map>
#include <optional>
#include <random>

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
        m_telefon = m_turnier.neueVerbindung(Datenbank::Modus::LesenSchreiben);
        m_prüfer = m_turnier.neueVerbindung(Datenbank::Modus::NurLesen);
        if (!m_telefon || !m_prüfer)
            qFatal("Verbindungen fehlen");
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
        if (wahl < 30)
            return telefon();
        if (wahl < 45)
            return seite();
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
        return telefon();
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
            if (!(it->second == w))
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

    OffenesTurnier& turnier() { return m_turnier; }
    int beantwortet() const { return int(m_beantwortet.size()); }
    int ankündigungen() const { return m_ankündigungen; }
    QString seitenfehler() const { return m_seitenfehler; }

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
            werte[q.value(0).toLongLong()] = {q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong(), q.value(4).toString()};
        return werte;
    }

    void liesModell() { m_modell = lies(*m_prüfer); }

    // Archers the desk may give points: none from a phone, so a phone's answer stays true.
    std::optional<qint64> tischSchütze(bool mitPunkten)
    {
        std::vector<qint64> kandidaten;
        for (const auto& [id, w] : m_modell)
            if (!m_beantwortet.count(id) && (w.punkte > 0) == mitPunkten && id != m_korrekturFür.value_or(-1))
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

    QString telefon()
    {
        // Archers of the first registration have their group; anyone else is refused.
        const qint64 id = zahl(1, Anfangsschützen + 5);
        QSqlQuery q(m_prüfer->sql());
        q.prepare(QStringLiteral("SELECT COALESCE(Gruppe, 0) FROM \"Schütze\" WHERE ID = ?"));
        q.addBindValue(id);
        const int gruppe = q.exec() && q.next() ? q.value(0).toInt() : zahl(1, Ziele);
        q.finish();
        const std::optional<Zugang::Eintrag> zugang = Zugang::finde(*m_telefon, Zugang::tokenVon(*m_telefon, std::max(1, gruppe), 1));
        if (!zugang)
            qFatal("kein Zugang");
        Telefoneingabe::Eingabe e;
        e.schützeId = id;
        e.adresse = QStringLiteral("127.0.0.1");
        e.einreichung = QStringLiteral("einreichung-%1").arg(++m_einreichungen);
        const QVector<int> pad = Erfassung::padWerte(m_kopf);
        for (int i = 0; i < Erfassung::zieleDerGruppe(m_kopf, zugang->gruppe).size(); ++i)
            e.werte << pad[zahl(0, int(pad.size()) - 1)];
        const Telefoneingabe::Antwort a = Telefoneingabe::einreichen(*m_telefon, m_kopf, *zugang, e);
        using Art = Telefoneingabe::Antwort::Art;
        if (a.art == Art::Gespeichert) {
            if (m_modell[id].punkte != 0)
                return QStringLiteral("Telefon überschreibt Schütze %1").arg(id);
            m_modell[id] = {a.punkte, a.kill, a.körper, m_modell[id].name};
            m_beantwortet[id] = a.punkte;
            m_turnier.meldeAenderung(Aenderung::fürSchützen(Herkunft::Telefon, {id}, {QStringLiteral("Punkte1")}));
        } else if (a.art == Art::BereitsErfasst && a.punkte != m_modell[id].punkte) {
            return QStringLiteral("Bereits erfasst für %1 nennt %2").arg(id).arg(a.punkte);
        }
        return QStringLiteral("Telefon %1").arg(id);
    }

    QString seite()
    {
        const QVector<Ranglistenzeile> liste = m_quelle->rangliste(QStringLiteral("Alle"), QStringLiteral("Alle"));
        if (liste.size() != int(m_modell.size()))
            m_seitenfehler = QStringLiteral("Seite zeigt %1 Schützen, Datei hat %2").arg(liste.size()).arg(m_modell.size());
        for (const Ranglistenzeile& z : liste) {
            const Werte seite{z.punkte1.toLongLong(), z.kill, z.körper, z.name};
            if (!(seite == m_modell[z.id]))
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
        const ImportErgebnis e = m_turnier.schreibe(Herkunft::Import, [&] { return ImportiereZeilen(zeilen, *m_arbeit, *m_kopfCursor, nullptr); });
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
    Erfassung::Kopf m_kopf;
    std::unique_ptr<Datenbank> m_telefon, m_prüfer;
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
    QString m_seitenfehler;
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
            QCoreApplication::processEvents(); // announcements reach the windows between steps
            const QString fehler = tag.abweichung() + tag.seitenfehler();
            QVERIFY2(fehler.isEmpty(), qPrintable(QStringLiteral("Saat %1, Schritt %2: %3\nzuletzt: %4")
                                                      .arg(saat)
                                                      .arg(i + 1)
                                                      .arg(fehler, verlauf.mid(std::max(0, int(verlauf.size()) - 8)).join(QStringLiteral(", ")))));
        }
        QCOMPARE(tag.fehlendeTelefonwerte(), QString());
        QVERIFY(tag.beantwortet() > 0);
        QVERIFY(tag.ankündigungen() > 0);
    }
};

VENDREL_TEST_MAIN(TestVerschraenkt)
#include "tst_verschraenkt.moc"
