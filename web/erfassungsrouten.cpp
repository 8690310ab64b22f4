// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/erfassungsrouten.h"

#include "core/datenbank.h"
#include "web/erfassungsseite.h"
#include "web/html.h"
#include "web/netzserver.h"
#include "web/ratenbegrenzung.h"
#include "web/telefoneingabe.h"
#include "web/zugang.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

#include <memory>

namespace {
using Status = QHttpServerResponse::StatusCode;
const QString Anfang = QStringLiteral("/erfassen/");
const QByteArray JsonTyp = QByteArrayLiteral("application/json; charset=utf-8");

QHttpServerResponse json(const QByteArray& inhalt, int status)
{
    return QHttpServerResponse(JsonTyp, inhalt, static_cast<Status>(status));
}

struct Grenzen
{
    Ratenbegrenzung proAdresse{120, 60000};
    Ratenbegrenzung proToken{60, 60000};
};
} // namespace

void richteErfassung(NetzServer& server, Erfassungsumgebung u)
{
    auto grenzen = std::make_shared<Grenzen>();
    const auto methoden = QHttpServerRequest::Method::Get | QHttpServerRequest::Method::Post;
    server.präfix(Anfang, methoden, [u, grenzen](const QHttpServerRequest& anfrage) {
        const qint64 jetzt = QDateTime::currentMSecsSinceEpoch();
        const bool post = anfrage.method() == QHttpServerRequest::Method::Post;
        const auto zuViele = [post] {
            const QString text = QStringLiteral("Zu viele Anfragen – bitte einen Moment warten.");
            return post ? json(Erfassungsseite::fehlerAntwort(text), 429) : fehlerSeite(Status::TooManyRequests);
        };
        if (!grenzen->proAdresse.erlaubt(anfrage.remoteAddress().toString(), jetzt))
            return zuViele();
        Datenbank* db = u.datenbank ? u.datenbank() : nullptr;
        const QString token = anfrage.url().path().mid(Anfang.size());
        try {
            const std::optional<Zugang::Eintrag> zugang = db ? Zugang::finde(*db, token) : std::nullopt;
            if (!zugang)
                return fehlerSeite(Status::NotFound);
            if (!grenzen->proToken.erlaubt(zugang->token, jetzt))
                return zuViele();
            const Erfassung::Kopf kopf = Erfassung::leseKopf(*db, u.clubModus && u.clubModus(), u.altImport && u.altImport());
            if (!post) {
                const Erfassung::Bogen bogen = Erfassung::ladeBogen(*db, kopf, zugang->gruppe, zugang->tag);
                return QHttpServerResponse(QByteArrayLiteral("text/html; charset=utf-8"), Erfassungsseite::seite(bogen, kopf.name));
            }
            if (anfrage.body().size() > Erfassungsseite::HöchsteLänge)
                return json(Erfassungsseite::fehlerAntwort(QStringLiteral("Die Eingabe ist zu groß.")), 413);
            QString fehler;
            auto eingabe = Erfassungsseite::leseEingabe(anfrage.body(), &fehler);
            if (!eingabe)
                return json(Erfassungsseite::fehlerAntwort(fehler), 400);
            eingabe->adresse = anfrage.remoteAddress().toString();
            const Telefoneingabe::Antwort a = Telefoneingabe::einreichen(*db, kopf, *zugang, *eingabe);
            if (a.art == Telefoneingabe::Antwort::Art::Gespeichert && u.gespeichert)
                u.gespeichert();
            return json(Erfassungsseite::antwort(a), Erfassungsseite::status(a));
        } catch (const DatenbankFehler& f) {
            // The phone keeps its values and sends them again.
            return json(Erfassungsseite::fehlerAntwort(QStringLiteral("Nicht gespeichert: ") + f.meldung()), 503);
        }
    });
}
