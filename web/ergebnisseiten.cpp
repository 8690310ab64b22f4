// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/ergebnisseiten.h"

#include "core/datenbank.h"
#include "evaluation/auswahl.h"
#include "web/ergebnisdaten.h"
#include "web/ergebnisquelle.h"
#include "web/html.h"
#include "web/netzserver.h"
#include "web/seitenskripte.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QUrlQuery>

namespace {
using Status = QHttpServerResponse::StatusCode;

QString parameter(const QHttpServerRequest& r, const QString& name)
{
    // Invalid UTF-8 decodes to replacement characters; such a name is no class and so "Alle".
    return r.query().queryItemValue(name, QUrl::FullyDecoded);
}

QString auswahlListe(const QString& id, const QString& beschriftung, const QStringList& einträge, const QString& gewählt)
{
    QString s = QStringLiteral("<label for=\"%1\">%2</label><select id=\"%1\" name=\"%1\">").arg(id, html(beschriftung));
    QStringList alle{kAlle};
    alle += einträge;
    for (const QString& e : alle)
        s += QStringLiteral("<option%1>%2</option>").arg(e == gewählt ? QStringLiteral(" selected") : QString(), html(e));
    return s + QStringLiteral("</select>");
}


// A name search that filters the page while one types (seitenskripte.cpp).
QString suchfeld(const QString& hinweis)
{
    return QStringLiteral("<label for=\"suche\">Name suchen</label><input type=\"search\" id=\"suche\" autocomplete=\"off\" "
                          "enterkeyhint=\"search\" placeholder=\"") %
           html(hinweis) % QStringLiteral("\">");
}

QString trefferZeile()
{
    return QStringLiteral("<p id=\"treffer\" class=\"treffer\" role=\"status\" aria-live=\"polite\"></p>");
}

QString kopfzeile(Ergebnisquelle& q)
{
    return QStringLiteral("<header><h1>") % html(q.kopf().name) % QStringLiteral("</h1><p class=\"stand\">Stand: <span id=\"stand\">") %
           html(standText(q)) % QStringLiteral("</span></p></header>");
}

QString navigation()
{
    return QStringLiteral("<nav><a href=\"/\">Ergebnisse</a> <a href=\"/gruppen\">Startgruppen</a> "
                          "<a href=\"/anzeige\">Großbildanzeige</a></nav>");
}

QHttpServerResponse geschlossen()
{
    return fehlerSeite(Status::ServiceUnavailable);
}

// Answers are built once per change of the file and then served from memory.
QByteArray gespeichert(Ergebnisquelle& q, const QString& schlüssel, const std::function<QByteArray()>& bauen)
{
    QByteArray* inhalt = q.zwischenspeicher(schlüssel);
    if (inhalt->isEmpty())
        *inhalt = bauen();
    return *inhalt;
}

QHttpServerResponse json(Ergebnisquelle& q, const QString& schlüssel, const std::function<QJsonObject()>& bauen)
{
    return QHttpServerResponse(QByteArrayLiteral("application/json; charset=utf-8"),
                               gespeichert(q, schlüssel, [&] { return QJsonDocument(bauen()).toJson(QJsonDocument::Compact); }));
}

QHttpServerResponse seite(Ergebnisquelle& q, const QString& schlüssel, const std::function<QString()>& bauen)
{
    return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), gespeichert(q, schlüssel, [&] { return bauen().toUtf8(); }));
}
// A page route over the read-only connection: without a tournament 503, and 503 with
// Retry-After while the file cannot be read (the desk is committing a large change).
void lesend(NetzServer& server, Ergebnisquelle& q, const QString& pfad, NetzServer::Handler handler)
{
    server.get(pfad, [&q, handler = std::move(handler)](const QHttpServerRequest& r) {
        if (!q.offen())
            return geschlossen();
        try {
            return handler(r);
        } catch (const DatenbankFehler&) {
            return besetztSeite();
        }
    });
}
} // namespace

QString ergebnisTabelle(Ergebnisquelle& q, const QString& klasse, const QString& bogen)
{
    const bool tage = q.kopf().dauer == 2;
    QString s = QStringLiteral("<table id=\"liste\"><thead><tr><th class=\"p\">Platz</th><th>Name</th>"
                               "<th class=\"sv\">Verein</th>");
    if (tage)
        s += QStringLiteral("<th class=\"z\">1. Tag</th><th class=\"z\">2. Tag</th>");
    s += QStringLiteral("<th class=\"z\">Punkte</th><th class=\"z\">Kill</th><th class=\"z\">Körper</th></tr></thead><tbody>");
    for (const Ranglistenzeile& p : q.rangliste(klasse, bogen)) {
        const Ergebniszeile z = ergebniszeile(p);
        s += QStringLiteral("<tr") % (z.oben ? QStringLiteral(" class=\"oben\"") : QString()) % QStringLiteral("><td class=\"p\">") % html(z.platz) % QStringLiteral("</td><td><div class=\"n\">") % html(z.name) %
             QStringLiteral("</div><div class=\"v\">") % html(z.verein) % QStringLiteral("</div></td><td class=\"sv\">") % html(z.verein) %
             QStringLiteral("</td>");
        if (tage)
            s += QStringLiteral("<td class=\"z\">") % html(z.tag1) % QStringLiteral("</td><td class=\"z\">") % html(z.tag2) %
                 QStringLiteral("</td>");
        s += QStringLiteral("<td class=\"z\">") % html(z.punkte) % QStringLiteral("</td><td class=\"z\">") % html(z.kill) %
             QStringLiteral("</td><td class=\"z\">") % html(z.körper) % QStringLiteral("</td></tr>");
    }
    return s + QStringLiteral("</tbody></table>");
}

QString ranglistenSeite(Ergebnisquelle& q, const QString& klasse, const QString& bogen)
{
    const Turnierkopf& k = q.kopf();
    const QString inhalt = kopfzeile(q) % QStringLiteral("<form id=\"wahl\" method=\"get\" action=\"/\">") %
                           auswahlListe(QStringLiteral("klasse"), QStringLiteral("Schützenklasse"), k.klassen, klasse) %
                           auswahlListe(QStringLiteral("bogen"), QStringLiteral("Bogenklasse"), k.bogen, bogen) %
                           suchfeld(QStringLiteral("Name oder Verein")) %
                           QStringLiteral("<noscript><button>Anzeigen</button></noscript></form>") % trefferZeile() %
                           ergebnisTabelle(q, klasse, bogen) %
                           navigation();
    return htmlSeite(QStringLiteral("Ergebnisse ") + k.name, ranglistenStil(), inhalt,
                     QStringLiteral("var STAND=%1;").arg(q.stand()) + ranglistenSkript());
}

QString anzeigeSeite(Ergebnisquelle& q, int sekunden)
{
    // The script lays the classes out side by side in pages that fit the screen.
    const QString inhalt = QStringLiteral("<header><h1>") % html(q.kopf().name) %
                           QStringLiteral("</h1><p class=\"stand\">Stand: <span id=\"stand\">") % html(standText(q)) %
                           QStringLiteral("</span> · <span id=\"seite\"></span></p></header>"
                                          "<main id=\"seiten\" aria-label=\"Ergebnisse\"></main>");
    return htmlSeite(QStringLiteral("Anzeige ") + q.kopf().name, anzeigeStil(), inhalt,
                     QStringLiteral("var TAKT=%1;").arg(sekunden * 1000) + anzeigeSkript());
}

QString gruppenSeite(Ergebnisquelle& q)
{
    const Turnierkopf& k = q.kopf();
    QString inhalt = kopfzeile(q) % QStringLiteral("<h2>Startgruppen Tag %1</h2><form id=\"wahl\" role=\"search\">").arg(q.tag()) %
                     suchfeld(QStringLiteral("Name, Verein oder Gruppe")) % QStringLiteral("</form>") % trefferZeile();
    const auto gruppen = q.gruppen();
    if (gruppen.isEmpty())
        inhalt += QStringLiteral("<p>Es sind noch keine Gruppen eingeteilt.</p>");
    inhalt += QStringLiteral("<main>");
    for (const Startgruppe& g : gruppen) {
        QString ziel = QStringLiteral("Ziel %1").arg(g.ziel);
        if (!g.zielName.isEmpty())
            ziel += QStringLiteral(" (") + g.zielName + QLatin1Char(')');
        const QString parcours = g.parcours == 2 ? k.nameP2 : k.nameP1;
        if (k.parcours == 2)
            ziel += QStringLiteral(", Parcours ") + (parcours.isEmpty() ? QString::number(g.parcours) : parcours);
        inhalt += QStringLiteral("<section data-gruppe=\"%1\"><h3>Gruppe %1</h3><p class=\"ziel\">").arg(g.gruppe) % html(ziel) % QStringLiteral("</p><ul>");
        for (const auto& s : g.schützen)
            inhalt += QStringLiteral("<li><span class=\"n\">") % html(s.name) % QStringLiteral("</span> <span class=\"v\">") %
                      html(s.verein) % QStringLiteral("</span></li>");
        inhalt += QStringLiteral("</ul></section>");
    }
    inhalt += QStringLiteral("</main>") + navigation();
    return htmlSeite(QStringLiteral("Startgruppen ") + k.name, gruppenStil(), inhalt, gruppenSkript());
}

void richteErgebnisseiten(NetzServer& server, Ergebnisquelle& q)
{
    lesend(server, q, QStringLiteral("/"), [&q](const QHttpServerRequest& r) -> QHttpServerResponse {
        const QString klasse = q.klasse(parameter(r, QStringLiteral("klasse")));
        const QString bogen = q.bogen(parameter(r, QStringLiteral("bogen")));
        return seite(q, QStringLiteral("seite\n") + klasse + QLatin1Char('\n') + bogen, [&] { return ranglistenSeite(q, klasse, bogen); });
    });
    lesend(server, q, QStringLiteral("/anzeige"), [&q](const QHttpServerRequest& r) -> QHttpServerResponse {
        bool ok = false;
        int sekunden = parameter(r, QStringLiteral("sekunden")).toInt(&ok);
        sekunden = ok ? std::clamp(sekunden, 2, 600) : 15;
        return seite(q, QStringLiteral("anzeige\n%1").arg(sekunden), [&] { return anzeigeSeite(q, sekunden); });
    });
    lesend(server, q, QStringLiteral("/gruppen"), [&q](const QHttpServerRequest&) -> QHttpServerResponse {
        return seite(q, QStringLiteral("gruppenseite"), [&q] { return gruppenSeite(q); });
    });
    // What the pages poll every second: a few bytes, no ranking.
    lesend(server, q, QStringLiteral("/api/stand"), [&q](const QHttpServerRequest&) -> QHttpServerResponse {
        return jsonAntwort(
            QJsonDocument(QJsonObject{{QStringLiteral("stand"), double(q.stand())}, {QStringLiteral("geaendert"), standText(q)}}));
    });
    lesend(server, q, QStringLiteral("/api/turnier"), [&q](const QHttpServerRequest&) -> QHttpServerResponse {
        return json(q, QStringLiteral("turnier"), [&q] { return turnierJson(q); });
    });
    lesend(server, q, QStringLiteral("/api/ergebnisse"), [&q](const QHttpServerRequest& r) -> QHttpServerResponse {
        const QString klasse = q.klasse(parameter(r, QStringLiteral("klasse")));
        const QString bogen = q.bogen(parameter(r, QStringLiteral("bogen")));
        return json(q, QStringLiteral("ergebnisse\n") + klasse + QLatin1Char('\n') + bogen,
                    [&] { return ergebnisseJson(q, klasse, bogen); });
    });
    lesend(server, q, QStringLiteral("/api/anzeige"), [&q](const QHttpServerRequest&) -> QHttpServerResponse {
        return json(q, QStringLiteral("anzeige"), [&q] { return anzeigeJson(q); });
    });
    lesend(server, q, QStringLiteral("/api/gruppen"), [&q](const QHttpServerRequest&) -> QHttpServerResponse {
        return json(q, QStringLiteral("gruppen"), [&q] { return gruppenJson(q); });
    });
}
