// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/erfassungsrouten.h"

#include "core/datenbank.h"
#include "web/eigeneverbindung.h"
#include "web/erfassungsseite.h"
#include "web/html.h"
#include "web/netzserver.h"
#include "web/ratenbegrenzung.h"
#include "web/telefoneingabe.h"
#include "web/telefongruppe.h"
#include "web/telefonschreiber.h"
#include "web/telefonsitzung.h"
#include "web/zugang.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace {
using Status = QHttpServerResponse::StatusCode;
// Every phone link is this prefix followed by the token; the handler takes everything after it as
// the token, so "/erfassen/abc" yields "abc". The same prefix registers the route at the end.
const QString Anfang = QStringLiteral("/erfassen/");
const QByteArray JsonTyp = QByteArrayLiteral("application/json; charset=utf-8");

// Takes the status as a plain int so callers can write codes such as 429, 503 or 413 directly; the
// value is cast to the server's enum unchecked.
QHttpServerResponse json(const QByteArray& inhalt, int status)
{
    return QHttpServerResponse(JsonTyp, inhalt, static_cast<Status>(status));
}

// A single instance serves every request of this route; it is shared through the handler's
// captured pointer. It allows 120 requests per 60000 ms for each remote address and 60 for each
// token.
struct Grenzen
{
    Ratenbegrenzung proAdresse{120, 60000};
    Ratenbegrenzung proToken{60, 60000};
};
} // namespace

void richteErfassung(NetzServer& server, Erfassungsumgebung u)
{
    auto grenzen = std::make_shared<Grenzen>();
    // The server's thread only reads (the link, the header, the group's page); every write
    // of a phone runs on the store's thread.
    auto verbindung = std::make_shared<EigeneVerbindung>(Datenbank::Modus::NurLesen);
    auto* schreiber = new Telefonschreiber(&server);
    // When the server stops, the read connection and the store thread's connection are closed, so
    // no file stays open while the server is down.
    QObject::connect(&server, &NetzServer::laeuftGeaendert, &server, [verbindung, schreiber](bool läuft) {
        if (!läuft) {
            verbindung->schließen();
            schreiber->schließen();
        }
    });
    const auto methoden = QHttpServerRequest::Method::Get | QHttpServerRequest::Method::Post;
    // nullopt: the answer comes later, from the store's thread.
    const auto bediene = [u, grenzen, verbindung, schreiber](const QHttpServerRequest& anfrage,
                                                             const NetzServer::Antworten& antworte) -> std::optional<QHttpServerResponse> {
        // One timestamp is used for both rate checks of the same request.
        const qint64 jetzt = QDateTime::currentMSecsSinceEpoch();
        const bool post = anfrage.method() == QHttpServerRequest::Method::Post;
        // A POST comes from the page's script and gets JSON with a "meldung" it can show; a GET is
        // a browser navigation and gets the plain error page.
        const auto zuViele = [post] {
            const QString text = QStringLiteral("Zu viele Anfragen – bitte einen Moment warten.");
            return post ? json(Erfassungsseite::fehlerAntwort(text), 429) : fehlerSeite(Status::TooManyRequests);
        };
        // Retry-After is set to two seconds. The page does not read it: it treats the 503 as not
        // arrived and resends with its own back-off, starting at 2 s and doubling up to 15 s.
        const auto besetzt = [post] {
            QHttpServerResponse a = post ? json(Erfassungsseite::fehlerAntwort(
                                                    QStringLiteral("Die Datei ist gerade belegt – wird automatisch erneut gesendet.")),
                                                503)
                                         : fehlerSeite(Status::ServiceUnavailable);
            a.setHeader(QByteArrayLiteral("Retry-After"), QByteArrayLiteral("2"));
            return a;
        };
        // The address limit is checked before any file access, so requests with unknown tokens are
        // counted as well.
        if (!grenzen->proAdresse.erlaubt(anfrage.remoteAddress().toString(), jetzt))
            return zuViele();
        // Without a callback, or without an open tournament, there is no desk connection, and
        // every token ends in the 404 below.
        Datenbank* desk = u.datenbank ? u.datenbank() : nullptr;
        const QString token = anfrage.url().path().mid(Anfang.size());
        try {
            // Returns null while the file is locked by another program; that is reported as busy
            // rather than as an unknown link.
            Datenbank* db = desk ? verbindung->zu(desk->pfad()) : nullptr;
            if (desk && !db)
                return besetzt(); // the file is locked right now
            const std::optional<Zugang::Eintrag> zugang = db ? Zugang::finde(*db, token) : std::nullopt;
            if (!zugang)
                return fehlerSeite(Status::NotFound);
            // The per-token limit is checked only once the token is known, keyed by the stored
            // token. Different paths therefore cannot share or dodge one counter.
            if (!grenzen->proToken.erlaubt(zugang->token, jetzt))
                return zuViele();
            // A callback that is not set counts as false.
            const Erfassung::Kopf kopf = Erfassung::leseKopf(*db, u.clubModus && u.clubModus(), u.altImport && u.altImport());
            // A day or group the tournament no longer has (switched to one day, fewer targets).
            if (zugang->tag > kopf.ziele.Dauer || zugang->gruppe > kopf.ziele.ZieleGes)
                return post ? json(Erfassungsseite::fehlerAntwort(QStringLiteral("Dieser Link gilt nicht mehr.")), 404)
                            : fehlerSeite(Status::NotFound);
            // A GET only reads, so it is answered at once on the server's thread.
            if (!post) {
                const Erfassung::Bogen bogen = Erfassung::ladeBogen(*db, kopf, zugang->gruppe, zugang->tag);
                return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), Erfassungsseite::seite(bogen, kopf.name));
            }
            // The size is checked before any of the three parsers below reads the body.
            if (anfrage.body().size() > Erfassungsseite::HöchsteLänge)
                return json(Erfassungsseite::fehlerAntwort(QStringLiteral("Die Eingabe ist zu groß.")), 413);
            // The body is matched in a fixed order: a claim ("aktion": "belegen"), then a group
            // submission ("absenden"), and anything else is read as a single archer's score. Each
            // test parses the body afresh.
            if (Erfassungsseite::istBelegung(anfrage.body())) {
                const auto b = Erfassungsseite::leseBelegung(anfrage.body());
                if (!b)
                    return json(Erfassungsseite::fehlerAntwort(QStringLiteral("Die Eingabe ist nicht lesbar.")), 400);
                // `desk` is not null here, because a null desk already ended in the 404 above.
                if (desk->transaktionsTiefe() > 0)
                    return besetzt();
                // Claimed on the store's thread, in turn with the stores sent before it.
                schreiber->belege(db->pfad(), *zugang, b->gerät, b->ziel, b->übernehmen,
                                  [antworte, besetzt](std::optional<Telefonsitzung::Halter> h) {
                                      if (!h)
                                          return antworte(besetzt());
                                      // "ok" is true only when the claim is free for this phone;
                                      // otherwise the holder is described in "meldung" and the
                                      // page shows its take-over banner.
                                      QJsonObject o{{QStringLiteral("ok"), h->frei}};
                                      if (!h->frei)
                                          o.insert(QStringLiteral("meldung"), Telefonsitzung::belegtText(*h));
                                      antworte(json(QJsonDocument(o).toJson(QJsonDocument::Compact), 200));
                                  });
                // The callback answers once the store thread has finished; returning nothing tells
                // the wrapper below not to answer twice.
                return std::nullopt;
            }
            QString fehler;
            if (Erfassungsseite::istGruppe(anfrage.body())) {
                auto gruppe = Erfassungsseite::leseGruppe(anfrage.body(), &fehler);
                if (!gruppe)
                    return json(Erfassungsseite::fehlerAntwort(fehler), 400);
                // The remote address goes along with the group and is taken from the connection,
                // not from the body.
                gruppe->adresse = anfrage.remoteAddress().toString();
                if (desk->transaktionsTiefe() > 0)
                    return besetzt();
                // The whole group's transaction runs on the store's thread; answered and
                // announced here, once for the whole group, after its commit returned.
                schreiber->reicheGruppe(db->pfad(), kopf, *zugang, *gruppe,
                                        [u, antworte, besetzt](std::optional<Telefongruppe::Antwort> a) {
                                            if (!a)
                                                return antworte(besetzt());
                                            // When it is set, the group callback is announced once
                                            // with all stored ids; otherwise each id is announced
                                            // through `gespeichert`. Nothing is announced when no
                                            // archer was newly stored.
                                            if (const QVector<qint64> ids = a->gespeicherte(); !ids.isEmpty() && u.gruppeGespeichert)
                                                u.gruppeGespeichert(ids);
                                            else if (!ids.isEmpty() && u.gespeichert)
                                                for (qint64 id : ids)
                                                    u.gespeichert(id);
                                            // A logged refusal is announced with the first
                                            // archer's id, or with 0 when the answer lists no
                                            // archer.
                                            if (a->protokolliert && u.abgewiesen)
                                                u.abgewiesen(a->schützen.isEmpty() ? 0 : a->schützen.first().id);
                                            antworte(json(Erfassungsseite::gruppenAntwort(*a), Erfassungsseite::status(*a)));
                                        });
                return std::nullopt;
            }
            // Anything that is neither a claim nor a group submission must parse as a single
            // archer's score; otherwise the parser's message comes back with 400.
            auto eingabe = Erfassungsseite::leseEingabe(anfrage.body(), &fehler);
            if (!eingabe)
                return json(Erfassungsseite::fehlerAntwort(fehler), 400);
            eingabe->adresse = anfrage.remoteAddress().toString();
            // The desk is in the middle of a transaction of its own: its file lock would
            // refuse this store anyway, and its outcome is not known yet.
            if (desk->transaktionsTiefe() > 0)
                return besetzt();
            // Stored on the store's thread; answered and announced here once its commit returned.
            const qint64 id = eingabe->schützeId;
            // The archer id is copied before the input is handed to the writer, so the callback
            // does not depend on `eingabe` still existing.
            schreiber->reiche(db->pfad(), kopf, *zugang, *eingabe, [u, antworte, besetzt, id](std::optional<Telefoneingabe::Antwort> a) {
                if (!a)
                    return antworte(besetzt());
                // Only a fresh store is announced. A repeated submission (`erneut`) that the desk
                // already knows gets "Gespeichert" again but no second announcement.
                if (a->art == Telefoneingabe::Antwort::Art::Gespeichert && !a->erneut && u.gespeichert)
                    u.gespeichert(id);
                else if (a->protokolliert && u.abgewiesen)
                    u.abgewiesen(id);
                antworte(json(Erfassungsseite::antwort(*a), Erfassungsseite::status(*a)));
            });
            return std::nullopt;
        } catch (const DatenbankFehler&) {
            // Busy or failing file: nothing was stored, the phone keeps its values and sends
            // them again.
            return besetzt();
        }
    };
    // Answers that are ready at once are sent here; a nullopt means a store-thread callback will
    // call `antworte` itself.
    server.präfixSpäter(Anfang, methoden, [bediene](const QHttpServerRequest& anfrage, const NetzServer::Antworten& antworte) {
        if (std::optional<QHttpServerResponse> a = bediene(anfrage, antworte))
            antworte(std::move(*a));
    });
}
