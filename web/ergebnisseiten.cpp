// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/ergebnisseiten.h"

#include "core/datenbank.h"
#include "evaluation/auswahl.h"
#include "web/ergebnisdaten.h"
#include "web/ergebnisdienst.h"
#include "web/ergebnisquelle.h"
#include "web/ergebnisschnappschuss.h"
#include "web/html.h"
#include "web/netzserver.h"
#include "web/seitenskripte.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {
using Status = QHttpServerResponse::StatusCode;

// An absent key gives an empty string, and of repeated keys QUrlQuery returns the first. Either
// result then goes through wähleKlasse, wähleBogen or toInt like any other value.
QString parameter(const QUrlQuery& q, const QString& name)
{
    // Invalid UTF-8 decodes to replacement characters; such a name is no class and so "Alle".
    return q.queryItemValue(name, QUrl::FullyDecoded);
}

// Builds a labelled select whose first option is always kAlle, followed by the entries in their
// given order. Only an entry equal to `gewählt` gets " selected", so when none matches the browser
// shows the first option, "Alle". The label and option texts are escaped; the id is used as given.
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
    // The hint goes into the placeholder attribute through html(), which escapes the double quote,
    // so the hint cannot end the attribute early.
    return QStringLiteral("<label for=\"suche\">Name suchen</label><input type=\"search\" id=\"suche\" autocomplete=\"off\" "
                          "enterkeyhint=\"search\" placeholder=\"") %
           html(hinweis) % QStringLiteral("\">");
}

QString trefferZeile()
{
    // Rendered empty. role=status with aria-live=polite makes screen readers read out text later
    // placed in it, without interrupting.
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
    // A plain 503 without Retry-After for when no tournament is open. besetztSeite() differs by
    // adding Retry-After: 2, for a file that is only busy.
    return fehlerSeite(Status::ServiceUnavailable);
}

const QByteArray kHtml = QByteArrayLiteral("text/html; charset=utf-8");
const QByteArray kJson = QByteArrayLiteral("application/json; charset=utf-8");

// A route answered from the snapshot of the committed state: without a tournament 503, and
// 503 with Retry-After while the file cannot be read (the desk is committing a large change).
// `wähle` picks the answer's bytes; it runs on this thread and only looks them up.
struct Frage
{
    // Copied out of the request because the snapshot callback may run after the request handler
    // has returned.
    QUrlQuery abfrage;
    bool gzip = false; // the browser takes gzip-compressed answers
};
using Wahl = std::function<QHttpServerResponse(const Frage&, const Ergebnisschnappschuss&)>;
// Registers a deferred GET route. For each request: a closed service gives geschlossen() at once.
// Otherwise the query and the gzip flag are captured and mitSchnappschuss is asked for the current
// snapshot; a null snapshot becomes besetztSeite(). The service is captured by reference, so it
// has to outlive the route; here it is a child of the server.
void ausSchnappschuss(NetzServer& server, Ergebnisdienst& dienst, const QString& pfad, Wahl wähle)
{
    server.getSpäter(pfad, [&dienst, wähle = std::move(wähle)](const QHttpServerRequest& r, const NetzServer::Antworten& antworte) {
        if (!dienst.offen())
            return antworte(geschlossen());
        // A lowercased substring test: "GZIP, deflate" becomes "gzip, deflate" and counts as
        // accepting gzip.
        const Frage frage{r.query(), r.value(QByteArrayLiteral("Accept-Encoding")).toLower().contains("gzip")};
        // Everything is captured by value, since this callback may run after the route's lambda
        // has returned.
        dienst.mitSchnappschuss([frage, antworte, wähle](const Ergebnisschnappschuss* s) {
            antworte(s ? wähle(frage, *s) : besetztSeite());
        });
    });
}

// Looks the answer up under schlüssel(art, klasse, bogen). If gzip is accepted and a packed copy
// exists, that copy goes out with Content-Encoding: gzip and Vary: Accept-Encoding, so caches keep
// the two encodings apart. Answers without a packed copy fall through to the plain bytes. A key
// with no answer at all gives besetztSeite().
QHttpServerResponse gespeichert(const Ergebnisschnappschuss& s, bool gzip, const QByteArray& typ, const QString& art,
                                const QString& klasse = {}, const QString& bogen = {})
{
    const QString schlüssel = Ergebnisschnappschuss::schlüssel(art, klasse, bogen);
    if (const QByteArray* gepackt = gzip ? s.gepackteAntwort(schlüssel) : nullptr) {
        QHttpServerResponse a(typ, *gepackt);
        a.setHeader(QByteArrayLiteral("Content-Encoding"), QByteArrayLiteral("gzip"));
        a.setHeader(QByteArrayLiteral("Vary"), QByteArrayLiteral("Accept-Encoding"));
        return a;
    }
    const QByteArray* inhalt = s.antwort(schlüssel);
    return inhalt ? QHttpServerResponse(typ, *inhalt) : besetztSeite();
}
} // namespace

// A two-day tournament (dauer == 2) gets the columns "1. Tag" and "2. Tag" in the header and in
// every row, so rows have 7 cells instead of 5, matching the header. Rows follow the order of
// q.rangliste(), and every text cell passes through html().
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
        // The club is written twice: in div.v under the name, and again in the sv column.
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

// The form sends GET to "/" with selects named klasse and bogen, the parameters the "/" route
// reads. Without a script, the noscript button therefore loads e.g. /?klasse=X&bogen=Alle. STAND
// hands the page's build state to the script as a number.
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

// TAKT is the cycle in milliseconds, so 15 seconds becomes 15000. The main element and the span
// "seite" are left empty here.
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
    // .arg() binds to the middle literal only, before the % concatenation, so a "%1" inside the
    // tournament name from kopfzeile is never replaced.
    QString inhalt = kopfzeile(q) % QStringLiteral("<h2>Startgruppen Tag %1</h2><form id=\"wahl\" role=\"search\">").arg(q.tag()) %
                     suchfeld(QStringLiteral("Name, Verein oder Gruppe")) % QStringLiteral("</form>") % trefferZeile();
    const auto gruppen = q.gruppen();
    // A day without groups still gets an empty main element after this notice.
    if (gruppen.isEmpty())
        inhalt += QStringLiteral("<p>Es sind noch keine Gruppen eingeteilt.</p>");
    inhalt += QStringLiteral("<main>");
    for (const Startgruppe& g : gruppen) {
        QString ziel = QStringLiteral("Ziel %1").arg(g.ziel);
        if (!g.zielName.isEmpty())
            ziel += QStringLiteral(" (") + g.zielName + QLatin1Char(')');
        // The parcours is named only when the tournament has two. Group parcours 2 takes nameP2
        // and any other takes nameP1; an empty name falls back to the number. E.g. target 4 "Wald"
        // on parcours 2 with nameP2 empty gives "Ziel 4 (Wald), Parcours 2".
        const QString parcours = g.parcours == 2 ? k.nameP2 : k.nameP1;
        if (k.parcours == 2)
            ziel += QStringLiteral(", Parcours ") + (parcours.isEmpty() ? QString::number(g.parcours) : parcours);
        // Both %1 take the group number. arg() runs before html(ziel) is appended, so the target
        // text is never substituted.
        inhalt += QStringLiteral("<section data-gruppe=\"%1\"><h3>Gruppe %1</h3><p class=\"ziel\">").arg(g.gruppe) % html(ziel) % QStringLiteral("</p><ul>");
        for (const auto& s : g.schützen)
            inhalt += QStringLiteral("<li><span class=\"n\">") % html(s.name) % QStringLiteral("</span> <span class=\"v\">") %
                      html(s.verein) % QStringLiteral("</span></li>");
        inhalt += QStringLiteral("</ul></section>");
    }
    inhalt += QStringLiteral("</main>") + navigation();
    return htmlSeite(QStringLiteral("Startgruppen ") + k.name, gruppenStil(), inhalt, gruppenSkript());
}

Ergebnisdienst* richteErgebnisseiten(NetzServer& server, Ergebnisquelle& q)
{
    // The service is a child of the server, which therefore owns and deletes it.
    auto* dienst = new Ergebnisdienst(q.zugang(), q.tagQuelle(), &server);
    Ergebnisdienst& d = *dienst;
    QObject::connect(&server, &NetzServer::laeuftGeaendert, dienst, &Ergebnisdienst::laufend);
    // laeuftGeaendert only reports later changes, so the current state is passed once here.
    dienst->laufend(server.läuft());
    // Rankings of a class and bow class: page and JSON.
    const auto rangliste = [](const QByteArray& typ, const QString& art) {
        // The key is built from the values the snapshot chose (a known class or "Alle"), not from
        // the raw query parameters.
        return [typ, art](const Frage& f, const Ergebnisschnappschuss& s) {
            return gespeichert(s, f.gzip, typ, art, s.wähleKlasse(parameter(f.abfrage, QStringLiteral("klasse"))),
                               s.wähleBogen(parameter(f.abfrage, QStringLiteral("bogen"))));
        };
    };
    const auto fest = [](const QByteArray& typ, const QString& art) {
        return [typ, art](const Frage& f, const Ergebnisschnappschuss& s) { return gespeichert(s, f.gzip, typ, art); };
    };
    ausSchnappschuss(server, d, QStringLiteral("/"), rangliste(kHtml, QStringLiteral("seite")));
    ausSchnappschuss(server, d, QStringLiteral("/anzeige"), [](const Frage& f, const Ergebnisschnappschuss& s) {
        bool ok = false;
        int sekunden = parameter(f.abfrage, QStringLiteral("sekunden")).toInt(&ok);
        // A missing or non-numeric value gives the default 15. Any number is held to 2..600, so
        // "1" becomes 2 and "9999" becomes 600. This page is built per request by the snapshot
        // instead of looked up, and it is never sent gzip-compressed.
        sekunden = ok ? std::clamp(sekunden, 2, 600) : Ergebnisschnappschuss::StandardTakt;
        return QHttpServerResponse(kHtml, s.anzeigeSeite(sekunden));
    });
    ausSchnappschuss(server, d, QStringLiteral("/gruppen"), fest(kHtml, QStringLiteral("gruppenseite")));
    // What the pages poll every second: a few bytes, no ranking.
    ausSchnappschuss(server, d, QStringLiteral("/api/stand"), fest(kJson, QStringLiteral("stand")));
    ausSchnappschuss(server, d, QStringLiteral("/api/turnier"), fest(kJson, QStringLiteral("turnier")));
    ausSchnappschuss(server, d, QStringLiteral("/api/ergebnisse"), rangliste(kJson, QStringLiteral("ergebnisse")));
    ausSchnappschuss(server, d, QStringLiteral("/api/anzeige"), fest(kJson, QStringLiteral("api-anzeige")));
    ausSchnappschuss(server, d, QStringLiteral("/api/gruppen"), fest(kJson, QStringLiteral("gruppen")));
    // Open pages are told of every new state instead of polling for it. Streams take at
    // most half the spectators' connections, so new pages still load; beyond that a page
    // polls as before.
    server.strom(QStringLiteral("/api/ereignisse"), [&server, &d](const QHttpServerRequest&, QTcpSocket* socket) {
        // At most half the spectator limit, but at least 1: 40 gives 20, and 1 gives 1 because 1/2
        // is 0. A false result makes the server answer 503 with Retry-After instead of opening a
        // stream.
        return d.offen() && d.abonniere(socket, std::max(1, server.grenzen().zuschauer / 2));
    });
    return dienst;
}
